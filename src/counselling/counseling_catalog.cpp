#include "counselling/counseling_catalog.h"

#include "counselling/filter_choice.h"

#include <QtConcurrent/QtConcurrentRun>

#include <qcoro/qcorofuture.h>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// Joins the searched fields of one programme; no search text typed into a line holds it.
constexpr QChar kSeparator = u'\u0001';

bool isAsciiSpace(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f' || c == u'\v';
}

QStringList sortedDistinct(QSet<QString> values)
{
    QStringList out(values.begin(), values.end());
    std::sort(out.begin(), out.end());
    return out;
}

} // namespace

QString formatRank(long long n)
{
    const bool negative = n < 0;
    QString digits = QString::number(n);
    if (negative)
        digits.remove(0, 1);
    for (qsizetype at = digits.size() - 3; at > 0; at -= 3)
        digits.insert(at, u'.');
    return negative ? u'-' + digits : digits;
}

QString departmentName(const QString &programName)
{
    // Each "(" with a ")" after it goes, with the white space before it, up to that ")".
    QString out;
    out.reserve(programName.size());
    qsizetype i = 0;
    while (i < programName.size()) {
        const qsizetype open = programName.indexOf(u'(', i);
        const qsizetype close = open < 0 ? -1 : programName.indexOf(u')', open + 1);
        if (close < 0) {
            out += QStringView(programName).mid(i);
            break;
        }
        qsizetype cut = open;
        while (cut > i && isAsciiSpace(programName.at(cut - 1)))
            --cut;
        out += QStringView(programName).mid(i, cut - i);
        i = close + 1;
    }
    return out.trimmed();
}

CounselingCatalog::CounselingCatalog(const PreferenceCatalogSnapshot &snapshot, QString sourceLabel,
                                     int latestRankingYear, QString sourceNote, int fileIssueCount)
    : m_sourceLabel(std::move(sourceLabel)), m_latestRankingYear(latestRankingYear),
      m_sourceNote(std::move(sourceNote)), m_fileIssueCount(fileIssueCount)
{
    const PreferenceCatalogValidationResult result =
        PreferenceCatalogValidator::validate(snapshot.programs, snapshot.universities);
    m_programs = result.programs;
    m_validatorIssues = int(result.issues.size());

    for (const PreferenceUniversity &university : snapshot.universities)
        m_universities.insert(university.id, university);
    QHash<QString, QString> lowerUniversityNames;
    for (auto it = m_universities.cbegin(); it != m_universities.cend(); ++it)
        lowerUniversityNames.insert(it.key(), lowerOneToOne(it->name));

    m_entries.reserve(m_programs.size());
    m_acceptedByCode.reserve(m_programs.size());
    QSet<QString> cities, languages, scholarships, departments;
    QHash<QString, QString> lowerFaculties;
    for (qsizetype i = 0; i < m_programs.size(); ++i) {
        const PreferenceProgram &p = m_programs.at(i);
        m_acceptedByCode.insert(p.code, i);
        auto faculty = lowerFaculties.constFind(p.faculty);
        if (faculty == lowerFaculties.cend())
            faculty = lowerFaculties.insert(p.faculty, lowerOneToOne(p.faculty));
        SearchEntry entry;
        entry.haystack = lowerOneToOne(p.name) + kSeparator + p.code + kSeparator + *faculty + kSeparator
                         + lowerUniversityNames.value(p.universityId);
        entry.department = departmentName(p.name);
        if (const auto latest = p.latestStat(); latest && latest->successRank)
            entry.rankKey = *latest->successRank;
        cities.insert(p.city);
        languages.insert(p.educationLanguage);
        scholarships.insert(p.scholarship);
        departments.insert(entry.department);
        m_entries.append(std::move(entry));
    }
    // The set-aside programmes keep the file's own lookup rule: a later one of a code wins.
    QSet<QString> accepted(m_acceptedByCode.keyBegin(), m_acceptedByCode.keyEnd());
    for (const PreferenceProgram &p : snapshot.programs)
        if (!accepted.contains(p.code))
            m_setAsideByCode.insert(p.code, p);

    m_cities = sortedDistinct(cities);
    m_languages = sortedDistinct(languages);
    m_scholarships = sortedDistinct(scholarships);
    m_departments = QStringList(departments.begin(), departments.end());
    std::sort(m_departments.begin(), m_departments.end(), [](const QString &a, const QString &b) {
        const QString la = lowerOneToOne(a);
        const QString lb = lowerOneToOne(b);
        return la != lb ? la < lb : a < b;
    });

    m_rankOrder.resize(m_programs.size());
    for (qsizetype i = 0; i < m_rankOrder.size(); ++i)
        m_rankOrder[i] = i;
    std::stable_sort(m_rankOrder.begin(), m_rankOrder.end(),
                     [this](qsizetype a, qsizetype b) { return m_entries.at(a).rankKey < m_entries.at(b).rankKey; });
}

