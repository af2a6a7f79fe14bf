#pragma once

#include "base/clock.h"
#include "base/date_time.h"
#include "base/enum_text.h"
#include "base/json_support.h"

#include <QList>
#include <QString>

#include <optional>

enum class CoachResourceType { questionBank, trialSet, booklet, videoCourse, other };
enum class CoachResourceUnit { test, trial, page, video, section };
enum class StudentResourceStatus { notStarted, inProgress, completed, stopped };

inline constexpr std::array<EnumText<CoachResourceType>, 5> kCoachResourceTypeTexts{{
    {CoachResourceType::questionBank, u"questionBank", u"Soru Bankası"},
    {CoachResourceType::trialSet, u"trialSet", u"Deneme Seti"},
    {CoachResourceType::booklet, u"booklet", u"Föy / Fasikül"},
    {CoachResourceType::videoCourse, u"videoCourse", u"Video Kursu"},
    {CoachResourceType::other, u"other", u"Diğer"},
}};

inline constexpr std::array<EnumText<CoachResourceUnit>, 5> kCoachResourceUnitTexts{{
    {CoachResourceUnit::test, u"test", u"Test"},
    {CoachResourceUnit::trial, u"trial", u"Deneme"},
    {CoachResourceUnit::page, u"page", u"Sayfa"},
    {CoachResourceUnit::video, u"video", u"Video"},
    {CoachResourceUnit::section, u"section", u"Bölüm"},
}};

inline constexpr std::array<EnumText<StudentResourceStatus>, 4> kStudentResourceStatusTexts{{
    {StudentResourceStatus::notStarted, u"notStarted", u"Başlanmadı"},
    {StudentResourceStatus::inProgress, u"inProgress", u"Devam Ediyor"},
    {StudentResourceStatus::completed, u"completed", u"Tamamlandı"},
    {StudentResourceStatus::stopped, u"stopped", u"Bırakıldı"},
}};

struct CoachResourceTypeInfo : EnumTableInfo<kCoachResourceTypeTexts> {};

struct CoachResourceUnitInfo : EnumTableInfo<kCoachResourceUnitTexts> {
    // The label in lower case, as it follows a count: "72 test", "20 bölüm".
    static QString labelLower(CoachResourceUnit value) { return label(value).toLower(); }
};

struct StudentResourceStatusInfo : EnumTableInfo<kStudentResourceStatusTexts> {};

// One study resource of the coach's library or of the built-in catalogue.
struct CoachResource {
    QString id;
    QString name;
    QString publisher;
    // "TYT", "AYT", "LGS", "KPSS" or "Diğer".
    QString examType = QStringLiteral("TYT");
    QString lessonName;
    CoachResourceType type = CoachResourceType::questionBank;
    CoachResourceUnit unit = CoachResourceUnit::test;
    std::optional<int> totalUnits;
    bool isSystem = false;
    std::optional<int> editionYear;
    bool archived = false;

    // "Toplam belirtilmedi" without a total, else the count and the unit: "72 test".
    QString totalLabel() const;

    // Never fails; missing or unreadable values take their defaults, the id from the clock.
    static CoachResource fromJson(const Json &json, const Clock &clock = Clock::system());
    Json toJson() const;

    bool operator==(const CoachResource &other) const = default;
};

// One student's work through one resource.
struct StudentResourceProgress {
    QString id;
    QString studentId;
    QString resourceId;
    int completedUnits = 0;
    StudentResourceStatus status = StudentResourceStatus::notStarted;
    std::optional<int> weeklyTargetStart;
    std::optional<int> weeklyTargetEnd;
    std::optional<DateTime> targetDate;
    std::optional<DateTime> nextCheckDate;
    QString note;
    bool archived = false;
    DateTime createdAt;
    DateTime updatedAt;

    // A target day that has passed while the work is not completed (a stopped record counts).
    bool isOverdue(const Clock &clock = Clock::system()) const;
    // The done share of the resource from 0 to 1; 0 when the resource has no positive total.
    double progressFor(const CoachResource &resource) const;

    // Never fails; missing or unreadable values take their defaults, times from the clock.
    static StudentResourceProgress fromJson(const Json &json, const Clock &clock = Clock::system());
    Json toJson() const;

    // Changes from the progress editor; a set clear flag empties its field whatever value is given.
    struct Patch {
        std::optional<int> completedUnits;
        std::optional<StudentResourceStatus> status;
        std::optional<int> weeklyTargetStart;
        std::optional<int> weeklyTargetEnd;
        std::optional<DateTime> targetDate;
        std::optional<DateTime> nextCheckDate;
        std::optional<QString> note;
        std::optional<bool> archived;
        bool clearWeeklyTargetStart = false;
        bool clearWeeklyTargetEnd = false;
        bool clearTargetDate = false;
        bool clearNextCheckDate = false;
    };
    // A copy with the patch applied and the update time set to now.
    StudentResourceProgress copyWith(const Patch &patch, const Clock &clock = Clock::system()) const;

    bool operator==(const StudentResourceProgress &other) const = default;
};

// The id prefix every built-in resource carries.
inline constexpr QStringView kBuiltInResourceIdPrefix = u"meb-dort-dortluk-";

// The fixed catalogue of 15 public question banks that begins every resource library; never
// written to the backend.
const QList<CoachResource> &builtInResources();
// True when the id is one of the built-in resources' ids.
bool isBuiltInResourceId(const QString &id);
