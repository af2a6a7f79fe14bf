#pragma once

#include "base/clock.h"
#include "catalog/exam_curriculum_version.h"

#include <QList>
#include <QString>

#include <optional>

// Which curriculum a student follows. Students of "LGS", "TYT", "AYT" and "TYT + AYT" follow the
// 2028 curriculum from exam year 2028 on; every other student the current one.
class ExamCurriculumService {
public:
    // True for "LGS", "TYT", "AYT" and "TYT + AYT" only.
    static bool supportsYearBasedCurriculum(const QString &examType);
    // maarif2028 for a supporting exam type with an exam year of 2028 or later, else current.
    static ExamCurriculumVersion versionFor(const QString &examType, std::optional<int> examYear);
    // The stored key of versionFor: "maarif_2028" or "current".
    static QString keyFor(const QString &examType, std::optional<int> examYear);
    // The label the student dialog shows for the exam type and year.
    static QString labelFor(const QString &examType, std::optional<int> examYear);
    // The years the student dialog offers: this calendar year to eight years on, and the selected
    // year when it lies outside, ascending and each once.
    static QList<int> selectableYears(std::optional<int> selectedYear, const Clock &clock = Clock::system());
};