std::optional<PreferenceProgram> CounselingCatalog::programForCode(const QString &code) const
{
    if (const auto it = m_acceptedByCode.constFind(code); it != m_acceptedByCode.cend())
        return m_programs.at(it.value());
    if (const auto it = m_setAsideByCode.constFind(code); it != m_setAsideByCode.cend())
        return it.value();
    return std::nullopt;
}

std::optional<PreferenceUniversity> CounselingCatalog::university(const QString &id) const
{
    if (const auto it = m_universities.constFind(id); it != m_universities.cend())
        return it.value();
    return std::nullopt;
}

QString CounselingCatalog::missingUniversityName()
{
    return u"Üniversite bilgisi bulunamadı"_s;
}

QString CounselingCatalog::universityName(const QString &id) const
{
    if (const auto it = m_universities.constFind(id); it != m_universities.cend())
        return it->name;
    return missingUniversityName();
}

QList<qsizetype> CounselingCatalog::visible(const CatalogFilter &filter, const QSet<QString> &excludedCodes) const
{
    const QString search = lowerOneToOne(filter.query.trimmed());
    // A search text holding the separator could match across two fields; it can match none.
    if (search.contains(kSeparator))
        return {};
    QList<qsizetype> out;
    out.reserve(m_rankOrder.size());
    for (const qsizetype index : m_rankOrder) {
        const PreferenceProgram &p = m_programs.at(index);
        const SearchEntry &entry = m_entries.at(index);
        if (!search.isEmpty() && !entry.haystack.contains(search))
            continue;
        if (!filter.levels.isEmpty() && !filter.levels.contains(p.level))
            continue;
        if (!filter.scoreTypes.isEmpty() && !filter.scoreTypes.contains(p.scoreType))
            continue;
        if (!filter.cities.isEmpty() && !filter.cities.contains(p.city))
            continue;
        if (!filter.departments.isEmpty() && !filter.departments.contains(entry.department))
            continue;
        if (!filter.universityTypes.isEmpty() && !filter.universityTypes.contains(p.universityType))
            continue;
        if (filter.language && *filter.language != p.educationLanguage)
            continue;
        if (!filter.scholarships.isEmpty() && !filter.scholarships.contains(p.scholarship))
            continue;
        if (filter.accreditedOnly && p.accreditations.isEmpty())
            continue;
        if (!excludedCodes.isEmpty() && excludedCodes.contains(p.code))
            continue;
        out.append(index);
    }
    return out;
}

QCoro::Task<CounselingCatalog> loadCounselingCatalog()
{
    PreferenceCatalogSnapshot snapshot = co_await PreferenceCatalogService::loadCatalog();
    // The scalars are read here, on the thread that owns them; the derivation runs on a worker.
    QFuture<CounselingCatalog> derived = QtConcurrent::run(
        [snapshot, label = PreferenceCatalogService::sourceLabel(), year = PreferenceCatalogService::latestRankingYear(),
         note = PreferenceCatalogService::sourceNote(), issues = PreferenceCatalogService::issueCount()] {
            return CounselingCatalog(snapshot, label, year, note, issues);
        });
    CounselingCatalog catalog = co_await derived;
    co_return catalog;
}
