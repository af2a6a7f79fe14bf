#include "catalog/exam_config_service.h"

#include <array>
#include <iterator>

using namespace Qt::StringLiterals;

namespace {

constexpr QStringView kTyt = u"TYT";
constexpr QStringView kAyt = u"AYT";
constexpr QStringView kCombined = u"TYT + AYT";
constexpr QStringView kNumerical = u"Sayısal";
constexpr QStringView kEqualWeight = u"Eşit Ağırlık";
constexpr QStringView kVerbal = u"Sözel";

ExamLessonConfig lesson(const QString &name, double maxNet, double impact, int minWeekly, double maxPercent,
                        bool core, bool light, const QString &kind)
{
    return ExamLessonConfig{name, maxNet, impact, minWeekly, maxPercent, core, light, kind};
}

// The exam table in its fixed order; built once and only ever handed out as copies.
const QList<ExamConfig> &examTable()
{
    static const QList<ExamConfig> table = [] {
        const QString conceptual = u"conceptual"_s;
        const QString practice = u"practice"_s;
        const QString memorization = u"memorization"_s;
        return QList<ExamConfig>{
            {u"LGS"_s,
             90,
             {
                 lesson(u"Türkçe"_s, 20, 1.2, 70, 0.25, true, false, conceptual),
                 lesson(u"Matematik"_s, 20, 1.4, 90, 0.30, true, false, practice),
                 lesson(u"Fen Bilimleri"_s, 20, 1.3, 70, 0.25, true, false, conceptual),
                 lesson(u"İnkılap Tarihi"_s, 10, 0.7, 30, 0.10, false, true, memorization),
                 lesson(u"Din Kültürü"_s, 10, 0.6, 20, 0.08, false, true, memorization),
                 lesson(u"İngilizce"_s, 10, 0.6, 20, 0.08, false, true, memorization),
             }},
            {kTyt.toString(),
             120,
             {
                 lesson(u"Türkçe"_s, 40, 1.2, 90, 0.30, true, false, conceptual),
                 lesson(u"Matematik"_s, 40, 1.4, 90, 0.35, true, false, practice),
                 lesson(u"Sosyal Bilimler"_s, 20, 0.8, 40, 0.15, true, false, memorization),
                 lesson(u"Fen Bilimleri"_s, 20, 0.9, 50, 0.20, true, false, conceptual),
             }},
            {kAyt.toString(),
             160,
             {
                 lesson(u"Edebiyat"_s, 24, 1.0, 80, 0.30, true, false, memorization),
                 lesson(u"Tarih-1"_s, 10, 0.7, 40, 0.15, false, false, memorization),
                 lesson(u"Coğrafya-1"_s, 6, 0.5, 30, 0.12, false, false, memorization),
                 lesson(u"Matematik"_s, 40, 1.4, 100, 0.40, true, false, practice),
                 lesson(u"Fizik"_s, 14, 1.0, 60, 0.22, true, false, conceptual),
                 lesson(u"Kimya"_s, 13, 0.9, 50, 0.18, true, false, conceptual),
                 lesson(u"Biyoloji"_s, 13, 0.9, 50, 0.18, true, false, conceptual),
                 lesson(u"Tarih-2"_s, 11, 0.7, 40, 0.15, false, false, memorization),
                 lesson(u"Coğrafya-2"_s, 11, 0.7, 30, 0.12, false, false, memorization),
                 lesson(u"Felsefe"_s, 12, 0.6, 30, 0.10, false, true, memorization),
                 lesson(u"Din Kültürü"_s, 6, 0.4, 20, 0.08, false, true, memorization),
             }},
            {u"KPSS"_s,
             120,
             {
                 lesson(u"Türkçe"_s, 30, 1.2, 90, 0.30, true, false, conceptual),
                 lesson(u"Matematik"_s, 30, 1.3, 90, 0.30, true, false, practice),
                 lesson(u"Tarih"_s, 27, 1.1, 60, 0.25, true, false, memorization),
                 lesson(u"Coğrafya"_s, 18, 0.9, 40, 0.18, true, false, memorization),
                 lesson(u"Vatandaşlık"_s, 9, 0.6, 30, 0.12, false, true, memorization),
                 lesson(u"Güncel Bilgiler"_s, 6, 0.4, 20, 0.08, false, true, memorization),
             }},
        };
    }();
    return table;
}

// The AYT lessons of each field, in the order of the AYT lesson table.
QStringList fieldLessonNames(const ExamConfigService::Field &field)
{
    if (field == kNumerical)
        return {u"Matematik"_s, u"Fizik"_s, u"Kimya"_s, u"Biyoloji"_s};
    if (field == kEqualWeight)
        return {u"Edebiyat"_s, u"Tarih-1"_s, u"Coğrafya-1"_s, u"Matematik"_s};
    if (field == kVerbal)
        return {u"Edebiyat"_s,   u"Tarih-1"_s, u"Coğrafya-1"_s, u"Tarih-2"_s,
                u"Coğrafya-2"_s, u"Felsefe"_s, u"Din Kültürü"_s};
    return {};
}

const ExamLessonConfig *findLesson(const QList<ExamLessonConfig> &lessons, const QString &name)
{
    for (const auto &candidate : lessons)
        if (candidate.name == name)
            return &candidate;
    return nullptr;
}

// A lesson of the AYT table by name; only called with names the table holds.
ExamLessonConfig aytLesson(const QString &name)
{
    const auto &lessons = examTable().at(2).lessons;
    const ExamLessonConfig *found = findLesson(lessons, name);
    Q_ASSERT(found);
    return found ? *found : ExamLessonConfig{};
}

ExamConfigService::Field fieldForAyt(QStringView exam, const ExamConfigService::Field &field)
{
    return exam == kAyt ? field : std::nullopt;
}

} // namespace

