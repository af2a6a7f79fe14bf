/*
 * Checks the weekly plan model: reading and writing its JSON, copying with changes, the direct
 * text writer, block ids and lesson names, and the minutes summed for a day and for a lesson.
 * Small builders make blocks and plans with fixed times, id and creation date, so expected texts
 * can be spelled out in full. Where a plan falls back to the current time, a fixed reading clock
 * is passed in, and tests compare against that same clock. Tables of inputs come from the _data
 * functions, and each row runs the matching slot once.
 */
#include "models/record_json.h"
#include "models/weekly_study_plan.h"
#include "support/record_test_support.h"

#include <QTest>

#include <limits>

using record_testing::readingClock;
using testing_support::at;
using testing_support::json;
using namespace Qt::StringLiterals;

namespace {

// The shared read-and-write helper for this type, named once so that the reading, idempotence and
// order checks all use the same conversion.
constexpr auto readWrite = record_testing::readWrite<WeeklyStudyPlan>;

// Start, end and study type are fixed whatever the minutes are, so a block's duration is not
// derived from its clock times here. The ids expected in blockIdAndLesson_data begin with
// 09:00-10:00 and contain this study type, so changing these values breaks those rows.
StudyPlanBlock block(const QString &title, int minutes, bool isBreak = false)
{
    StudyPlanBlock out;
    out.startTime = u"09:00"_s;
    out.endTime = u"10:00"_s;
    out.title = title;
    out.studyType = u"Soru çözümü"_s;
    out.durationMinutes = minutes;
    out.isBreak = isBreak;
    return out;
}

// Giving both id and creation time keeps the current time out of the plan, so plans built from the
// same days do not differ between calls.
WeeklyStudyPlan planOf(QList<DailyStudyPlan> days)
{
    WeeklyStudyPlan::Extras extras;
    extras.id = u"1"_s;
    extras.createdAt = at(2026, 3, 2);
    return WeeklyStudyPlan(UserStudyProfile(), std::move(days), QString(), true, extras);
}

} // namespace

