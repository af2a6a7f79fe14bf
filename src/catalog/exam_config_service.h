#pragma once

// src/catalog: the exam catalogue (lessons, question counts, fields, curricula, topic lists and
// their presentation) as constant tables behind stateless lookups.

#include "catalog/exam_lesson_config.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The fixed catalogue of the national exams: lessons with question counts and planning weights,
// the lesson set of each AYT field, the combined "TYT + AYT" preparation, total maximum nets and
// the lessons used for analysis. Stateless lookups over constant tables that never fail: an
// unknown exam type is treated as "TYT", a missing or unknown AYT field gives all AYT lessons.
// Exam types, fields and lesson names are compared as exact texts. Every result is a value, so no
// caller can change the tables through it.
class ExamConfigService {
public:
    using Field = std::optional<QString>;

    // The exam of the type; TYT's for any type the table lacks (also for "TYT + AYT").
    static ExamConfig getConfig(const QString &examType);
    // The lessons of getConfig, unprefixed.
    static QList<ExamLessonConfig> getLessonsForExam(const QString &examType);
    // The lessons of an exam and field: "TYT + AYT" gives the prefixed TYT lessons followed by the
    // prefixed AYT lessons of the field; "AYT" the lessons of the field in table order.
    static QList<ExamLessonConfig> getLessonsForExamAndField(const QString &examType, const Field &field);
    static double getTotalMaxNetForExam(const QString &examType);
    // Total maximum net that the field-aware views and the planner work with.
    static double getTotalMaxNetForExamAndField(const QString &examType, const Field &field);
    // The lessons of the analyzer and the overview: for AYT "Eşit Ağırlık" and "Sözel" history and
    // geography are one lesson each ("Tarih", "Coğrafya").
    static QList<ExamLessonConfig> getAnalysisLessonsForExamAndField(const QString &examType,
                                                                     const Field &field);
    // The lesson names under which the nets of one analysis lesson are recorded.
    static QStringList getRawLessonNamesForDisplay(const QString &examType, const Field &field,
                                                   const QString &lessonName);
    // The first lesson of that exact name among the field's lessons, else among its analysis
    // lessons, else none.
    static std::optional<ExamLessonConfig> getLessonConfig(const QString &examType, const QString &lessonName,
                                                           const Field &field = std::nullopt);
    // The lesson's impact multiplier, 1 for a lesson the catalogue does not hold.
    static double getLessonImpactMultiplier(const QString &examType, const Field &field,
                                            const QString &lessonName);
    // Whether the name, without a leading "TYT " or "AYT ", is one of the light lessons.
    static bool isLightLessonName(const QString &lessonName);

private:
    static QList<ExamLessonConfig> prefixedLessons(const QString &prefix,
                                                   const QList<ExamLessonConfig> &lessons);
    static ExamLessonConfig mergeLessons(const QList<ExamLessonConfig> &lessons, int minWeeklyMinutes,
                                         const QString &name, double maxWeeklyPercent);
    static QString withoutExamPrefix(const QString &name);
};