ExamConfig ExamConfigService::getConfig(const QString &examType)
{
    const auto &table = examTable();
    for (const auto &config : table)
        if (config.examType == examType)
            return config;
    return table.at(1);
}

QList<ExamLessonConfig> ExamConfigService::getLessonsForExam(const QString &examType)
{
    return getConfig(examType).lessons;
}

namespace {

// The exams and fields of the catalogue; any other pair is answered without the memo.
constexpr QStringView kExams[] = {u"LGS", u"TYT", u"AYT", u"KPSS", u"TYT + AYT"};
constexpr QStringView kFields[] = {u"Sayısal", u"Eşit Ağırlık", u"Sözel"};
constexpr std::size_t kPairs = std::size(kExams) * (std::size(kFields) + 1);

// The place of an exam and field among the catalogue's pairs, or none.
std::optional<std::size_t> pairIndex(const QString &examType, const ExamConfigService::Field &field)
{
    std::size_t exam = std::size(kExams);
    for (std::size_t i = 0; i < std::size(kExams); ++i)
        if (examType == kExams[i])
            exam = i;
    if (exam == std::size(kExams))
        return std::nullopt;
    std::size_t fieldIndex = 0;
    if (field) {
        fieldIndex = std::size(kFields) + 1;
        for (std::size_t i = 0; i < std::size(kFields); ++i)
            if (*field == kFields[i])
                fieldIndex = i + 1;
        if (fieldIndex > std::size(kFields))
            return std::nullopt;
    }
    return exam * (std::size(kFields) + 1) + fieldIndex;
}

// The lesson lists of every catalogue pair, made once: the planner asks for them many times for
// each plan, and each answer is a shared copy.
using LessonMemo = std::array<QList<ExamLessonConfig>, kPairs>;

LessonMemo makeMemo(QList<ExamLessonConfig> (*compute)(const QString &, const ExamConfigService::Field &))
{
    LessonMemo out;
    for (std::size_t exam = 0; exam < std::size(kExams); ++exam)
        for (std::size_t field = 0; field <= std::size(kFields); ++field)
            out[exam * (std::size(kFields) + 1) + field] =
                compute(kExams[exam].toString(),
                        field == 0 ? ExamConfigService::Field() : ExamConfigService::Field(kFields[field - 1].toString()));
    return out;
}

} // namespace

