#include "catalog/exam_curriculum_service.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {
constexpr int kFirstMaarifYear = 2028;
constexpr int kYearsAhead = 8;
} // namespace

bool ExamCurriculumService::supportsYearBasedCurriculum(const QString &examType)
{
    return examType == u"LGS"_s || examType == u"TYT"_s || examType == u"AYT"_s || examType == u"TYT + AYT"_s;
}

ExamCurriculumVersion ExamCurriculumService::versionFor(const QString &examType, std::optional<int> examYear)
{
    if (supportsYearBasedCurriculum(examType) && examYear && *examYear >= kFirstMaarifYear)
        return ExamCurriculumVersion::maarif2028;
    return ExamCurriculumVersion::current;
}

QString ExamCurriculumService::keyFor(const QString &examType, std::optional<int> examYear)
{
    return curriculumStorageKey(versionFor(examType, examYear));
}

QString ExamCurriculumService::labelFor(const QString &examType, std::optional<int> examYear)
{
    if (!examYear)
        return u"Sınav yılı seçilmedi"_s;
    if (!supportsYearBasedCurriculum(examType))
        return u"Mevcut sınav kapsamı"_s;
    return versionFor(examType, examYear) == ExamCurriculumVersion::maarif2028
               ? u"Türkiye Yüzyılı Maarif Modeli"_s
               : u"Mevcut müfredat"_s;
}

QList<int> ExamCurriculumService::selectableYears(std::optional<int> selectedYear, const Clock &clock)
{
    const int thisYear = clock.now().toLocal().year();
    QList<int> years;
    for (int year = thisYear; year <= thisYear + kYearsAhead; ++year)
        years.append(year);
    if (selectedYear && !years.contains(*selectedYear)) {
        years.append(*selectedYear);
        std::sort(years.begin(), years.end());
    }
    return years;
}