class WeeklyStudyPlanTest : public QObject {
    Q_OBJECT

private slots:
    void readsEachKeyByItsRule_data()
    {
        record_testing::addReadingColumns();
        const QString p = uR"("profile":{})"_s;
        // Wraps each body in an object that already has an empty profile, since a plan without one
        // is refused. The comma is added only for a non-empty body, because {"profile":{},} would
        // not be valid JSON.
        auto row = [&](const char *name, const QString &body, const char *path, const QString &written) {
            QTest::newRow(name) << (u"{"_s + p + (body.isEmpty() ? QString() : u","_s + body) + u"}"_s)
                                << QString::fromUtf8(path) << written;
        };
        row("why text falls back to the older key", uR"("whyThisProgram":"eski")"_s, "whyText",
            uR"("eski")"_s);
        // The writer puts the same text under both keys. The row looks at the older key and
        // expects "yeni", so the old input value must not survive there.
        row("why text wins over the older key", uR"("whyText":"yeni","whyThisProgram":"eski")"_s,
            "whyThisProgram", uR"("yeni")"_s);
        row("why text missing everywhere is empty", QString(), "whyText", uR"("")"_s);
        row("missing general exam flag reads as true", QString(), "generalExamMayExceedDailyLimit",
            u"true"_s);
        row("missing coach edited flag reads as false", QString(), "coachEdited", u"false"_s);
        // The angle-bracket texts stand for values taken from the reading clock: its milliseconds
        // for an id, its time for a creation date.
        row("missing id takes the clock's milliseconds", QString(), "id", uR"("<now-ms>")"_s);
        row("null id takes the clock's milliseconds", uR"("id":null)"_s, "id", uR"("<now-ms>")"_s);
        row("missing creation time is now", QString(), "createdAt", uR"("<now>")"_s);
        // Text that is no date falls back to now, but a number under createdAt is refused, as the
        // table of refused values shows.
        row("unparseable creation time is now", uR"("createdAt":"dün")"_s, "createdAt", uR"("<now>")"_s);
        row("creation time with +00:00 is held as utc", uR"("createdAt":"2026-03-01T08:00:00+00:00")"_s,
            "createdAt", uR"("2026-03-01T08:00:00.000Z")"_s);
        row("quality score as text with a decimal comma", uR"("qualityScore":"87,5")"_s, "qualityScore",
            u"87.5"_s);
        row("quality score as a list reads as zero", uR"("qualityScore":[1])"_s, "qualityScore", u"0.0"_s);
        row("whole quality score is written as a real", uR"("qualityScore":3)"_s, "qualityScore", u"3.0"_s);
        // Unlike the creation time, an unreadable edit time becomes none. Falling back to now
        // would claim an edit that never took place.
        row("coach edit time that is no date reads as none", uR"("coachEditedAt":"yarın")"_s, "coachEditedAt",
            u"null"_s);
        row("coach edit time as a number is no date", uR"("coachEditedAt":5)"_s, "coachEditedAt", u"null"_s);
        row("missing days read as none", QString(), "days", u"[]"_s);
        row("missing day name is empty", uR"("days":[{}])"_s, "days/0/dayName", uR"("")"_s);
        row("question target from the oldest key", uR"("days":[{"blocks":[{"targetQuestions":20}]}])"_s,
            "days/0/blocks/0/questionTarget", u"20"_s);
        row("question target from the middle key", uR"("days":[{"blocks":[{"questionCount":"15"}]}])"_s,
            "days/0/blocks/0/questionTarget", u"15"_s);
        // Zero is a present value, so the search ends at questionTarget and the 20 under the older
        // key is ignored. Targets that are not positive count as none, and the writer then leaves
        // the key out instead of writing null.
        row("question target of zero is none and hides older keys",
            uR"("days":[{"blocks":[{"questionTarget":0,"targetQuestions":20}]}])"_s,
            "days/0/blocks/0/questionTarget", u"<missing>"_s);
        row("negative question target is none", uR"("days":[{"blocks":[{"questionTarget":-5}]}])"_s,
            "days/0/blocks/0/questionTarget", u"<missing>"_s);
        // 12.7 becomes 12, not 13. Question targets also accept text such as "15", whereas
        // durations must be whole JSON numbers.
        row("real question target is cut toward zero", uR"("days":[{"blocks":[{"questionTarget":12.7}]}])"_s,
            "days/0/blocks/0/questionTarget", u"12"_s);
        row("null question target falls through to the older key",
            uR"("days":[{"blocks":[{"questionTarget":null,"questionCount":8}]}])"_s,
            "days/0/blocks/0/questionTarget", u"8"_s);
        // The id is five parts joined by hyphens: start, end, title, study type and topic. With
        // all five empty only the four hyphens remain. No questionTarget key appears, because
        // there is no target.
        row("block without keys", uR"("days":[{"blocks":[{}]}])"_s, "days/0/blocks/0",
            uR"({"id":"----","startTime":"","endTime":"","title":"","studyType":"","topicName":"","durationMinutes":0,"isBreak":false})"_s);
        // The row helper has already written an empty profile, so this body repeats the key. The
        // expected "Sözel" depends on the later of the two being kept. It is read from the plan's
        // top level, where the profile's field is written a second time.
        row("plan echoes the profile's exam and field",
            uR"("profile":{"examType":"AYT","selectedField":"Sözel"})"_s, "selectedField", uR"("Sözel")"_s);
    }
    void readsEachKeyByItsRule() { record_testing::checkReading(readWrite); }

