#include "store/uuid_rules.h"

#include <QRegularExpression>
#include <QSet>
#include <QTest>

using namespace Qt::StringLiterals;

class UuidRulesTest : public QObject {
    Q_OBJECT

private slots:
    void recognition_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("isUuid");
        QTest::newRow("a lower-case version-4 UUID is one") << u"3f2b8c1e-9d4a-4e6b-8c2d-1a2b3c4d5e6f"_s << true;
        QTest::newRow("capitals with a capital variant A are one") << u"3F2B8C1E-9D4A-4E6B-AC2D-1A2B3C4D5E6F"_s << true;
        QTest::newRow("version 1 is one") << u"3f2b8c1e-9d4a-1e6b-9c2d-1a2b3c4d5e6f"_s << true;
        QTest::newRow("version 5 is one") << u"3f2b8c1e-9d4a-5e6b-bc2d-1a2b3c4d5e6f"_s << true;
        QTest::newRow("version 0 is none") << u"3f2b8c1e-9d4a-0e6b-8c2d-1a2b3c4d5e6f"_s << false;
        QTest::newRow("version 6 is none") << u"3f2b8c1e-9d4a-6e6b-8c2d-1a2b3c4d5e6f"_s << false;
        QTest::newRow("variant 7 is none") << u"3f2b8c1e-9d4a-4e6b-7c2d-1a2b3c4d5e6f"_s << false;
        QTest::newRow("variant c is none") << u"3f2b8c1e-9d4a-4e6b-cc2d-1a2b3c4d5e6f"_s << false;
        QTest::newRow("a device-made id is none") << u"1765432109876543"_s << false;
        QTest::newRow("the empty text is none") << QString() << false;
        QTest::newRow("a non-hex digit is none") << u"3f2b8c1e-9d4a-4e6b-8c2d-1a2b3c4d5e6g"_s << false;
        QTest::newRow("a missing dash is none") << u"3f2b8c1e09d4a-4e6b-8c2d-1a2b3c4d5e6f"_s << false;
        QTest::newRow("surrounding space is none") << u" 3f2b8c1e-9d4a-4e6b-8c2d-1a2b3c4d5e6f"_s << false;
        QTest::newRow("braces are none") << u"{3f2b8c1e-9d4a-4e6b-8c2d-1a2b3c4d5e6}"_s << false;
    }
    void recognition()
    {
        QFETCH(QString, text);
        QFETCH(bool, isUuid);
        QCOMPARE(uuids::isUuid(text), isUuid);
    }

    void madeUuidsAreLowerCaseVersionFourOfTheVariant()
    {
        static const QRegularExpression shape(u"^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$"_s);
        QSet<QString> seen;
        QSet<QChar> variants;
        for (int i = 0; i < 2000; ++i) {
            const QString made = uuids::newUuid();
            QVERIFY2(shape.match(made).hasMatch(), qPrintable(made));
            QVERIFY(uuids::isUuid(made));
            variants.insert(made[19]);
            seen.insert(made);
        }
        QCOMPARE(seen.size(), 2000);
        QCOMPARE(variants.size(), 4);
    }

    void bytesOfAllOnesStillGiveTheVersionAndVariant()
    {
        class AllOnes final : public RandomSource {
        public:
            std::uint32_t bounded(std::uint32_t bound) override { return bound - 1; }
            void fill(std::uint8_t *bytes, std::size_t count) override { std::fill(bytes, bytes + count, 0xff); }
        } ones;
        QCOMPARE(uuids::newUuid(ones), u"ffffffff-ffff-4fff-bfff-ffffffffffff"_s);
    }

    void memoKeepsUuidsAndGivesEachKeyOne()
    {
        SeededRandom random(7);
        UuidMemo memo(random);
        const QString uuid = u"3F2B8C1E-9D4A-4E6B-AC2D-1A2B3C4D5E6F"_s;
        QCOMPARE(memo.uuidFor(u"student:x"_s, uuid), uuid);
        QCOMPARE(memo.size(), 0);

        const QString first = memo.uuidFor(u"student:17"_s, u"17"_s);
        QVERIFY(uuids::isUuid(first));
        QCOMPARE(memo.uuidFor(u"student:17"_s, u"17"_s), first);
        QVERIFY(memo.uuidFor(u"appointment:17"_s, u"17"_s) != first);
        QCOMPARE(memo.size(), 2);
    }

    void repeatedDeviceIdsGetKeysOfTheirOwn()
    {
        DistinctIdKeys keys;
        const QString uuid = u"3f2b8c1e-9d4a-4e6b-8c2d-1a2b3c4d5e6f"_s;
        QCOMPARE(keys.keyFor(u"appointment:5"_s, u"5"_s), u"appointment:5"_s);
        const QString second = keys.keyFor(u"appointment:5"_s, u"5"_s);
        const QString third = keys.keyFor(u"appointment:5"_s, u"5"_s);
        QVERIFY(second != u"appointment:5"_s);
        QVERIFY(third != second);
        // An id that looks like a repeat key of another never meets it.
        QVERIFY(keys.keyFor(u"appointment:5#2"_s, u"5#2"_s) != second);
        QCOMPARE(keys.keyFor(u"appointment:"_s, QString()), u"appointment:"_s);
        QVERIFY(keys.keyFor(u"appointment:"_s, QString()) != u"appointment:"_s);
        // A UUID keeps its key, repeated or not: it is written as it is.
        QCOMPARE(keys.keyFor(u"appointment:"_s + uuid, uuid), u"appointment:"_s + uuid);
        QCOMPARE(keys.keyFor(u"appointment:"_s + uuid, uuid), u"appointment:"_s + uuid);

        // A fresh collection starts over, so the same records get the same keys at every save.
        DistinctIdKeys again;
        QCOMPARE(again.keyFor(u"appointment:5"_s, u"5"_s), u"appointment:5"_s);
        QCOMPARE(again.keyFor(u"appointment:5"_s, u"5"_s), second);
    }
};

QTEST_GUILESS_MAIN(UuidRulesTest)
#include "uuid_rules_test.moc"
