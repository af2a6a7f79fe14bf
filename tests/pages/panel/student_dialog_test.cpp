/*
 * Fills in the student dialog through its real widgets, presses save and looks at the result it
 * leaves. An empty result means that the save was refused or declined, and the dialog must then
 * still be open. A fixed clock keeps the offered years the same on any day, and questions about a
 * changed curriculum are answered by a script set before the save.
 */
#include "pages/panel/student_dialog.h"
#include "widgets/choice_dialog.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

namespace {

// The offered years count from this date, so the expected list in pastYearsStayOffered depends on
// it.
const FixedClock kClock(DateTime::fromParts(2026, 12, 16, 10, 0));

// A student as it would come from the store. Without a year it has none at all, which the dialog
// treats differently from a changed year.
CoachStudent stored(const QString &examType, std::optional<int> year, std::optional<QString> field = std::nullopt)
{
    CoachStudent student = CoachStudent::empty(kClock);
    student.name = QStringLiteral("Ayşe Yılmaz");
    student.examType = examType;
    student.examYear = year;
    student.selectedField = field;
    return student;
}

// Owns one dialog and shows it at once, since the mouse clicks and visibility checks need it on
// screen. Widgets are found by object name and type; a wrong name or type gives null.
struct Driver {
    StudentDialog dialog;
    explicit Driver(std::optional<CoachStudent> student) : dialog(std::move(student), nullptr, kClock) { dialog.show(); }
    template <class T> T *get(const char *name) { return dialog.findChild<T *>(QString::fromLatin1(name)); }
    void chooseYear(int year)
    {
        // The year is looked up by the item's data, not its text. A year that is not offered gives
        // index -1, which clears the choice instead of failing here.
        auto *combo = get<QComboBox>("yearField");
        combo->setCurrentIndex(combo->findData(year));
    }
    void chooseExam(const QString &type) { get<QComboBox>("examTypeField")->setCurrentText(type); }
    void save() { QTest::mouseClick(get<QPushButton>("saveButton"), Qt::LeftButton); }
};

} // namespace

