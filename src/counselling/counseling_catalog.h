#pragma once

#include "counselling/preference_catalog_service.h"
#include "counselling/preference_catalog_validator.h"
#include "models/preference_records.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include <optional>

// The decimal digits of n grouped in threes from the right, joined by "." (1234567 gives 1.234.567).
QString formatRank(long long n);
// The programme's name without its parenthesised remarks and the white space before each of them,
// trimmed: "Hukuk (İÖ) (Burslu)" gives "Hukuk".
QString departmentName(const QString &programName);

// What the catalogue card of the counselling page narrows the programmes by. An empty set and a
// missing language restrict nothing; within one set any chosen value suffices.
struct CatalogFilter {
    QString query;
    QSet<PreferenceProgramLevel> levels;
    QSet<YksScoreType> scoreTypes;
    QSet<QString> cities;
    QSet<QString> departments;
    QSet<UniversityType> universityTypes;
    std::optional<QString> language;
    QSet<QString> scholarships;
    bool accreditedOnly = false;

    bool operator==(const CatalogFilter &other) const = default;
};

// The sort key of a programme: the success rank of its latest statistic; a programme without one
// goes after every ranked one.
inline constexpr int kUnrankedSortKey = 999999999;

// One catalogue load as the counselling page uses it: the accepted programmes, with everything the
// page derives from them made once per load (the filters' option lists, the lower-cased search
// texts, the rank order), so that a keystroke only filters. Immutable; cheap to copy.
class CounselingCatalog {
public:
    CounselingCatalog() = default;
    // Validates the snapshot; `issueCount` is the count of rows the file itself says were left out.
    CounselingCatalog(const PreferenceCatalogSnapshot &snapshot, QString sourceLabel, int latestRankingYear,
                      QString sourceNote, int fileIssueCount);

    const QList<PreferenceProgram> &programs() const { return m_programs; }
    // Rows set aside: the validator's issues and those the file reports.
    int excludedCount() const { return m_validatorIssues + m_fileIssueCount; }
    QString sourceLabel() const { return m_sourceLabel; }
    int latestRankingYear() const { return m_latestRankingYear; }
    QString sourceNote() const { return m_sourceNote; }

    // Distinct values of the accepted programmes, by character code (departments by their
    // lower-cased names).
    const QStringList &cities() const { return m_cities; }
    const QStringList &languages() const { return m_languages; }
    const QStringList &scholarships() const { return m_scholarships; }
    const QStringList &departments() const { return m_departments; }

    // The programme a list entry's code stands for: the accepted one (so the same the catalogue card
    // offers), else a programme of the file that the validator set aside, else none.
    std::optional<PreferenceProgram> programForCode(const QString &code) const;
    // The university of the id, or none when the file lacks it.
    std::optional<PreferenceUniversity> university(const QString &id) const;
    // The university's name, or a placeholder when the file lacks it, so drawing never fails.
    QString universityName(const QString &id) const;
    static QString missingUniversityName();

    // Indexes into programs() of the programmes that pass the filter and whose code is not
    // excluded, by the rank of their latest statistic, ascending (equal keys in catalogue order).
    QList<qsizetype> visible(const CatalogFilter &filter, const QSet<QString> &excludedCodes) const;

private:
    struct SearchEntry {
        // Lower-cased name, code, lower-cased faculty and university name, each after a separator.
        QString haystack;
        QString department;
        int rankKey = kUnrankedSortKey;
    };

    QList<PreferenceProgram> m_programs;
    QList<SearchEntry> m_entries;
    QList<qsizetype> m_rankOrder;
    QHash<QString, qsizetype> m_acceptedByCode;
    QHash<QString, PreferenceProgram> m_setAsideByCode;
    QHash<QString, PreferenceUniversity> m_universities;
    QStringList m_cities, m_languages, m_scholarships, m_departments;
    QString m_sourceLabel;
    int m_latestRankingYear = 0;
    QString m_sourceNote;
    int m_validatorIssues = 0;
    int m_fileIssueCount = 0;
};

// Loads the shared catalogue (PreferenceCatalogService::loadCatalog), then validates and derives the
// page's view of it off the user-interface thread. Fails as the load fails.
QCoro::Task<CounselingCatalog> loadCounselingCatalog();