    // Each row has one value that must make the whole plan fail to read. The rows that go beyond
    // the profile carry an empty profile, so the refusal cannot come from a missing one.
    void refusesValuesOfTheWrongType_data()
    {
        record_testing::addInputColumn();
        QTest::newRow("no profile") << uR"({"id":"1"})"_s;
        QTest::newRow("null profile") << uR"({"profile":null})"_s;
        QTest::newRow("profile as a list") << uR"({"profile":[]})"_s;
        QTest::newRow("profile with a numeric exam type") << uR"({"profile":{"examType":3}})"_s;
        QTest::newRow("numeric id") << uR"({"profile":{},"id":5})"_s;
        QTest::newRow("coach edited as text") << uR"({"profile":{},"coachEdited":"true"})"_s;
        QTest::newRow("general exam flag as a number")
            << uR"({"profile":{},"generalExamMayExceedDailyLimit":1})"_s;
        QTest::newRow("why text as a number") << uR"({"profile":{},"whyText":1})"_s;
        QTest::newRow("older why text as a list") << uR"({"profile":{},"whyThisProgram":[]})"_s;
        QTest::newRow("creation time as a number") << uR"({"profile":{},"createdAt":1})"_s;
        QTest::newRow("days as an object") << uR"({"profile":{},"days":{}})"_s;
        QTest::newRow("a day that is no object") << uR"({"profile":{},"days":["Pazartesi"]})"_s;
        QTest::newRow("blocks as text") << uR"({"profile":{},"days":[{"blocks":"x"}]})"_s;
        QTest::newRow("a block that is no object") << uR"({"profile":{},"days":[{"blocks":[3]}]})"_s;
        // Even 45.0 is refused, although it equals a whole number: a duration has to be stored as
        // a JSON integer.
        QTest::newRow("duration as a real")
            << uR"({"profile":{},"days":[{"blocks":[{"durationMinutes":45.0}]}]})"_s;
        QTest::newRow("duration as text")
            << uR"({"profile":{},"days":[{"blocks":[{"durationMinutes":"45"}]}]})"_s;
        // 99999999999 is a whole number but larger than a 32-bit int can hold (2147483647), so it
        // must be refused rather than cut down to some other duration.
        QTest::newRow("duration beyond any clock")
            << uR"({"profile":{},"days":[{"blocks":[{"durationMinutes":99999999999}]}]})"_s;
        QTest::newRow("title as a number") << uR"({"profile":{},"days":[{"blocks":[{"title":12}]}]})"_s;
        QTest::newRow("break flag as text")
            << uR"({"profile":{},"days":[{"blocks":[{"isBreak":"false"}]}]})"_s;
        QTest::newRow("day name as a flag") << uR"({"profile":{},"days":[{"dayName":true}]})"_s;
    }
    void refusesValuesOfTheWrongType()
    {
        // The clock is passed because fromJson takes it for missing ids and dates. These rows
        // expect a failure, so its time does not matter to the result.
        record_testing::checkRefused(
            [](const Json &j) { return WeeklyStudyPlan::fromJson(j, readingClock()); });
    }

