#pragma once

#include <QString>

// The curriculum a student follows: the current one, or the 2028 one ("Türkiye Yüzyılı Maarif
// Modeli"). Compared and ranked by value order.
enum class ExamCurriculumVersion { current, maarif2028 };

// The key stored with the student row: "current" or "maarif_2028".
inline QString curriculumStorageKey(ExamCurriculumVersion version)
{
    return version == ExamCurriculumVersion::maarif2028 ? QStringLiteral("maarif_2028")
                                                        : QStringLiteral("current");
}
