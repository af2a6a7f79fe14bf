#include "panel/student_list_service.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace StudentListService;

namespace {

CoachStudent student(const QString &id, const QString &name, const QString &examType = u"TYT"_s,
                     std::optional<QString> field = std::nullopt)
{
    CoachStudent s;
    s.id = id;
    s.name = name;
    s.examType = examType;
    s.selectedField = field;
    return s;
}

QStringList names(const QList<CoachStudent> &students)
{
    QStringList out;
    for (const CoachStudent &s : students)
        out.append(s.name);
    return out;
}

} // namespace

class StudentListServiceTest : public QObject {
    Q_OBJECT

private slots:
    void turkishOrder_data()
    {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::newRow("Cem sorts before Çağla") << u"Cem"_s << u"Çağla"_s;
        QTest::newRow("Çağla sorts before Deniz") << u"Çağla"_s << u"Deniz"_s;
        QTest::newRow("Işık sorts before İpek (ı before i)") << u"Işık"_s << u"İpek"_s;
        QTest::newRow("Oğuz sorts before Ömer") << u"Oğuz"_s << u"Ömer"_s;
        QTest::newRow("Sude sorts before Şule") << u"Sude"_s << u"Şule"_s;
        QTest::newRow("Şule sorts before Tuna") << u"Şule"_s << u"Tuna"_s;
        QTest::newRow("Zeynep sorts before Xavier (x is not in the alphabet)") << u"Zeynep"_s << u"Xavier"_s;
        QTest::newRow("Alican sorts before Ali Veli (a space ranks after every letter)") << u"Alican"_s << u"Ali Veli"_s;
        QTest::newRow("Ali sorts before Ali Veli (the shorter first)") << u"Ali"_s << u"Ali Veli"_s;
        QTest::newRow("case is ignored: ayşe before Burak") << u"ayşe"_s << u"Burak"_s;
        QTest::newRow("capital I is dotless: IRMAK before ilknur") << u"IRMAK"_s << u"ilknur"_s;
        QTest::newRow("Ürün before Volkan") << u"Ürün"_s << u"Volkan"_s;
    }

    void turkishOrder()
    {
        QFETCH(QString, first);
        QFETCH(QString, second);
        QVERIFY(compareTurkishText(first, second) < 0);
        QVERIFY(compareTurkishText(second, first) > 0);
    }

    void leadingSpacesAndCaseCompareEqual()
    {
        QCOMPARE(compareTurkishText(u"   Elif Kaya"_s, u"Elif Kaya"_s), 0);
        QCOMPARE(compareTurkishText(u"ŞULE"_s, u"şule"_s), 0);
        QCOMPARE(compareTurkishText(u"İPEK"_s, u"ipek"_s), 0);
    }

    void equalNamesAreOrderedByTheirIds()
    {
        const QList<CoachStudent> list{student(u"b"_s, u"Ece"_s), student(u"a"_s, u"  Ece"_s), student(u"c"_s, u"Can"_s)};
        const QList<CoachStudent> sorted = filteredStudents(list, QString());
        QCOMPARE(sorted.at(0).id, u"c"_s);
        QCOMPARE(sorted.at(1).id, u"a"_s);
        QCOMPARE(sorted.at(2).id, u"b"_s);
    }

    void listIsSortedAndTheGivenListStaysAsItWas()
    {
        const QList<CoachStudent> list{student(u"1"_s, u"Tuna"_s), student(u"2"_s, u"Çağla"_s), student(u"3"_s, u"İpek"_s),
                                       student(u"4"_s, u"Işık"_s), student(u"5"_s, u"Cem"_s)};
        QCOMPARE(names(filteredStudents(list, u""_s)),
                 QStringList({u"Cem"_s, u"Çağla"_s, u"Işık"_s, u"İpek"_s, u"Tuna"_s}));
        QCOMPARE(list.first().name, u"Tuna"_s);
    }

