#pragma once

#include "base/clock.h"
#include "base/date_time.h"
#include "base/enum_text.h"
#include "base/json_support.h"

#include <QList>
#include <QString>

#include <optional>
#include <utility>

enum class YksScoreType { tyt, say, ea, soz, dil };
enum class UniversityType { state, foundation, kktc, abroad };
enum class PreferenceProgramLevel { associate, bachelor };
// From the riskiest level to the safest; `insufficient` (no assessment possible) comes last.
enum class PreferenceRiskLevel { veryRisky, risky, realistic, safe, insufficient };

inline constexpr std::array<EnumText<YksScoreType>, 5> kYksScoreTypeTexts{{
    {YksScoreType::tyt, u"tyt", u"TYT"},
    {YksScoreType::say, u"say", u"SAY"},
    {YksScoreType::ea, u"ea", u"EA"},
    {YksScoreType::soz, u"soz", u"SÖZ"},
    {YksScoreType::dil, u"dil", u"DİL"},
}};

inline constexpr std::array<EnumText<UniversityType>, 4> kUniversityTypeTexts{{
    {UniversityType::state, u"state", u"Devlet"},
    {UniversityType::foundation, u"foundation", u"Vakıf"},
    {UniversityType::kktc, u"kktc", u"KKTC"},
    {UniversityType::abroad, u"abroad", u"Yurt Dışı"},
}};

inline constexpr std::array<EnumText<PreferenceProgramLevel>, 2> kPreferenceProgramLevelTexts{{
    {PreferenceProgramLevel::associate, u"associate", u"Ön lisans"},
    {PreferenceProgramLevel::bachelor, u"bachelor", u"Lisans"},
}};

inline constexpr std::array<EnumText<PreferenceRiskLevel>, 5> kPreferenceRiskLevelTexts{{
    {PreferenceRiskLevel::veryRisky, u"veryRisky", u"Çok Riskli"},
    {PreferenceRiskLevel::risky, u"risky", u"Riskli"},
    {PreferenceRiskLevel::realistic, u"realistic", u"Gerçekçi"},
    {PreferenceRiskLevel::safe, u"safe", u"Güvenli"},
    {PreferenceRiskLevel::insufficient, u"insufficient", u"Hesaplanamadı"},
}};

// The labels of the score types are "TYT", "SAY", "EA", "SÖZ", "DİL"; in JSON they go by name.
struct YksScoreTypeInfo : EnumTableInfo<kYksScoreTypeTexts> {};
struct UniversityTypeInfo : EnumTableInfo<kUniversityTypeTexts> {};
struct PreferenceProgramLevelInfo : EnumTableInfo<kPreferenceProgramLevelTexts> {};
struct PreferenceRiskLevelInfo : EnumTableInfo<kPreferenceRiskLevelTexts> {};

// A student's success rank per score type, kept in the order the coach entered them.
class PreferenceRankings {
public:
    using Entry = std::pair<YksScoreType, int>;

    PreferenceRankings() = default;
    PreferenceRankings(std::initializer_list<Entry> entries);

    std::optional<int> value(YksScoreType type) const;
    // Replaces the rank of a known type in place; a new type goes to the end.
    void insert(YksScoreType type, int rank);
    void remove(YksScoreType type);
    bool isEmpty() const { return m_entries.isEmpty(); }
    qsizetype size() const { return m_entries.size(); }
    QList<Entry>::const_iterator begin() const { return m_entries.begin(); }
    QList<Entry>::const_iterator end() const { return m_entries.end(); }

    bool operator==(const PreferenceRankings &other) const = default;

private:
    QList<Entry> m_entries;
};

struct PreferenceStudentProfile {
    QString studentId;
    int examYear = 0;
    PreferenceRankings rankings;

    std::optional<int> rankFor(YksScoreType type) const { return rankings.value(type); }

