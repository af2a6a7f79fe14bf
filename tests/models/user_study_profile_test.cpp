/*
 * Pins down how a study profile is read from JSON, written back and copied with changes.
 * Table-driven slots get their rows from the function of the same name ending in _data, and Qt
 * Test runs the slot once for each row. Reading rows name an input, the key to look at and the
 * JSON text expected there after one read and write, so a row covers parser and writer together.
 * Numbers are read leniently and fall back to zero, while texts of a wrong type are refused.
 */
#include "models/user_study_profile.h"
#include "support/record_test_support.h"

#include <QTest>

#include <limits>

using record_testing::readingClock;
using testing_support::json;
using namespace Qt::StringLiterals;

namespace {

// One trip through parser and writer. It is a plain function so that its address can be handed to
// the shared checks, which call it on their inputs.
Json readWrite(const Json &input)
{
    return UserStudyProfile::fromJson(input).toJson();
}

} // namespace

class UserStudyProfileTest : public QObject {
    Q_OBJECT

private slots:
    void readsEachKeyByItsRule_data()
    {
        record_testing::addReadingColumns();
        QTest::newRow("nets stored under the older lesson key")
            << uR"({"lessonNets":{"Türkçe":20}})"_s << u"currentNets"_s << uR"({"Türkçe":20.0})"_s;
        QTest::newRow("current nets win over the oldest key")
            << uR"({"currentNets":{"A":1},"subjectNets":{"B":2}})"_s << u"currentNets"_s << uR"({"A":1.0})"_s;
        // A null counts as absent, so the search moves on to subjectNets, where the text "2,5" is
        // read as 2.5.
        QTest::newRow("null current nets fall through to the older keys")
            << uR"({"currentNets":null,"subjectNets":{"B":"2,5"}})"_s << u"currentNets"_s
            << uR"({"B":2.5})"_s;
        // A list is present and not null, so the search stops at currentNets and gives an empty
        // map. The 2 under lessonNets is not used.
        QTest::newRow("current nets as a list are empty and hide older keys")
            << uR"({"currentNets":[1],"lessonNets":{"B":2}})"_s << u"currentNets"_s << u"{}"_s;
        QTest::newRow("nets keep the stored order") << uR"({"currentNets":{"Z":1,"A":2,"M":3}})"_s
                                                    << u"currentNets"_s << uR"({"Z":1.0,"A":2.0,"M":3.0})"_s;
        QTest::newRow("missing daily hours read as zero") << u"{}"_s << u"dailyStudyHours"_s << u"0.0"_s;
        QTest::newRow("daily hours with a decimal comma")
            << uR"({"dailyStudyHours":"2,5"})"_s << u"dailyStudyHours"_s << u"2.5"_s;
        QTest::newRow("daily hours as a flag read as zero")
            << uR"({"dailyStudyHours":true})"_s << u"dailyStudyHours"_s << u"0.0"_s;
        QTest::newRow("missing target net reads as zero") << u"{}"_s << u"targetNet"_s << u"0.0"_s;
        QTest::newRow("null part target is none")
            << uR"({"tytTargetNet":null})"_s << u"tytTargetNet"_s << u"null"_s;
        // The part targets tell "no target" from "target of zero": null stays null, but a text
        // that is no number becomes 0.0.
        QTest::newRow("unreadable part target is zero, not none")
            << uR"({"aytTargetNet":"çok"})"_s << u"aytTargetNet"_s << u"0.0"_s;
        QTest::newRow("available times keep every item as text")
            << uR"({"availableTimes":[1," ","Sabah"]})"_s << u"availableTimes"_s << uR"(["1"," ","Sabah"])"_s;
        QTest::newRow("available times as text read as none")
            << uR"({"availableTimes":"Akşam"})"_s << u"availableTimes"_s << u"[]"_s;
        // Only a JSON true counts as completed. The number 1 and the text "true" both give false,
        // yet their lessons stay in the map.
        QTest::newRow("a completion flag of 1 reads as false")
            << uR"({"lessonTopicsCompleted":{"Fizik":1,"Kimya":true,"Biyoloji":"true"}})"_s
            << u"lessonTopicsCompleted"_s << uR"({"Fizik":false,"Kimya":true,"Biyoloji":false})"_s;
        QTest::newRow("null exam type reads as TYT")
            << uR"({"examType":null})"_s << u"examType"_s << uR"("TYT")"_s;
        QTest::newRow("missing field is none") << u"{}"_s << u"selectedField"_s << u"null"_s;
        QTest::newRow("missing study style is the one in use")
            << u"{}"_s << u"studyStyle"_s << uR"("Orta bloklar")"_s;
        // 1e999 is beyond the range of a double, so it would become infinity. It is treated like
        // unreadable text and gives 0.0.
        QTest::newRow("non-finite text is unreadable")
            << uR"({"targetNet":"1e999"})"_s << u"targetNet"_s << u"0.0"_s;
    }
    void readsEachKeyByItsRule() { record_testing::checkReading(&readWrite); }

