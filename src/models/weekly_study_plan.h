#pragma once

#include "base/clock.h"
#include "base/date_time.h"
#include "base/json_support.h"
#include "base/ordered_map.h"
#include "models/user_study_profile.h"

#include <QList>
#include <QString>

#include <optional>

// One timed block of a plan day. Study blocks are titled "<lesson> - <activity>"; breaks and
// general exams carry a plain title.
struct StudyPlanBlock {
    QString startTime;
    QString endTime;
    QString title;
    QString studyType;
    QString topicName;
    int durationMinutes = 0;
    std::optional<int> questionTarget;
    bool isBreak = false;

    // Strict: a present value of another JSON type (a real as "durationMinutes" included) throws
    // DataFormatError. The question target is read leniently, also from its older keys.
    static StudyPlanBlock fromJson(const Json &json);
    Json toJson() const;

    // The block's identity for the plan editor: times, title and topic slugs and the study type.
    // Blocks with the same times, title, study type and topic share it.
    QString id() const;
    // The lesson of a study block: the trimmed title part before the first " - "; "" for a break or
    // a title without " - ".
    QString lessonName() const;

    bool operator==(const StudyPlanBlock &) const = default;
};

// One day of a plan with its blocks in time order.
struct DailyStudyPlan {
    QString dayName;
    QList<StudyPlanBlock> blocks;

    static DailyStudyPlan fromJson(const Json &json);
    Json toJson() const;

    // Minutes of the day's study blocks, breaks left out.
    int studyMinutes() const;
    // Minutes of all blocks, breaks included.
    int totalMinutes() const;

    bool operator==(const DailyStudyPlan &) const = default;
};

// The optional arguments of the plan's constructor; a field left empty takes its default.
struct WeeklyStudyPlanExtras {
    std::optional<QString> id;
    std::optional<DateTime> createdAt;
    double qualityScore = 0;
    bool coachEdited = false;
    std::optional<DateTime> coachEditedAt;
};

struct WeeklyStudyPlanChanges {
    std::optional<QList<DailyStudyPlan>> days;
    std::optional<bool> coachEdited;
    std::optional<DateTime> coachEditedAt;
};

// A weekly study programme: the profile it was made for, the days Monday to Sunday, an explanation,
// its quality score and whether the coach edited it. Stored with the student and in the weekly
// programme row.
struct WeeklyStudyPlan {
    using Extras = WeeklyStudyPlanExtras;
    using Changes = WeeklyStudyPlanChanges;

    QString id;
    UserStudyProfile profile;
    QList<DailyStudyPlan> days;
    QString whyText;
    DateTime createdAt;
    bool generalExamMayExceedDailyLimit = true;
    double qualityScore = 0;
    bool coachEdited = false;
    std::optional<DateTime> coachEditedAt;

    WeeklyStudyPlan() = default;
    // The id defaults to the clock's milliseconds since the epoch, the creation time to the clock's
    // time (one reading for both).
    WeeklyStudyPlan(UserStudyProfile profile, QList<DailyStudyPlan> days, QString whyText,
                    bool generalExamMayExceedDailyLimit, const Extras &extras = Extras(),
                    const Clock &clock = Clock::system());

    // Strict: fails with DataFormatError when "profile" is not an object or a value has another JSON
    // type than its form allows. A missing id or creation time comes from the clock.
    static WeeklyStudyPlan fromJson(const Json &json, const Clock &clock = Clock::system());
    Json toJson() const;
    // The compact text of toJson(), byte for byte, written straight.
    void writeJson(jsonio::TextWriter &out) const;
    std::string toJsonText() const;

    // New days or coach-edit marks; everything else (id, profile, texts, score, times) is kept.
    WeeklyStudyPlan copyWith(const Changes &changes) const;

    bool operator==(const WeeklyStudyPlan &) const = default;
};

// The planned minutes of each lesson over the week, each brought to a quarter hour (at least 15 for
// a lesson that has any minutes), largest first; equal ones keep the order the week first meets them.
OrderedMap<int> calculateWeeklyMinutesByLesson(const WeeklyStudyPlan &plan);
