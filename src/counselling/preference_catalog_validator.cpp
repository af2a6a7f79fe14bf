/*
 * Sorts the programmes of a catalogue into accepted ones and issues in a single pass, after
 * collecting the university ids into a set for quick lookup. Each programme runs through all the
 * rules without stopping at the first failure, so its issue carries the full list of messages.
 */
#include "counselling/preference_catalog_validator.h"

#include <QSet>
#include <QStringList>

using namespace Qt::StringLiterals;

namespace {

bool isNineDigitCode(const QString &code)
{
    if (code.size() != 9)
        return false;
    for (const QChar c : code)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

} // namespace

PreferenceCatalogValidationResult PreferenceCatalogValidator::validate(const QList<PreferenceProgram> &programs,
                                                                       const QList<PreferenceUniversity> &universities)
{
    QSet<QString> universityIds;
    universityIds.reserve(universities.size());
    for (const PreferenceUniversity &university : universities)
        universityIds.insert(university.id);

    PreferenceCatalogValidationResult out;
    out.programs.reserve(programs.size());
    QSet<QString> seenCodes;
    seenCodes.reserve(programs.size());
    QStringList messages;
    for (const PreferenceProgram &program : programs) {
        messages.clear();
        if (!isNineDigitCode(program.code))
            messages.append(u"Program kodu 9 haneli olmalıdır."_s);
        // An insert that leaves the set's size unchanged means the code was there already, which
        // saves a separate lookup. Two programmes coded "123" both fail the length rule, and the
        // second also gets the repeat message.
        const qsizetype seenBefore = seenCodes.size();
        seenCodes.insert(program.code);
        if (seenCodes.size() == seenBefore)
            messages.append(u"Program kodu tekrar ediyor."_s);
        if (!universityIds.contains(program.universityId))
            messages.append(u"Üniversite kaydı bulunamadı."_s);
        if (program.name.trimmed().isEmpty())
            messages.append(u"Program adı boş."_s);
        if (program.city.trimmed().isEmpty())
            messages.append(u"Şehir bilgisi boş."_s);
        if (program.currentQuota < 1)
            messages.append(u"Kontenjan pozitif olmalıdır."_s);
        if (program.stats.isEmpty())
            messages.append(u"En az bir yıllık istatistik gereklidir."_s);
        // A programme can gain two messages per year here, and one bad year rejects it as a whole.
        // Absent values pass; a rank of 0 does not.
        for (const YearlyProgramStat &stat : program.stats) {
            if (stat.successRank && *stat.successRank < 1)
                messages.append(QString::number(stat.year) + u" başarı sırası geçersiz."_s);
            // The negated form also catches a NaN, which `<= 0` would let through.
            if (stat.baseScore && !(*stat.baseScore > 0))
                messages.append(QString::number(stat.year) + u" taban puanı geçersiz."_s);
        }
        if (messages.isEmpty())
            out.programs.append(program);
        else
            out.issues.append({program.code, messages.join(u' ')});
    }
    return out;
}
