#pragma once

#include "base/clock.h"
#include "base/json_support.h"

#include <QString>

#include <optional>

// One block of the coach's hand-built programme, placed on a day at a start time.
struct ManualProgramBlock {
    QString id;
    QString dayName = QStringLiteral("Pazartesi");
    QString startTime = QStringLiteral("09:00");
    int durationMinutes = 45;
    QString lessonName = QStringLiteral("Genel");
    QString topicName;
    QString studyType = QStringLiteral("Konu anlatımı");
    std::optional<int> questionTarget;
    QString note;

    // Lenient; reads the older keys "lesson", "topic", "workType", "questionCount" and
    // "targetQuestions". A missing id is the clock's microseconds.
    static ManualProgramBlock fromJson(const Json &json, const Clock &clock = Clock::system());
    Json toJson() const;
    // The text of toJson() as jsonio::dump() writes it, written straight.
    void writeJson(jsonio::TextWriter &out) const;

    // The start plus the minutes on a 24-hour clock ("23:30" and 60 minutes end at "00:30"); an
    // unreadable start counts as 09:00.
    QString endTime() const;

    bool operator==(const ManualProgramBlock &) const = default;
};