    // A missing or null exam type gets a default or none, but a value of another type must make
    // the whole read fail instead of being turned into text.
    void refusesTextsOfAnotherType_data()
    {
        record_testing::addInputColumn();
        QTest::newRow("numeric exam type") << uR"({"examType":3})"_s;
        QTest::newRow("field as a list") << uR"({"selectedField":["Sayısal"]})"_s;
        QTest::newRow("study style as a flag") << uR"({"studyStyle":false})"_s;
    }
    void refusesTextsOfAnotherType()
    {
        record_testing::checkRefused([](const Json &j) { return UserStudyProfile::fromJson(j); });
    }

    void writtenProfileReadsBackEqual()
    {
        UserStudyProfile profile;
        profile.examType = u"TYT + AYT"_s;
        profile.selectedField = u"Eşit Ağırlık"_s;
        profile.targetNet = 90.5;
        profile.tytTargetNet = 60;
        profile.currentNets = {{u"TYT Türkçe"_s, 22.75}, {u"AYT Matematik"_s, 8}, {u"AYT Edebiyat"_s, 0}};
        profile.dailyStudyHours = 4;
        profile.availableTimes = {u"Akşam"_s, u"Sabah"_s};
        profile.lessonTopicsCompleted = {{u"TYT Türkçe"_s, true}, {u"AYT Matematik"_s, false}};
        const UserStudyProfile back = UserStudyProfile::fromJson(profile.toJson());
        QCOMPARE(back, profile);
        // Comparing the key lists, which are ordered, makes a change in lesson order fail here on
        // its own.
        QCOMPARE(back.currentNets.keys(), profile.currentNets.keys());
        QCOMPARE(testing_support::dump(back.toJson()), testing_support::dump(profile.toJson()));
    }

    void backendFormStabilisesAfterOneRound()
    {
        // The input mixes decimal commas, whole numbers, a null list item, a null flag and an
        // unknown key. One round settles them: "7,25" becomes 7.25, the null time becomes "", the
        // null flag becomes false and extra is dropped. A second round must then change nothing.
        const auto rounds = record_testing::twoRounds(
            json(
                R"({"examType":"AYT","targetNet":80,"currentNets":{"Fizik":"7,25","Kimya":3},"dailyStudyHours":"3",
                    "availableTimes":["Sabah",null],"lessonTopicsCompleted":{"Fizik":null},"extra":1})"),
            &readWrite);
        QCOMPARE(rounds.second, rounds.first);
        QCOMPARE(
            rounds.first,
            uR"({"examType":"AYT","selectedField":null,"targetNet":80.0,"tytTargetNet":null,"aytTargetNet":null,)"
            uR"("currentNets":{"Fizik":7.25,"Kimya":3.0},"dailyStudyHours":3.0,"availableTimes":["Sabah",""],)"
            uR"("studyStyle":"Orta bloklar","lessonTopicsCompleted":{"Fizik":false}})"_s);
    }

    void copyWithKeepsWhatItIsNotGiven()
    {
        UserStudyProfile profile;
        profile.selectedField = u"Sayısal"_s;
        profile.tytTargetNet = 50;
        profile.currentNets = {{u"Fizik"_s, 5}};
        profile.targetNet = 70;
        UserStudyProfile::Changes changes;
        changes.dailyStudyHours = 2.5;
        changes.studyStyle = u"Orta bloklar"_s;
        changes.targetNet = std::numeric_limits<double>::quiet_NaN();
        const UserStudyProfile changed = profile.copyWith(changes);
        QCOMPARE(changed.dailyStudyHours, 2.5);
        QCOMPARE(changed.targetNet, 70.0); // a non-finite number never enters
        QCOMPARE(changed.selectedField, profile.selectedField);
        QCOMPARE(changed.tytTargetNet, profile.tytTargetNet);
        QCOMPARE(changed.currentNets, profile.currentNets);
        // Empty changes must give back an equal profile, so an unset member of Changes means
        // "keep", not "clear".
        QCOMPARE(profile.copyWith({}), profile);
    }
};

// Runs without a GUI application, as the profile needs no fonts or windows. The moc include after
// it is needed because the Q_OBJECT class is declared in a source file.
QTEST_GUILESS_MAIN(UserStudyProfileTest)
#include "user_study_profile_test.moc"
