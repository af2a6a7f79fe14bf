/*
 * Interprets the free texts of weekly plan blocks: it folds them for keyword tests, splits titles,
 * picks colours and sorts blocks into parts of the day. The type tests and the Turkish lesson
 * search go through normalize, and so does the colour choice, so a change to the folding affects
 * them together. The functions hold no state beyond a constant table.
 */
#include "programme/program_text_rules.h"

#include "printing/pdf_font_loader.h"
#include "printing/weekly_program_pdf_service.h"

#include <utility>

using namespace Qt::StringLiterals;

QString program_text::normalize(const QString &text)
{
    static const std::pair<QString, char16_t> misread[] = {
        {u"Ä±"_s, u'i'}, {u"ÄŸ"_s, u'g'}, {u"Ã¼"_s, u'u'}, {u"ÅŸ"_s, u's'}, {u"Ã¶"_s, u'o'}, {u"Ã§"_s, u'c'},
    };
    // The misread pairs are replaced before the fold because they are matched with their capital
    // first letter, which lower-casing would change. "Ã§Ã¶zÃ¼mÃ¼" becomes "cozumu".
    QString repaired = text;
    for (const auto &[pair, letter] : misread)
        repaired.replace(pair, QString(QChar(letter)));
    return foldPdfText(repaired);
}

program_text::TitleParts program_text::splitBlockTitle(const QString &title)
{
    const qsizetype at = title.indexOf(u" - "_s);
    // This covers both -1 for no separator and 0 for a title that starts with one. "Matematik -
    // Soru çözümü - Türev" splits into "Matematik" and "Soru çözümü - Türev".
    if (at <= 0)
        return {title, QString()};
    return {title.left(at).trimmed(), title.mid(at + 3).trimmed()};
}

QString program_text::displayTitle(const StudyPlanBlock &block)
{
    const QString title = block.title.trimmed();
    if (!title.isEmpty())
        return title;
    const QString type = block.studyType.trimmed();
    return type.isEmpty() ? u"Ders"_s : type;
}

bool program_text::typeAllowsQuestionTarget(const QString &type)
{
    const QString folded = normalize(type);
    return folded == u"soru cozumu"_s || folded == u"paragraf cozumu"_s;
}

bool program_text::isParagraphPracticeType(const QString &type) { return normalize(type) == u"paragraf cozumu"_s; }

bool program_text::typeUsesNoLesson(const QString &type)
{
    const QString folded = normalize(type);
    return folded == u"genel deneme"_s || folded == u"deneme analizi"_s;
}

std::optional<QString> program_text::findTurkishLesson(const QStringList &lessons)
{
    for (const QString &lesson : lessons)
        if (normalize(lesson).contains(u"turkce"_s))
            return lesson;
    return std::nullopt;
}

// ---- tones and sections -----------------------------------------------------------------------

Tone toneForText(const QString &text)
{
    // The printed programme colours its cards by the same table; one table serves both.
    const PrintTone tone = WeeklyProgramPdfService::toneFor(program_text::normalize(text));
    return {tone.background, tone.border, tone.text};
}

Tone toneFor(const StudyPlanBlock &block)
{
    // Breaks are settled before the keyword search, so their title cannot give them a lesson's
    // colour.
    if (block.isBreak)
        return {QColor(0xF8, 0xFA, 0xFC), QColor(0xE2, 0xE8, 0xF0), QColor(0x64, 0x74, 0x8B)};
    return toneForText(block.lessonName() + u' ' + block.title + u' ' + block.studyType);
}

QList<TimeSection> timeSections(const QList<StudyPlanBlock> &blocks, bool isEditing)
{
    QList<TimeSection> sections;
    // The three sections are created in the order of the period's numeric values, because the loop
    // below uses that value as an index.
    for (ProgramTimePeriod period : {ProgramTimePeriod::morning, ProgramTimePeriod::afternoon, ProgramTimePeriod::evening})
        sections.append({ProgramTimePeriodInfo::label(period), period, {}});
    for (const StudyPlanBlock &block : blocks) {
        const int minute = WeeklyPlanEditorService::parseClockMinutes(block.startTime);
        sections[int(ProgramTimePeriodInfo::forMinute(minute))].blocks.append(block);
    }
    // Empty sections may go only after the blocks are placed, since removing one earlier would
    // shift the indexes. While editing, they stay in the list.
    if (!isEditing)
        sections.removeIf([](const TimeSection &section) { return section.blocks.isEmpty(); });
    return sections;
}
