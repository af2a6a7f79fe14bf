#pragma once

#include <QList>
#include <QString>

#include <optional>

// One lesson of an exam as the catalogue knows it. The name is the key of the lesson in nets by
// lesson; in the combined "TYT + AYT" preparation it carries the prefix "TYT " or "AYT ".
struct ExamLessonConfig {
    QString name;
    // The number of questions, which is also the highest possible net.
    double maxNet = 0;
    // Weight of the lesson in the exam score.
    double impactMultiplier = 1;
    // Least study minutes per week that planning gives the lesson.
    int minWeeklyMinutes = 0;
    // Largest share of the weekly study budget, a fraction from 0 to 1.
    double maxWeeklyPercent = 0;
    bool isCore = false;
    // Few questions, learnt by memorisation.
    bool isLight = false;
    // How the lesson is studied: "conceptual", "practice" or "memorization".
    QString kind;

    // A copy under a new name, optionally with other planning bounds; every other field is kept.
    ExamLessonConfig copyWith(const QString &newName, std::optional<int> newMinWeeklyMinutes = std::nullopt,
                              std::optional<double> newMaxWeeklyPercent = std::nullopt) const
    {
        ExamLessonConfig copy = *this;
        copy.name = newName;
        if (newMinWeeklyMinutes)
            copy.minWeeklyMinutes = *newMinWeeklyMinutes;
        if (newMaxWeeklyPercent)
            copy.maxWeeklyPercent = *newMaxWeeklyPercent;
        return copy;
    }

    bool operator==(const ExamLessonConfig &) const = default;
};

// One exam: its type text, the highest total net and its lessons in catalogue order.
struct ExamConfig {
    QString examType;
    double totalMaxNet = 0;
    QList<ExamLessonConfig> lessons;

    bool operator==(const ExamConfig &) const = default;
};