QList<ExamLessonConfig> ExamConfigService::getLessonsForExamAndField(const QString &examType,
                                                                     const Field &field)
{
    static const LessonMemo memo = makeMemo(&ExamConfigService::computeLessonsForExamAndField);
    if (const auto index = pairIndex(examType, field))
        return memo[*index];
    return computeLessonsForExamAndField(examType, field);
}

QList<ExamLessonConfig> ExamConfigService::getAnalysisLessonsForExamAndField(const QString &examType,
                                                                             const Field &field)
{
    static const LessonMemo memo = makeMemo(&ExamConfigService::computeAnalysisLessonsForExamAndField);
    if (const auto index = pairIndex(examType, field))
        return memo[*index];
    return computeAnalysisLessonsForExamAndField(examType, field);
}

QList<ExamLessonConfig> ExamConfigService::computeLessonsForExamAndField(const QString &examType,
                                                                         const Field &field)
{
    if (examType == kCombined)
        return prefixedLessons(kTyt.toString(), getLessonsForExam(kTyt.toString())) +
               prefixedLessons(kAyt.toString(), computeLessonsForExamAndField(kAyt.toString(), field));
    if (examType == kAyt) {
        const QStringList names = fieldLessonNames(field);
        const QList<ExamLessonConfig> all = getLessonsForExam(kAyt.toString());
        if (names.isEmpty())
            return all;
        QList<ExamLessonConfig> out;
        for (const auto &candidate : all)
            if (names.contains(candidate.name))
                out.append(candidate);
        return out;
    }
    return getLessonsForExam(examType);
}

double ExamConfigService::getTotalMaxNetForExam(const QString &examType)
{
    return getConfig(examType).totalMaxNet;
}

double ExamConfigService::getTotalMaxNetForExamAndField(const QString &examType, const Field &field)
{
    if (examType == kCombined)
        return getTotalMaxNetForExam(kTyt.toString()) + getTotalMaxNetForExamAndField(kAyt.toString(), field);
    if (examType == kAyt) {
        if (field == kNumerical || field == kEqualWeight)
            return 80;
        // The verbal field counts against 120, not against the 80 its seven lessons add up to.
        if (field == kVerbal)
            return 120;
        return 160;
    }
    return getTotalMaxNetForExam(examType);
}

QList<ExamLessonConfig> ExamConfigService::computeAnalysisLessonsForExamAndField(const QString &examType,
                                                                                 const Field &field)
{
    if (examType == kCombined)
        return prefixedLessons(kTyt.toString(),
                               computeAnalysisLessonsForExamAndField(kTyt.toString(), std::nullopt)) +
               prefixedLessons(kAyt.toString(), computeAnalysisLessonsForExamAndField(kAyt.toString(), field));
    if (examType == kAyt && field == kEqualWeight) {
        return {
            aytLesson(u"Matematik"_s),
            aytLesson(u"Edebiyat"_s),
            aytLesson(u"Tarih-1"_s).copyWith(u"Tarih"_s, 30, 0.15),
            aytLesson(u"Coğrafya-1"_s).copyWith(u"Coğrafya"_s, 20, 0.10),
        };
    }
    if (examType == kAyt && field == kVerbal) {
        return {
            aytLesson(u"Edebiyat"_s),
            mergeLessons({aytLesson(u"Tarih-1"_s), aytLesson(u"Tarih-2"_s)}, 80, u"Tarih"_s, 0.25),
            mergeLessons({aytLesson(u"Coğrafya-1"_s), aytLesson(u"Coğrafya-2"_s)}, 60, u"Coğrafya"_s, 0.20),
            aytLesson(u"Felsefe"_s),
            aytLesson(u"Din Kültürü"_s),
        };
    }
    return computeLessonsForExamAndField(examType, field);
}