    // The rows are whole plans rather than single keys, so an interplay between fields that
    // changes the text on a second round would show up here.
    void roundTripIsIdempotent_data()
    {
        record_testing::addInputColumn();
        QTest::newRow("rich plan in our own form")
            << uR"({"id":"1741000000000","profile":{"examType":"TYT + AYT","selectedField":"Sayısal","targetNet":95.5,
                "tytTargetNet":70.0,"aytTargetNet":null,"currentNets":{"TYT Türkçe":25.25,"AYT Matematik":10.0},
                "dailyStudyHours":4.5,"availableTimes":["Sabah","Akşam"],"studyStyle":"Orta bloklar",
                "lessonTopicsCompleted":{"TYT Türkçe":false,"AYT Fizik":true}},
                "days":[{"dayName":"Pazartesi","blocks":[
                  {"startTime":"19:00","endTime":"19:45","title":"TYT Türkçe - Paragraf","studyType":"Paragraf çözümü",
                   "topicName":"Ana Fikir","durationMinutes":45,"questionTarget":30,"isBreak":false},
                  {"startTime":"19:45","endTime":"20:00","title":"Mola","studyType":"Mola","topicName":"",
                   "durationMinutes":15,"isBreak":true}]},
                  {"dayName":"Pazar","blocks":[{"startTime":"10:00","endTime":"12:45","title":"Genel deneme",
                   "studyType":"Genel deneme","topicName":"","durationMinutes":165,"isBreak":false}]}],
                "whyText":"Neden bu program","createdAt":"2026-03-01T09:30:00.123456","generalExamMayExceedDailyLimit":false,
                "qualityScore":88.25,"coachEdited":true,"coachEditedAt":"2026-03-02T08:00:00.000Z"})"_s;
        // Brings older keys, numbers as text, whole reals and two date offsets together in one
        // input. Its weeklyMinutesByLesson names a lesson that no block has.
        QTest::newRow("backend form with whole reals and +00:00 dates")
            << uR"({"profile":{"examType":"LGS","targetNet":80,"dailyStudyHours":3,"currentNets":{"Türkçe":18},
                "subjectNets":{"x":1}},"days":[{"dayName":"Salı","blocks":[{"title":"Matematik - Konu anlatımı",
                "durationMinutes":40,"targetQuestions":"25"}]}],"whyThisProgram":"eski","createdAt":"2026-03-01T09:30:00+00:00",
                "qualityScore":"71","coachEditedAt":"2026-03-02 11:00:00+03:00","weeklyMinutesByLesson":{"Yok":999}})"_s;
        QTest::newRow("bare plan with every default") << uR"({"profile":{}})"_s;
    }
    void roundTripIsIdempotent() { record_testing::checkIdempotent(readWrite); }

    void writesKeysInTheFixedOrder()
    {
        QStringList keys;
        // The input has its keys in another order and leaves most of them out. The order of the
        // output must therefore come from the writer, and unset values such as coachEditedAt still
        // get their key.
        const Json out = readWrite(json(R"({"coachEdited":true,"profile":{},"id":"7"})"));
        for (auto it = out.begin(); it != out.end(); ++it)
            keys.append(QString::fromStdString(it.key()));
        QCOMPARE(keys, (QStringList{u"id"_s, u"examType"_s, u"selectedField"_s, u"profile"_s, u"days"_s,
                                    u"whyText"_s, u"whyThisProgram"_s, u"createdAt"_s,
                                    u"generalExamMayExceedDailyLimit"_s, u"qualityScore"_s, u"coachEdited"_s,
                                    u"coachEditedAt"_s, u"weeklyMinutesByLesson"_s}));
    }

    // JSON has no form for NaN or infinity, so they have to be replaced on the way out. The
    // quality score is already 0.0 in the constructed plan, while the profile's numbers are
    // checked in the written tree.
    void nonFiniteNumbersAreNeverWritten()
    {
        WeeklyStudyPlan::Extras extras;
        extras.qualityScore = std::numeric_limits<double>::quiet_NaN();
        UserStudyProfile profile;
        profile.targetNet = std::numeric_limits<double>::infinity();
        profile.currentNets.insert(u"Türkçe"_s, -std::numeric_limits<double>::infinity());
        const WeeklyStudyPlan plan(profile, {}, QString(), true, extras, readingClock());
        QCOMPARE(plan.qualityScore, 0.0);
        const Json out = plan.toJson();
        QCOMPARE(record_testing::writtenAt(out, u"profile/targetNet"_s), u"0.0"_s);
        QCOMPARE(record_testing::writtenAt(out, u"profile/currentNets/Türkçe"_s), u"0.0"_s);
        // Reading the cleaned tree and writing it again must give the same text, so the
        // replacement zeros are ordinary values to the parser.
        const auto rounds = record_testing::twoRounds(out, readWrite);
        QCOMPARE(rounds.first, testing_support::dump(out));
    }

    // With empty extras, id and creation time both come from the clock. The separate
    // readingClock() calls must give the same instant for these comparisons to hold.
    void constructorTakesTheClockOnce()
    {
        const WeeklyStudyPlan plan(UserStudyProfile(), {}, u"x"_s, false, {}, readingClock());
        QCOMPARE(plan.id, jsonio::millisId(readingClock().now()));
        QCOMPARE(plan.createdAt, readingClock().now());
        QCOMPARE(plan.qualityScore, 0.0);
        QVERIFY(!plan.coachEdited);
        QVERIFY(!plan.coachEditedAt);
    }

    void copyWithReplacesOnlyWhatItIsGiven()
    {
        WeeklyStudyPlan::Extras extras;
        extras.qualityScore = 64;
        extras.coachEditedAt = at(2026, 3, 1);
        const WeeklyStudyPlan plan(UserStudyProfile(), {DailyStudyPlan{u"Pazartesi"_s, {}}}, u"neden"_s,
                                   false, extras, readingClock());
        // With no changes set, everything is kept, including the id and time that the constructor
        // took from the clock.
        QCOMPARE(plan.copyWith({}), plan);

        WeeklyStudyPlan::Changes changes;
        // An empty list that is set differs from a list that is not set: the first removes the
        // plan's one day, the second would keep it.
        changes.days = QList<DailyStudyPlan>{};
        changes.coachEdited = true;
        changes.coachEditedAt = at(2026, 3, 5);
        const WeeklyStudyPlan edited = plan.copyWith(changes);
        QVERIFY(edited.days.isEmpty());
        QVERIFY(edited.coachEdited);
        QCOMPARE(edited.coachEditedAt, std::optional(at(2026, 3, 5)));
        // These fields are not in the changes, so they must come from the original plan. A new id
        // or creation time here would turn an edit into a different plan.
        QCOMPARE(edited.id, plan.id);
        QCOMPARE(edited.createdAt, plan.createdAt);
        QCOMPARE(edited.whyText, plan.whyText);
        QCOMPARE(edited.qualityScore, 64.0);
        QCOMPARE(edited.generalExamMayExceedDailyLimit, false);
    }

    // The plan writer's text is dump() of the plan's JSON tree, byte for byte, whatever the texts
    // hold: each text stands in every place a plan writes one, shared by many blocks (as the
    // generator shares its titles) and once more as a copy of its own.
    void textWriterGivesTheTreesText_data()
    {
        QTest::addColumn<QString>("text");
        // These letters are replaced in the block id but stay as they are in the title, so one
        // text has to be written in two forms.
        QTest::newRow("Turkish letters that the id folds") << u"Türkçe Dil Bilgisi ığüşöç İĞÜŞÖÇ"_s;
        QTest::newRow("a long ASCII run") << u"Mathematics and Science Review Session Number Twelve"_s;
        QTest::newRow("quotes, backslashes and controls") << u"Mat\"e\\ma\ttik\nsatır\u0001 \u001f \u007f"_s;
        QTest::newRow("a surrogate pair") << u"Müzik 🎵 ve Ritim Çalışması"_s;
        // Half a surrogate pair has no valid UTF-8 form, so both ways of writing must replace or
        // escape it in the same manner.
        QTest::newRow("a lone surrogate") << (u"Yarım "_s + QChar(0xd800) + u" karakter uzun"_s);
        QTest::newRow("short texts") << u"A"_s;
        QTest::newRow("an empty text") << QString();
    }
    void textWriterGivesTheTreesText()
    {
        QFETCH(QString, text);
        // With the separator between two copies, the lesson taken from the title is the text
        // itself. It therefore also becomes a key of the weekly minutes.
        const QString title = text + u" - "_s + text;
        UserStudyProfile profile;
        profile.examType = text;
        profile.selectedField = text;
        // An optional target can be set and still not be finite, and both writers have to give the
        // same text for it.
        profile.tytTargetNet = std::numeric_limits<double>::quiet_NaN();
        // In double arithmetic this sum is 0.30000000000000004, which needs 17 significant digits.
        // A writer that prints fewer would differ from the tree.
        profile.aytTargetNet = 0.1 + 0.2;
        profile.currentNets.insert(text, 12.25);
        profile.currentNets.insert(u"Fizik"_s, -3.0);
        profile.availableTimes = {text, u"Akşam"_s};
        profile.studyStyle = text;
        profile.lessonTopicsCompleted.insert(text, true);
        QList<StudyPlanBlock> blocks;
        // The blocks hold the same title and study type strings, with breaks between them that
        // have other texts. A writer that reuses its last result must notice the switch each time.
        // Durations run from 50 to 53 and targets from 0 to 3, so the zero target is covered too.
        for (int i = 0; i < 4; ++i) {
            StudyPlanBlock b = block(title, 50 + i);
            b.studyType = text;
            b.topicName = text;
            b.questionTarget = i;
            blocks.append(b);
            blocks.append(block(u"Mola"_s, 10, true));
        }
        // Plain titles and study types before a topic that holds the text.
        const QString plainTitle = u"Matematik - Konu anlatımı ve soru çözümü"_s;
        const QString plainType = u"Konu anlatımı uzun blok"_s;
        // Title and type repeat in all three blocks, but only the first topic holds the text. The
        // other two are empty, so the ids differ in their last part alone.
        for (int i = 0; i < 3; ++i) {
            StudyPlanBlock b = block(plainTitle, 45);
            b.studyType = plainType;
            b.topicName = i == 0 ? text : QString();
            blocks.append(b);
        }
        // Building a QString from a pointer and a size copies the characters, so this title equals
        // the shared one but has its own buffer. Output must not depend on whether two equal texts
        // share memory.
        StudyPlanBlock copied = block(QString(title.constData(), title.size()), 40);
        copied.studyType = QString(text.constData(), text.size());
        blocks.append(copied);
        WeeklyStudyPlan::Extras extras;
        extras.id = text;
        extras.createdAt = at(2026, 3, 2, 9, 30);
        extras.qualityScore = 71.123456789;
        extras.coachEdited = true;
        extras.coachEditedAt = at(2026, 3, 3);
        // The same block list goes into two days, so each text also repeats across days, not only
        // within one.
        const WeeklyStudyPlan plan(profile, {DailyStudyPlan{text, blocks}, DailyStudyPlan{u"Salı"_s, blocks}},
                                   text, false, extras);
        QCOMPARE(plan.toJsonText(), jsonio::dump(plan.toJson()));
    }

    void blockIdAndLesson_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("topic");
        QTest::addColumn<bool>("isBreak");
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("lesson");
        // Letters are folded in the title only: "Türkçe" becomes "Turkce". The topic keeps its
        // letters and only has its spaces turned into underscores, and the study type keeps even
        // its space.
        QTest::newRow("study block folds Turkish letters of the title only")
            << u"Türkçe - Paragraf"_s << u"Ana Fikir"_s << false
            << u"09:00-10:00-Turkce_-_Paragraf-Soru çözümü-Ana_Fikir"_s << u"Türkçe"_s;
        QTest::newRow("capital letters fold to capitals")
            << u"Çalışma Özeti"_s << QString() << false << u"09:00-10:00-Calisma_Ozeti-Soru çözümü-"_s
            << QString();
        // Twelve letters map one to one, each keeping its case. The topic "ş ı" becomes "ş_ı",
        // which shows again that folding stops at the title.
        QTest::newRow("every folded letter") << u"ıİğĞüÜşŞöÖçÇ"_s << u"ş ı"_s << false
                                             << u"09:00-10:00-iIgGuUsSoOcC-Soru çözümü-ş_ı"_s << QString();
        // The id is built from the untrimmed title, so every space becomes an underscore,
        // including the two at the front. The lesson is the part before the first " - ", trimmed.
        QTest::newRow("lesson is trimmed and taken before the first separator")
            << u"  AYT Fizik  - Soru - Tekrar"_s << QString() << false
            << u"09:00-10:00-__AYT_Fizik__-_Soru_-_Tekrar-Soru çözümü-"_s << u"AYT Fizik"_s;
        QTest::newRow("a hyphen without spaces is no separator")
            << u"Tarih-1"_s << QString() << false << u"09:00-10:00-Tarih-1-Soru çözümü-"_s << QString();
        // The title has a separator and would give "Türkçe", but the break flag is what decides.
        // The id is built as for any other block.
        QTest::newRow("a break has no lesson") << u"Türkçe - Mola"_s << QString() << true
                                               << u"09:00-10:00-Turkce_-_Mola-Soru çözümü-"_s << QString();
    }
    void blockIdAndLesson()
    {
        QFETCH(QString, title);
        QFETCH(QString, topic);
        QFETCH(bool, isBreak);
        QFETCH(QString, id);
        QFETCH(QString, lesson);
        StudyPlanBlock b = block(title, 30, isBreak);
        b.topicName = topic;
        QCOMPARE(b.id(), id);
        QCOMPARE(b.lessonName(), lesson);
    }

    void dayMinutes()
    {
        const DailyStudyPlan day{u"Pazartesi"_s,
                                 {block(u"A - x"_s, 40), block(u"Mola"_s, 15, true), block(u"B - y"_s, 25)}};
        // Study time leaves out the 15-minute break: 40 + 25 = 65. The total includes it: 80.
        QCOMPARE(day.studyMinutes(), 65);
        QCOMPARE(day.totalMinutes(), 80);
    }

    void weeklyMinutesByLesson_data()
    {
        QTest::addColumn<QList<int>>("minutes");
        QTest::addColumn<int>("expected");
        // Seven is nearer to 0 than to 15, so plain rounding would make the lesson vanish. A sum
        // above zero gives at least a quarter hour.
        QTest::newRow("seven minutes become a quarter hour") << QList<int>{7} << 15;
        QTest::newRow("eight minutes round to a quarter hour") << QList<int>{8} << 15;
        // Above that minimum the sum goes to the nearest quarter: 22 / 15 is about 1.47 and gives
        // 15, while 23 / 15 is about 1.53 and gives 30.
        QTest::newRow("twenty-two minutes round down") << QList<int>{22} << 15;
        QTest::newRow("twenty-three minutes round up") << QList<int>{23} << 30;
        QTest::newRow("zero-length blocks stay zero") << QList<int>{0, 0} << 0;
        // Rounding comes after adding: 40 + 40 + 10 = 90. Rounding each block first would give 45
        // + 45 + 15 = 105.
        QTest::newRow("minutes of a lesson add up over the week") << QList<int>{40, 40, 10} << 90;
    }
    void weeklyMinutesByLesson()
    {
        QFETCH(QList<int>, minutes);
        QFETCH(int, expected);
        QList<DailyStudyPlan> days;
        // Each number becomes a day of its own, so the sum has to run across days. The days share
        // one name, which must not merge or replace them.
        for (int m : minutes)
            days.append(DailyStudyPlan{u"Pazartesi"_s, {block(u"Türkçe - Soru"_s, m)}});
        const auto result = calculateWeeklyMinutesByLesson(planOf(days));
        // The lesson must be listed even when its minutes are zero, as in the row with two empty
        // blocks.
        QCOMPARE(result.keys(), QStringList{u"Türkçe"_s});
        QCOMPARE(result.value(u"Türkçe"_s), expected);
    }

    // The break, "Genel deneme" and "Serbest çalışma" give no lesson, so their minutes appear
    // nowhere in the result. Fizik and Kimya each add 45 + 45 over two days.
    void weeklyMinutesSkipBlocksWithoutLessonAndKeepFirstMetOrder()
    {
        const QList<DailyStudyPlan> days{
            DailyStudyPlan{
                u"Pazartesi"_s,
                {block(u"Fizik - Konu"_s, 45), block(u"Mola"_s, 15, true), block(u"Kimya - Soru"_s, 45)}},
            DailyStudyPlan{u"Salı"_s,
                           {block(u"Kimya - Tekrar"_s, 45), block(u"Fizik - Soru"_s, 45),
                            block(u"Biyoloji - Soru"_s, 120)}},
            DailyStudyPlan{u"Pazar"_s, {block(u"Genel deneme"_s, 165), block(u"Serbest çalışma"_s, 60)}}};
        const auto result = calculateWeeklyMinutesByLesson(planOf(days));
        // Biyoloji is met last but stands first with its 120 minutes. Fizik and Kimya tie at 90
        // and stand in the order in which Monday's blocks name them.
        QCOMPARE(result.keys(), (QStringList{u"Biyoloji"_s, u"Fizik"_s, u"Kimya"_s}));
        QCOMPARE(result.value(u"Fizik"_s), 90);
        QCOMPARE(result.value(u"Kimya"_s), 90);
        // The plan's own JSON carries the same totals in the same order, written as whole numbers
        // without ".0".
        QCOMPARE(record_testing::writtenAt(planOf(days).toJson(), u"weeklyMinutesByLesson"_s),
                 uR"({"Biyoloji":120,"Fizik":90,"Kimya":90})"_s);
    }
};

// The plan tests need no GUI application either.
QTEST_GUILESS_MAIN(WeeklyStudyPlanTest)
#include "weekly_study_plan_test.moc"
