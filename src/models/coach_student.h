#pragma once

// src/models: the records of a coach's data (students with their nets, analyses, notes, plans;
// appointments, resources, preference workspaces) as values with their JSON forms.

#include "base/clock.h"
#include "models/coach_note.h"
#include "base/date_time.h"
#include "models/exam_analysis.h"
#include "catalog/exam_curriculum_version.h"
#include "base/json_support.h"
#include "models/manual_program_block.h"
#include "models/net_record.h"
#include "base/ordered_map.h"
#include "models/user_study_profile.h"
#include "models/weekly_study_plan.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>

// The key of a topic status (and of a topic list): the two texts joined by "::", nothing trimmed.
QString topicStorageKey(const QString &first, const QString &second);

// The optional arguments of CoachStudent::copyWith; a field left empty keeps the current value.
struct CoachStudentChanges {
    std::optional<QString> name;
    std::optional<QString> examType;
    std::optional<int> examYear;
    std::optional<QString> selectedField;
    // Drops the field whatever selectedField says.
    bool clearSelectedField = false;
    std::optional<QString> grade;
    std::optional<QString> note;
    std::optional<double> targetNet;
    std::optional<double> dailyStudyHours;
    std::optional<QStringList> availableTimes;
    std::optional<QString> studyStyle;
    std::optional<OrderedMap<double>> smartAnalysisNets;
    std::optional<OrderedMap<QString>> topicStatuses;
    std::optional<QList<NetRecord>> netRecords;
    std::optional<QList<ExamAnalysisRecord>> examAnalyses;
    std::optional<QList<ManualProgramBlock>> manualBlocks;
    std::optional<QList<CoachNote>> coachNotes;
    std::optional<WeeklyStudyPlan> generatedPlan;
};

// One student's whole coaching file: the unit that pages change and the store saves. The store finds
// changed students by comparing the text of toJson, so the same value always writes the same text.
struct CoachStudent {
    using Changes = CoachStudentChanges;

    QString id;
    QString name;
    QString examType = QStringLiteral("TYT");
    std::optional<int> examYear;
    std::optional<QString> selectedField;
    QString grade;
    QString note;
    double targetNet = 0;
    std::optional<double> tytTargetNet;
    std::optional<double> aytTargetNet;
    double dailyStudyHours = 3.0;
    QStringList availableTimes{QStringLiteral("Akşam")};
    QString studyStyle = QStringLiteral("Orta bloklar");
    OrderedMap<double> smartAnalysisNets;
    // Status by topicStorageKey(lesson name, topic name).
    OrderedMap<QString> topicStatuses;
    // Newest first, as the pages keep them.
    QList<NetRecord> netRecords;
    QList<ExamAnalysisRecord> examAnalyses;
    QList<ManualProgramBlock> manualBlocks;
    QList<CoachNote> coachNotes;
    std::optional<WeeklyStudyPlan> generatedPlan;
    DateTime createdAt;
    DateTime updatedAt;

    // A new blank student: one clock reading gives the id (its microseconds) and both times.
    static CoachStudent empty(const Clock &clock = Clock::system());

    // Lenient, except that a present "topicStatuses" that is no object, or a nested record that its
    // strict reader refuses, throws DataFormatError. Missing id and times come from the clock.
    static CoachStudent fromJson(const Json &json, const Clock &clock = Clock::system());
    // Writes "curriculumVersion" from the exam type and year; it is never read back.
    Json toJson() const;
    // The text of toJson() as jsonio::dump() writes it, written straight.
    void writeJson(jsonio::TextWriter &out) const;
    std::string toJsonText() const;

    // The given fields replaced; id, part targets and creation time kept; the update time is the
    // clock's time, also when nothing else changed.
    CoachStudent copyWith(const Changes &changes = Changes(), const Clock &clock = Clock::system()) const;

    // The lessons of the exam and field in catalogue order; prefixed "TYT " and "AYT " for "TYT + AYT".
    QStringList examLessonNames() const;
    // The exam and unprefixed lesson of a lesson name: a "TYT " or "AYT " prefix names the exam,
    // otherwise the student's exam ("TYT" for "TYT + AYT").
    std::pair<QString, QString> rawExamAndLesson(const QString &lessonName) const;
    // The topic list of a lesson of examLessonNames in the student's curriculum; empty when none.
    QStringList topicsForLesson(const QString &lessonName) const;
    // The stored status, "Başlanmadı" when there is none.
    QString topicStatus(const QString &lessonName, const QString &topicName) const;
    // The exam type, with the field for "AYT" and "TYT + AYT".
    QString displayExamName() const;
    // Nets by lesson from the newest fitting record, every lesson at 0 when none fits; for "TYT + AYT"
    // the newest "TYT" and "AYT" records laid over the zero nets under prefixed names.
    OrderedMap<double> currentNets() const;
    // The net records of one exam ("TYT", "AYT", "LGS" ...) in list order; for "AYT" only those of the
    // student's field (two missing fields are equal).
    QList<NetRecord> netRecordsFor(const QString &exam) const;
    // The second newest of all net records, whatever their exam; none with fewer than two.
    std::optional<NetRecord> previousNet() const;
    ExamCurriculumVersion curriculumVersion() const;
    bool usesMaarif2028() const;
    // "maarif_2028" or "current".
    QString curriculumKey() const;
    // By lesson of examLessonNames: true when the lesson has topics and every one is "Tamamlandı".
    OrderedMap<bool> lessonTopicsCompleted() const;
    // The planning input of the student, with the given nets in place of currentNets.
    UserStudyProfile
    toStudyProfile(const std::optional<OrderedMap<double>> &currentNetsOverride = std::nullopt) const;

    bool operator==(const CoachStudent &) const = default;

private:
    std::optional<NetRecord> latestRecordFor(const QString &exam) const;
    OrderedMap<double> emptyNetsForExam() const;
};
