#include "performance/net_entry_service.h"

#include "base/json_support.h"
#include "catalog/exam_config_service.h"
#include "base/formatters.h"

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

std::int64_t NetEntryService::readCount(const QString &text)
{
    return parseWholeNumber(toStd(text.trimmed())).value_or(0);
}

int NetEntryService::maxQuestionCount(const ExamLessonConfig &lesson)
{
    return int(std::lround(lesson.maxNet));
}

int NetEntryService::wrongDividerFor(const QString &examType)
{
    return examType == u"LGS"_s ? 3 : 4;
}

QString NetEntryService::wrongRuleText(const QString &examType)
{
    return QString::number(wrongDividerFor(examType)) + u" yanlış 1 doğruyu götürür"_s;
}

namespace {

int clampCount(std::int64_t value, int questionCount)
{
    return int(std::clamp<std::int64_t>(value, 0, std::max(0, questionCount)));
}

} // namespace

LessonNetResult NetEntryService::resultForLesson(const QString &correctText, const QString &wrongText,
                                                 int questionCount, int divider)
{
    const int q = std::max(0, questionCount);
    LessonNetResult result;
    result.questionCount = q;
    result.correct = clampCount(readCount(correctText), q);
    result.wrong = clampCount(readCount(wrongText), q);
    if (result.correct + result.wrong > q)
        result.wrong = q - result.correct;
    result.blank = q - result.correct - result.wrong;
    result.net = result.correct - double(result.wrong) / double(divider > 0 ? divider : 4);
    return result;
}

NormalizedCounts NetEntryService::normalizeCounts(const QString &correctText, const QString &wrongText,
                                                  int questionCount, bool correctEdited, bool fillEmpty)
{
    const int q = std::max(0, questionCount);
    // A count too long to read is 0 from here on, like any other unreadable text.
    std::int64_t correct = std::max<std::int64_t>(0, readCount(correctText));
    std::int64_t wrong = std::max<std::int64_t>(0, readCount(wrongText));
    bool writeCorrect = fillEmpty || !correctText.trimmed().isEmpty();
    bool writeWrong = fillEmpty || !wrongText.trimmed().isEmpty();
    if (correct > q) {
        correct = q;
        writeCorrect = true;
    }
    if (wrong > q) {
        wrong = q;
        writeWrong = true;
    }
    if (correct + wrong > q) {
        if (correctEdited) {
            correct = std::clamp<std::int64_t>(q - wrong, 0, q);
            writeCorrect = true;
        } else {
            wrong = std::clamp<std::int64_t>(q - correct, 0, q);
            writeWrong = true;
        }
    }
    NormalizedCounts out;
    if (writeCorrect)
        out.correct = int(correct);
    if (writeWrong)
        out.wrong = int(wrong);
    return out;
}

NetRecord NetEntryService::buildRecord(const QString &examType, const std::optional<QString> &field,
                                       const DateTime &date, const QList<LessonEntry> &lessons, const QString &note,
                                       const Clock &clock)
{
    NetRecord record;
    record.id = QString::number(clock.now().epochMicros());
    record.examType = examType;
    if (examType == u"AYT"_s)
        record.field = field;
    record.date = date;
    for (const LessonEntry &lesson : lessons) {
        record.scores.insert(lesson.lessonName, lesson.result.net);
        record.details.insert(lesson.lessonName, NetLessonResult{lesson.result.correct, lesson.result.wrong,
                                                                 lesson.result.blank, lesson.result.net});
    }
    record.note = note.trimmed();
    return record;
}

QStringList NetEntryService::lessonNamesForRecord(const NetRecord &record)
{
    QStringList names;
    const auto add = [&names](const QString &name) {
        if (!names.contains(name))
            names.append(name);
    };
    for (const ExamLessonConfig &lesson : ExamConfigService::getLessonsForExamAndField(record.examType, record.field))
        add(lesson.name);
    for (const auto &[name, value] : record.scores)
        add(name);
    for (const auto &[name, value] : record.details)
        add(name);
    return names;
}

QString NetEntryService::deleteQuestion(const NetRecord &record)
{
    return record.examDisplayName() + u" · "_s + formatDate(record.date) + u" net kaydı kalıcı olarak silinsin mi?"_s;
}

QList<NetRecord> NetEntryService::withoutRecord(const QList<NetRecord> &records, const QString &id)
{
    QList<NetRecord> kept;
    for (const NetRecord &record : records)
        if (record.id != id)
            kept.append(record);
    return kept;
}