    void search_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QStringList>("found");
        QTest::newRow("TYT with spaces finds every TYT student, TYT + AYT included")
            << u"  tyt "_s << QStringList({u"Ali"_s, u"Deniz"_s});
        QTest::newRow("a field name finds its students") << u"sayısal"_s << QStringList({u"Deniz"_s, u"Ece"_s});
        QTest::newRow("a part of a name in another case") << u"İPE"_s << QStringList({u"İpek"_s});
        QTest::newRow("a blank query finds everybody")
            << u"   "_s << QStringList({u"Ali"_s, u"Deniz"_s, u"Ece"_s, u"İpek"_s});
        QTest::newRow("a query that matches nobody") << u"zzz"_s << QStringList();
    }

    void search()
    {
        QFETCH(QString, query);
        QFETCH(QStringList, found);
        const QList<CoachStudent> list{student(u"1"_s, u"Ali"_s, u"TYT"_s), student(u"2"_s, u"Deniz"_s, u"TYT + AYT"_s, u"Sayısal"_s),
                                       student(u"3"_s, u"Ece"_s, u"AYT"_s, u"Sayısal"_s), student(u"4"_s, u"İpek"_s, u"LGS"_s)};
        QCOMPARE(names(filteredStudents(list, query)), found);
    }

    void foldingMapsBothCapitalIsToSmallI()
    {
        QCOMPARE(foldLower(u"IİıiÇĞÖŞÜ"_s), u"iiıiçğöşü"_s);
    }

    void initials_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("expected");
        QTest::newRow("first and last word") << u"Mehmet Ali Yılmaz"_s << u"MY"_s;
        QTest::newRow("one word") << u"ayşe"_s << u"A"_s;
        QTest::newRow("white space only") << u"  \t "_s << u"?"_s;
        QTest::newRow("empty") << u""_s << u"?"_s;
        QTest::newRow("runs of spaces and a dotted i") << u"  ilker   ıpek "_s << u"II"_s;
    }

    void initials()
    {
        QFETCH(QString, name);
        QFETCH(QString, expected);
        QCOMPARE(StudentListService::initials(name), expected);
    }

    void examLine_data()
    {
        QTest::addColumn<QString>("examType");
        QTest::addColumn<QString>("field");
        QTest::addColumn<int>("year");
        QTest::addColumn<QString>("grade");
        QTest::addColumn<QString>("expected");
        QTest::newRow("LGS without year and grade warns")
            << u"LGS"_s << QString() << 0 << QString() << u"LGS  ·  Sınav yılı seçilmedi"_s;
        QTest::newRow("TYT + AYT with field, year and grade")
            << u"TYT + AYT"_s << u"Sayısal"_s << 2027 << u" 12 "_s << u"TYT + AYT Sayısal  ·  2027  ·  12"_s;
        QTest::newRow("a blank grade is left out") << u"KPSS"_s << QString() << 2026 << u"  "_s << u"KPSS  ·  2026"_s;
    }

    void examLine()
    {
        QFETCH(QString, examType);
        QFETCH(QString, field);
        QFETCH(int, year);
        QFETCH(QString, grade);
        QFETCH(QString, expected);
        CoachStudent s = student(u"1"_s, u"Ali"_s, examType, field.isNull() ? std::nullopt : std::optional<QString>(field));
        if (year)
            s.examYear = year;
        s.grade = grade;
        QCOMPARE(StudentListService::examLine(s), expected);
    }

    void badgeText()
    {
        QCOMPARE(attentionBadgeText(7), u"7"_s);
        QCOMPARE(attentionBadgeText(99), u"99"_s);
        QCOMPARE(attentionBadgeText(100), u"99+"_s);
        QCOMPARE(attentionBadgeText(150), u"99+"_s);
    }
};

QTEST_GUILESS_MAIN(StudentListServiceTest)
#include "student_list_service_test.moc"
