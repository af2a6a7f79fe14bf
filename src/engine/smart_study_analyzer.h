#pragma once

#include "models/user_study_profile.h"

#include <QList>
#include <QString>

#include <optional>

// One analysed lesson: how far the current net lies below the lesson's share of the target, and
// the priority that follows from that gap, the exam weight and the topic status.
struct LessonPriority {
    QString lessonName;
    double currentNet = 0;
    double maxNet = 0;
    double impactMultiplier = 1;
    // The normalised net gap, 0 to 1.
    double gap = 0;
    double priority = 0;
    // Against the previous profile; 0 when there is nothing to compare.
    double netChange = 0;
    bool topicsCompleted = false;
    // Never both set.
    bool isCore = false;
    bool isLight = false;
    QString kind;
    int minWeeklyMinutes = 0;
    double maxWeeklyPercent = 0;

    bool operator==(const LessonPriority &) const = default;
};

// The analysed profile and its lessons, core lessons first, then the others, then the light ones,
// each group by falling priority. The plan generator's only input.
struct SmartStudyAnalysis {
    UserStudyProfile profile;
    QList<LessonPriority> priorities;

    bool operator==(const SmartStudyAnalysis &) const = default;
};

// Ranks the analysis lessons of a profile's exam and field. Pure and synchronous; it raises
// nothing: missing nets count 0, missing completion flags as not completed.
class SmartStudyAnalyzer {
public:
    // The analysis of profile, with each lesson's net change against previousProfile when that is
    // of the same exam type and field.
    SmartStudyAnalysis
    analyzeWithPreviousProfile(const UserStudyProfile &profile,
                               const std::optional<UserStudyProfile> &previousProfile) const;
    // The analysis of profile with the given net changes by lesson name.
    SmartStudyAnalysis analyzeProfile(const UserStudyProfile &profile,
                                      const OrderedMap<double> &netChanges) const;

private:
    static OrderedMap<double> buildLessonNetChanges(const UserStudyProfile &profile,
                                                    const std::optional<UserStudyProfile> &previousProfile);
    static double sumCurrentNet(const UserStudyProfile &profile, const QStringList &rawLessonNames);
    static double sumNetChange(const QString &lessonName, const OrderedMap<double> &netChanges,
                               const QStringList &rawLessonNames);
    static bool topicsCompleted(const QString &lessonName, const UserStudyProfile &profile,
                                const QStringList &rawLessonNames);
};