class StudentDialogTest : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { ChoiceDialog::resetScript(); }

    void newStudentWithNameAndYear()
    {
        Driver d(std::nullopt);
        QCOMPARE(d.dialog.windowTitle(), QStringLiteral("Öğrenci Ekle"));
        // The spaces around the name are typed on purpose: the saved name must come out trimmed.
        QTest::keyClicks(d.get<QLineEdit>("nameField"), QStringLiteral("  Cem Demir "));
        d.chooseYear(2027);
        // A decimal comma is accepted, so "12,5" is saved as 12.5.
        QTest::keyClicks(d.get<QLineEdit>("targetField"), QStringLiteral("12,5"));
        d.save();
        QVERIFY(d.dialog.result().has_value());
        const CoachStudent &s = *d.dialog.result();
        QCOMPARE(s.name, QStringLiteral("Cem Demir"));
        // No exam type was chosen, so this is the one a new student starts with.
        QCOMPARE(s.examType, QStringLiteral("TYT"));
        QCOMPARE(s.examYear, 2027);
        QCOMPARE(s.targetNet, 12.5);
        QVERIFY(!s.selectedField.has_value());
        QVERIFY(!s.id.isEmpty());
    }

    void emptyNameDoesNothing()
    {
        Driver d(std::nullopt);
        // Only spaces count as no name. The year is chosen so that the name is the one thing
        // missing, and the year's error must therefore stay hidden.
        QTest::keyClicks(d.get<QLineEdit>("nameField"), QStringLiteral("   "));
        d.chooseYear(2027);
        d.save();
        QVERIFY(!d.dialog.result().has_value());
        QVERIFY(d.dialog.isVisible());
        QVERIFY(d.get<QLabel>("yearError")->isHidden());
    }

    void missingYearIsShownUnderTheYearField()
    {
        Driver d(std::nullopt);
        QTest::keyClicks(d.get<QLineEdit>("nameField"), QStringLiteral("Cem"));
        d.save();
        QVERIFY(!d.dialog.result().has_value());
        auto *error = d.get<QLabel>("yearError");
        QVERIFY(!error->isHidden());
        QCOMPARE(error->text(), QStringLiteral("Sınava gireceği yılı seçin."));
        // Red text, a red frame on the year field, and a dialog that grew instead of scrolling.
        const QImage text = error->grab().toImage();
        // Smoothed letter edges blend into the background, so one clearly red pixel is enough and
        // the search stops there.
        bool red = false;
        for (int y = 0; y < text.height() && !red; ++y)
            for (int x = 0; x < text.width() && !red; ++x) {
                const QColor pixel = text.pixelColor(x, y);
                red = pixel.red() > 150 && pixel.green() < 110 && pixel.blue() < 110;
            }
        QVERIFY(red);
        QVERIFY(d.get<QComboBox>("yearField")->styleSheet().contains(QStringLiteral("border")));
        auto *scroll = d.dialog.findChild<QScrollArea *>();
        QTRY_VERIFY(!scroll->verticalScrollBar()->isVisible());
        // Choosing a year takes the error and the frame away at once, without another save, and
        // brings the note up to date.
        d.chooseYear(2028);
        QVERIFY(d.get<QComboBox>("yearField")->styleSheet().isEmpty());
        QVERIFY(error->isHidden());
        QCOMPARE(d.get<QLabel>("curriculumNote")->text(), QStringLiteral("Uygulanacak müfredat: Türkiye Yüzyılı Maarif Modeli"));
    }

    void storedTargetNetIsShownAsItIs()
    {
        CoachStudent student = stored(QStringLiteral("TYT"), 2027);
        student.targetNet = 12.5;
        Driver d(student);
        // The number is shown with a comma and read back on save, so an untouched field must
        // return exactly what was stored.
        QCOMPARE(d.get<QLineEdit>("targetField")->text(), QStringLiteral("12,5"));
        d.save();
        QCOMPARE(d.dialog.result()->targetNet, 12.5);
        // A target of zero is shown as an empty field, and a whole number gets no decimals. In the
        // other direction, text that is no number reads as 0.
        QCOMPARE(StudentDialog::targetText(0), QString());
        QCOMPARE(StudentDialog::targetText(80), QStringLiteral("80"));
        QCOMPARE(StudentDialog::readDouble(QStringLiteral(" 7,25 ")), 7.25);
        QCOMPARE(StudentDialog::readDouble(QStringLiteral("abc")), 0.0);
    }

    void curriculumChangeAsksFirst_data()
    {
        QTest::addColumn<QString>("examType");
        QTest::addColumn<int>("storedYear");
        QTest::addColumn<int>("newYear");
        QTest::addColumn<bool>("asks");
        QTest::newRow("TYT from 2027 to 2028 changes the curriculum") << QStringLiteral("TYT") << 2027 << 2028 << true;
        QTest::newRow("TYT from 2028 to 2030 keeps it") << QStringLiteral("TYT") << 2028 << 2030 << false;
        QTest::newRow("KPSS years share one curriculum") << QStringLiteral("KPSS") << 2027 << 2029 << false;
        // The column holds plain numbers, so 0 stands for no year and is turned into an empty
        // optional below.
        QTest::newRow("a student without a year is not asked") << QStringLiteral("TYT") << 0 << 2029 << false;
    }
    void curriculumChangeAsksFirst()
    {
        QFETCH(QString, examType);
        QFETCH(int, storedYear);
        QFETCH(int, newYear);
        QFETCH(bool, asks);
        // The answer is scripted for every row, even those that must not ask. A needless question
        // would thus not block the test but show up in the count of asked titles.
        ChoiceDialog::scriptAnswers({1});
        Driver d(stored(examType, storedYear ? std::optional<int>(storedYear) : std::nullopt));
        d.chooseYear(newYear);
        d.save();
        QTRY_VERIFY(d.dialog.result().has_value());
        QCOMPARE(ChoiceDialog::askedTitles().size(), asks ? 1 : 0);
        QCOMPARE(d.dialog.result()->examYear, newYear);
    }

    void decliningTheCurriculumChangeKeepsTheDialogOpen()
    {
        // Answer 0 declines, where 1 in the test above lets the save go on.
        ChoiceDialog::scriptAnswers({0});
        Driver d(stored(QStringLiteral("TYT"), 2027));
        d.chooseYear(2028);
        d.save();
        QCOMPARE(ChoiceDialog::askedTitles(), QStringList{QStringLiteral("Müfredat değişecek")});
        QVERIFY(ChoiceDialog::askedTexts().first().contains(QStringLiteral("Türkiye Yüzyılı Maarif Modeli olarak güncellenecek")));
        QVERIFY(!d.dialog.result().has_value());
        QVERIFY(d.dialog.isVisible());
        // Declining stops the save but does not put the year back to 2027; the choice stays for
        // the user to change.
        QCOMPARE(d.get<QComboBox>("yearField")->currentText(), QStringLiteral("2028"));
    }

    void fieldFollowsTheExamType()
    {
        Driver d(stored(QStringLiteral("AYT"), 2027, QStringLiteral("Sözel")));
        QCOMPARE(d.get<QComboBox>("fieldField")->currentText(), QStringLiteral("Sözel"));
        // Leaving AYT hides the field and drops the stored choice: coming back offers Sayısal, not
        // the earlier Sözel. Saved under TYT, the student has no field at all, though one was
        // selected a moment before.
        d.chooseExam(QStringLiteral("TYT"));
        QVERIFY(d.get<QWidget>("fieldBox")->isHidden());
        d.chooseExam(QStringLiteral("AYT"));
        QCOMPARE(d.get<QComboBox>("fieldField")->currentText(), QStringLiteral("Sayısal"));
        d.chooseExam(QStringLiteral("TYT"));
        d.save();
        QVERIFY(!d.dialog.result()->selectedField.has_value());
    }

    void pastYearsStayOffered()
    {
        // 2024 lies before the clock's year and is offered only because this student has it; 2025
        // is missing from the list. The rest runs from the clock's year, 2026, to eight years
        // later.
        Driver d(stored(QStringLiteral("TYT"), 2024));
        auto *years = d.get<QComboBox>("yearField");
        QStringList offered;
        for (int i = 0; i < years->count(); ++i)
            offered.append(years->itemText(i));
        QCOMPARE(offered, (QStringList{QStringLiteral("2024"), QStringLiteral("2026"), QStringLiteral("2027"),
                                       QStringLiteral("2028"), QStringLiteral("2029"), QStringLiteral("2030"),
                                       QStringLiteral("2031"), QStringLiteral("2032"), QStringLiteral("2033"),
                                       QStringLiteral("2034")}));
        QCOMPARE(years->currentText(), QStringLiteral("2024"));
    }

    void editingKeepsEverythingElse()
    {
        // The hours and topic statuses get values of their own here, so a save that built a fresh
        // student instead of changing the given one would lose them and be noticed.
        CoachStudent student = stored(QStringLiteral("LGS"), 2027);
        student.dailyStudyHours = 5;
        student.topicStatuses.insert(QStringLiteral("Matematik::Üslü İfadeler"), QStringLiteral("Tamamlandı"));
        Driver d(student);
        QCOMPARE(d.dialog.windowTitle(), QStringLiteral("Öğrenciyi Düzenle"));
        d.get<QLineEdit>("gradeField")->setText(QStringLiteral(" 8-A "));
        d.get<QPlainTextEdit>("noteField")->setPlainText(QStringLiteral(" Hafta sonu çalışıyor. "));
        d.save();
        const CoachStudent &s = *d.dialog.result();
        // The id and creation time must stay too, as the edited student replaces the stored one
        // rather than joining it.
        QCOMPARE(s.id, student.id);
        QCOMPARE(s.grade, QStringLiteral("8-A"));
        QCOMPARE(s.note, QStringLiteral("Hafta sonu çalışıyor."));
        QCOMPARE(s.dailyStudyHours, 5.0);
        QCOMPARE(s.topicStatuses, student.topicStatuses);
        QCOMPARE(s.createdAt, student.createdAt);
    }
};

QTEST_MAIN(StudentDialogTest)
#include "student_dialog_test.moc"
