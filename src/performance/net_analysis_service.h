#pragma once

// src/performance: the rules of the student performance pages: net entry and analysis,
// smart analysis form, study time check, topic tracking, exam analysis figures.

#include "models/coach_student.h"

#include <QList>
#include <QString>

#include <optional>

// One lesson the net analysis offers: its name as nets are recorded and its highest net.
struct NetAnalysisLessonRow {
    QString name;
    double maxNet = 0;

    bool operator==(const NetAnalysisLessonRow &) const = default;
};

// One point of a net chart: the record's day ("5.03") and a net.
struct NetChartPoint {
    QString label;
    double value = 0;

    bool operator==(const NetChartPoint &) const = default;
};

// First, average and last value of a series; all none for an empty series.
struct NetSeriesSummary {
    std::optional<double> first;
    std::optional<double> average;
    std::optional<double> last;

    bool operator==(const NetSeriesSummary &) const = default;
};

// What the net analysis page shows of one student, for one exam at a time. The page keeps one of
// these; everything but the two chosen values is read from the student on every call.
struct NetAnalysisPageState {
    // "TYT" for a "TYT + AYT" student, the student's exam otherwise.
    QString activeExamType;
    std::optional<QString> selectedLesson;

    static NetAnalysisPageState initialFor(const CoachStudent &student);

    // The student's field while the active exam is "AYT", else none.
    std::optional<QString> field(const CoachStudent &student) const;
    // The records of the active exam (and field for "AYT"), oldest day first. Records of one day
    // stand in the order they were entered, so the one entered last counts as the latest.
    QList<NetRecord> records(const CoachStudent &student) const;
    // The lessons of the active exam and field, unprefixed, in catalogue order.
    QList<NetAnalysisLessonRow> lessonRows(const CoachStudent &student) const;
    // The exam's total maximum net for the active exam and field.
    double examMaximum(const CoachStudent &student) const;
    // The row of selectedLesson, else the first row; none without rows.
    std::optional<NetAnalysisLessonRow> chosenLesson(const CoachStudent &student) const;

    // Switches the exam and forgets the chosen lesson.
    void switchExam(const QString &examType);
};

// The pure figures of the net analysis page.
class NetAnalysisService {
public:
    // "+" and formatNet above 0, else formatNet; a difference within 1e-9 of 0 reads "0".
    static QString signedNet(double value);
    // "d.MM": the day without a leading zero, the month with two digits.
    static QString pointLabel(const DateTime &date);
    static QList<NetChartPoint> totalPoints(const QList<NetRecord> &records);
    // The records that hold a net for the lesson, in order; records without it are skipped.
    static QList<NetChartPoint> lessonPoints(const QList<NetRecord> &records, const QString &lesson);
    static NetSeriesSummary summarize(const QList<NetChartPoint> &points);
    // The latest total minus the previous one; none with fewer than two records.
    static std::optional<double> lastChange(const QList<NetRecord> &records);
};
