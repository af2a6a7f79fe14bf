/*
 * Checks how the blocks of a weekly programme are turned into text and colour: the part of the day
 * they fall into, the tone of their lesson, and the reading of titles, types and lesson names. A
 * local helper flattens sections to lines such as "Akşam: 18:00", so one comparison covers labels,
 * order and membership. For the tones, a _data slot fills table rows, and the slot of the same
 * name fetches them by column name and builds a block from each.
 */
#include "programme/program_text_rules.h"
#include "support/weekly_program_test_support.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace weekly_testing;

// The "expected" column stores Tone values by their meta type, and QFETCH takes them out again.
Q_DECLARE_METATYPE(Tone)

namespace {

QStringList sectionSummary(const QList<TimeSection> &sections)
{
    QStringList out;
    for (const TimeSection &section : sections) {
        QStringList starts;
        for (const StudyPlanBlock &each : section.blocks)
            starts.append(each.startTime);
        out.append(section.label + u": "_s + starts.join(u' '));
    }
    return out;
}

// The three colours are passed on by position. Text that is no colour gives an invalid QColor,
// which equals no real colour.
Tone tone(const char *background, const char *border, const char *accent)
{
    return {QColor::fromString(QLatin1StringView(background)), QColor::fromString(QLatin1StringView(border)),
            QColor::fromString(QLatin1StringView(accent))};
}

} // namespace

class ProgramTextRulesTest : public QObject {
    Q_OBJECT

private slots:
    void blocksFallIntoSectionsByTheirStart()
    {
        const QList<StudyPlanBlock> blocks{block(u"11:59"_s, 20, u"A"_s, u"x"_s), block(u"12:00"_s, 20, u"B"_s, u"x"_s),
                                           block(u"18:00"_s, 20, u"C"_s, u"x"_s), block(u"09:00"_s, 20, u"D"_s, u"x"_s)};
        // Noon already belongs to the afternoon and 18:00 to the evening. 09:00 stays behind 11:59
        // because a section keeps the order of its input and does not sort.
        QCOMPARE(sectionSummary(timeSections(blocks, false)),
                 (QStringList{u"Sabah: 11:59 09:00"_s, u"Öğleden sonra: 12:00"_s, u"Akşam: 18:00"_s}));
        QCOMPARE(sectionSummary(timeSections({blocks.at(1)}, false)), QStringList{u"Öğleden sonra: 12:00"_s});
        // With true, empty sections stay in the list; with false, as above, they are left out.
        QCOMPARE(sectionSummary(timeSections({}, true)),
                 (QStringList{u"Sabah: "_s, u"Öğleden sonra: "_s, u"Akşam: "_s}));
    }

    void tonesFollowTheLessonFamily_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("type");
        QTest::addColumn<Tone>("expected");
        const Tone orange = tone("#FFF7ED", "#FED7AA", "#EA580C");
        const Tone blue = tone("#EFF6FF", "#BFDBFE", "#2563EB");
        const Tone pink = tone("#FDF2F8", "#FBCFE8", "#DB2777");
        const Tone violet = tone("#F5F3FF", "#DDD6FE", "#7C3AED");
        const Tone slate = tone("#F8FAFC", "#E2E8F0", "#475569");
        QTest::newRow("mathematics is blue") << u"Matematik - Konu anlatımı"_s << u"Konu anlatımı"_s << blue;
        // The title names mathematics too, so this row fixes that a trial wins over the lesson's
        // own blue.
        QTest::newRow("a trial of mathematics is orange") << u"Matematik - Deneme"_s << u"Branş denemesi"_s << orange;
        QTest::newRow("Turkish in its misread form is pink") << u"TÃ¼rkÃ§e - Soru"_s << u"Soru çözümü"_s << pink;
        QTest::newRow("\"din\" matches inside longer words") << u"Dinleme - Okuma"_s << u"Konu"_s << violet;
        QTest::newRow("anything else is slate") << u"Rehberlik"_s << u"Görüşme"_s << slate;
    }
    void tonesFollowTheLessonFamily()
    {
        QFETCH(QString, title);
        QFETCH(QString, type);
        QFETCH(Tone, expected);
        QCOMPARE(toneFor(block(u"09:00"_s, 50, title, type)), expected);
    }

    void breaksAreGrey()
    {
        // The title would make a lesson blue. Only the accent tells this grey from the slate tone.
        StudyPlanBlock pause = block(u"09:50"_s, 10, u"Matematik - Mola"_s, u"Mola"_s);
        pause.isBreak = true;
        QCOMPARE(toneFor(pause), tone("#F8FAFC", "#E2E8F0", "#64748B"));
    }

    void textRules()
    {
        QCOMPARE(program_text::normalize(u"TÃ¼rkÃ§e"_s), u"turkce"_s);
        QCOMPARE(program_text::normalize(u"Türkçe"_s), u"turkce"_s);
        QCOMPARE(program_text::normalize(u" İNKILAP Tarihi "_s), u" inkilap tarihi "_s);
        // The title is cut at its first " - ", so later ones stay in the detail.
        QCOMPARE(program_text::splitBlockTitle(u"Matematik - Konu - Türev"_s).detail, u"Konu - Türev"_s);
        // A separator with nothing before it does not split, so the heading is never left empty
        // here.
        QCOMPARE(program_text::splitBlockTitle(u" - Konu"_s).heading, u" - Konu"_s);
        QCOMPARE(program_text::splitBlockTitle(u"Genel Deneme"_s).detail, QString());
        QVERIFY(program_text::typeAllowsQuestionTarget(u"Paragraf Çözümü"_s));
        QVERIFY(!program_text::typeAllowsQuestionTarget(u"Konu anlatımı"_s));
        QVERIFY(program_text::typeUsesNoLesson(u"Deneme analizi"_s));
        QCOMPARE(program_text::findTurkishLesson({u"Matematik"_s, u"TYT Türkçe"_s}), u"TYT Türkçe"_s);
        QCOMPARE(program_text::findTurkishLesson({u"Matematik"_s}), std::nullopt);
    }
};

QTEST_GUILESS_MAIN(ProgramTextRulesTest)
#include "program_text_rules_test.moc"
