#pragma once

#include "base/clock.h"
#include "catalog/exam_lesson_config.h"
#include "models/net_record.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

// The figures of one lesson as the coach typed them, after clamping to its question count.
struct LessonNetResult {
    int correct = 0;
    int wrong = 0;
    int blank = 0;
    int questionCount = 0;
    double net = 0;

    bool operator==(const LessonNetResult &) const = default;
};

// What a pair of count fields should be rewritten to after an edit; none leaves a field alone.
struct NormalizedCounts {
    std::optional<int> correct;
    std::optional<int> wrong;

    bool operator==(const NormalizedCounts &) const = default;
};

// One lesson of an entry: its name and the figures drawn from its fields.
struct LessonEntry {
    QString lessonName;
    LessonNetResult result;
};

// The rules of the net entry form: question counts, the wrong divider, clamping of typed counts
// and the record a form saves. Pure functions; the form's texts are read locale-free.
class NetEntryService {
public:
    // The trimmed text as a decimal whole number; 0 when it does not read as one (also when empty or
    // too long for 64 bits).
    static std::int64_t readCount(const QString &text);
    // The lesson's maximum net rounded to the nearest whole number.
    static int maxQuestionCount(const ExamLessonConfig &lesson);
    // 3 for "LGS", 4 for every other exam.
    static int wrongDividerFor(const QString &examType);
    // "<divider> yanlış 1 doğruyu götürür".
    static QString wrongRuleText(const QString &examType);

    // Both counts clamped to 0..Q, the wrong count cut so that both fit; blanks the rest; the net
    // correct − wrong / divider, unrounded.
    static LessonNetResult resultForLesson(const QString &correctText, const QString &wrongText, int questionCount,
                                           int divider);
    // Brings a pair into range after an edit: a count above Q becomes Q; when both together exceed Q
    // the edited one is cut (the wrong one when `correctEdited` is false). Every non-empty field is
    // written back in plain decimal form; with `fillEmpty` empty fields are written too (as 0).
    static NormalizedCounts normalizeCounts(const QString &correctText, const QString &wrongText, int questionCount,
                                            bool correctEdited, bool fillEmpty = false);

    // The dated record of a form: id from the clock's microseconds, nets and details by lesson in
    // the given order, the note trimmed; the field only for "AYT".
    static NetRecord buildRecord(const QString &examType, const std::optional<QString> &field, const DateTime &date,
                                 const QList<LessonEntry> &lessons, const QString &note,
                                 const Clock &clock = Clock::system());

    // The lesson rows of a saved record: its exam's catalogue lessons, then the names of its nets,
    // then those of its details, each name once at its first place.
    static QStringList lessonNamesForRecord(const NetRecord &record);
    // "Vazgeç"/"Sil" question text: "<exam> · <dd.MM.yyyy> net kaydı kalıcı olarak silinsin mi?".
    static QString deleteQuestion(const NetRecord &record);
    // The record list without every record of that id, the others in their order.
    static QList<NetRecord> withoutRecord(const QList<NetRecord> &records, const QString &id);
};
