#pragma once

#include "base/json_support.h"
#include "base/ordered_map.h"

#include <QString>
#include <QStringList>

#include <optional>

struct UserStudyProfileChanges;

// The planning input made from a student: exam, targets, current nets by lesson, study time and
// windows, and which lessons have all their topics completed. Every plan carries the profile it
// was made for inside its JSON form.
struct UserStudyProfile {
    using Changes = UserStudyProfileChanges;

    QString examType = QStringLiteral("TYT");
    std::optional<QString> selectedField;
    double targetNet = 0;
    std::optional<double> tytTargetNet;
    std::optional<double> aytTargetNet;
    OrderedMap<double> currentNets;
    double dailyStudyHours = 0;
    QStringList availableTimes;
    QString studyStyle = QStringLiteral("Orta bloklar");
    OrderedMap<bool> lessonTopicsCompleted;

    // The three texts are strict (DataFormatError for another JSON type than text or null); every
    // other key falls back. Current nets stored under the older "lessonNets" or "subjectNets" are read
    // when "currentNets" is missing.
    static UserStudyProfile fromJson(const Json &json);
    Json toJson() const;
    // The text of toJson() as jsonio::dump() writes it, written straight.
    void writeJson(jsonio::TextWriter &out) const;
    // The given values replace the current ones; field, part targets, nets and completion stay.
    UserStudyProfile copyWith(const Changes &changes) const;

    bool operator==(const UserStudyProfile &) const = default;
};

struct UserStudyProfileChanges {
    std::optional<QString> examType;
    std::optional<double> targetNet;
    std::optional<double> dailyStudyHours;
    std::optional<QStringList> availableTimes;
    std::optional<QString> studyStyle;
};