QStringList ExamConfigService::getRawLessonNamesForDisplay(const QString &examType, const Field &field,
                                                           const QString &lessonName)
{
    if (examType == kCombined) {
        const QString exam = lessonName.startsWith(u"AYT "_s) ? kAyt.toString() : kTyt.toString();
        QStringList out;
        for (const auto &name :
             getRawLessonNamesForDisplay(exam, fieldForAyt(exam, field), withoutExamPrefix(lessonName)))
            out.append(exam + u' ' + name);
        return out;
    }
    if (examType == kAyt && field == kEqualWeight) {
        if (lessonName == u"Tarih"_s)
            return {u"Tarih-1"_s};
        if (lessonName == u"Coğrafya"_s)
            return {u"Coğrafya-1"_s};
    }
    if (examType == kAyt && field == kVerbal) {
        if (lessonName == u"Tarih"_s)
            return {u"Tarih-1"_s, u"Tarih-2"_s};
        if (lessonName == u"Coğrafya"_s)
            return {u"Coğrafya-1"_s, u"Coğrafya-2"_s};
        if (lessonName == u"Felsefe"_s)
            return {u"Felsefe"_s, u"Felsefe Grubu"_s};
    }
    return {lessonName};
}

std::optional<ExamLessonConfig>
ExamConfigService::getLessonConfig(const QString &examType, const QString &lessonName, const Field &field)
{
    // The lists are held here: the pointer that findLesson gives points into them.
    const QList<ExamLessonConfig> lessons = getLessonsForExamAndField(examType, field);
    if (const auto *found = findLesson(lessons, lessonName))
        return *found;
    const QList<ExamLessonConfig> analysisLessons = getAnalysisLessonsForExamAndField(examType, field);
    if (const auto *found = findLesson(analysisLessons, lessonName))
        return *found;
    return std::nullopt;
}

double ExamConfigService::getLessonImpactMultiplier(const QString &examType, const Field &field,
                                                    const QString &lessonName)
{
    const auto config = getLessonConfig(examType, lessonName, field);
    return config ? config->impactMultiplier : 1.0;
}

bool ExamConfigService::isLightLessonName(const QString &lessonName)
{
    static const QStringList lightNames{u"Din Kültürü"_s,   u"Vatandaşlık"_s, u"Güncel Bilgiler"_s,
                                        u"İngilizce"_s,     u"Felsefe"_s,     u"Felsefe Grubu"_s,
                                        u"İnkılap Tarihi"_s};
    return lightNames.contains(withoutExamPrefix(lessonName));
}

QList<ExamLessonConfig> ExamConfigService::prefixedLessons(const QString &prefix,
                                                           const QList<ExamLessonConfig> &lessons)
{
    QList<ExamLessonConfig> out;
    out.reserve(lessons.size());
    for (const auto &source : lessons)
        out.append(source.copyWith(prefix + u' ' + source.name));
    return out;
}

ExamLessonConfig ExamConfigService::mergeLessons(const QList<ExamLessonConfig> &lessons, int minWeeklyMinutes,
                                                 const QString &name, double maxWeeklyPercent)
{
    double maxNet = 0;
    double weighted = 0;
    for (const auto &part : lessons) {
        maxNet += part.maxNet;
        weighted += part.impactMultiplier * part.maxNet;
    }
    const double impact = maxNet == 0 ? 1.0 : weighted / maxNet;
    return ExamLessonConfig{name, maxNet, impact,           minWeeklyMinutes, maxWeeklyPercent,
                            true, false,  u"memorization"_s};
}

QString ExamConfigService::withoutExamPrefix(const QString &name)
{
    if (name.startsWith(u"TYT "_s) || name.startsWith(u"AYT "_s))
        return name.mid(4);
    return name;
}