    // Never fails; the exam year falls back to the clock's year, unreadable ranks are skipped.
    static PreferenceStudentProfile fromJson(const Json &json, const Clock &clock = Clock::system());
    Json toJson() const;

    struct Patch {
        std::optional<int> examYear;
        std::optional<PreferenceRankings> rankings;
    };
    PreferenceStudentProfile copyWith(const Patch &patch) const;

    bool operator==(const PreferenceStudentProfile &other) const = default;
};

struct PreferenceListItem {
    QString programCode;
    QString note;

    static PreferenceListItem fromJson(const Json &json);
    Json toJson() const;

    bool operator==(const PreferenceListItem &other) const = default;
};

struct StudentPreferenceList {
    QString id;
    QString studentId;
    QString name;
    DateTime createdAt;
    // In preference order: the first item is the first choice.
    QList<PreferenceListItem> items;

    // "<year> Tercih Listesi".
    static QString defaultName(int year);

    // Never fails; id, name and creation time fall back to values made from the clock.
    static StudentPreferenceList fromJson(const Json &json, const Clock &clock = Clock::system());
    Json toJson() const;

    // The same list with other items; the list carries no update time.
    StudentPreferenceList copyWith(const QList<PreferenceListItem> &newItems) const;

    bool operator==(const StudentPreferenceList &other) const = default;
};

// A student's preference counselling: ranks and the ordered list of chosen programmes.
struct PreferenceWorkspace {
    PreferenceStudentProfile profile;
    StudentPreferenceList preferenceList;

    // A new workspace for the student: this year's exam, no ranks, an empty list named by the year.
    static PreferenceWorkspace empty(const QString &studentId, const Clock &clock = Clock::system());

    // Never fails. The student id comes from the profile object, else from the list object; without
    // one the result is the empty workspace of "" whatever the values hold.
    static PreferenceWorkspace fromJson(const Json &json, const Clock &clock = Clock::system());
    Json toJson() const;

    struct Patch {
        std::optional<PreferenceStudentProfile> profile;
        std::optional<StudentPreferenceList> preferenceList;
    };
    PreferenceWorkspace copyWith(const Patch &patch) const;

    bool operator==(const PreferenceWorkspace &other) const = default;
};

// Records of the programme catalogue; built by the catalogue reader and never written.

struct PreferenceUniversity {
    QString id;
    QString name;
    QString city;
    UniversityType type = UniversityType::state;

    bool operator==(const PreferenceUniversity &other) const = default;
};

struct YearlyProgramStat {
    int year = 0;
    std::optional<int> quota;
    std::optional<int> successRank;
    std::optional<double> baseScore;

    bool operator==(const YearlyProgramStat &other) const = default;
};

struct ProgramAccreditation {
    QString text;

    bool operator==(const ProgramAccreditation &other) const = default;
};

struct PreferenceProgram {
    QString code;
    QString universityId;
    QString name;
    QString faculty;
    YksScoreType scoreType = YksScoreType::tyt;
    int currentQuota = 0;
    PreferenceProgramLevel level = PreferenceProgramLevel::bachelor;
    UniversityType universityType = UniversityType::state;
    QString city;
    QString scholarship;
    QString educationLanguage;
    bool hasPreparation = false;
    // The numbers of the programme's special conditions, in one text.
    QString specialConditions;
    // Past years' figures in catalogue order.
    QList<YearlyProgramStat> stats;
    QList<ProgramAccreditation> accreditations;

    // The statistic of the highest year (the first of them on a tie), or none without statistics.
    std::optional<YearlyProgramStat> latestStat() const;

    bool operator==(const PreferenceProgram &other) const = default;
};

struct PreferenceRiskResult {
    PreferenceRiskLevel level = PreferenceRiskLevel::insufficient;
    QString message;
    // The student's rank the assessment used; none without a rank in the programme's score type.
    std::optional<int> studentRank;

    bool operator==(const PreferenceRiskResult &other) const = default;
};
