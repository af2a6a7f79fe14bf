/*
 * Checks the appointment editor on its own, without the calendar page behind it. Each test opens
 * the dialog for a new start time or an existing appointment, works its fields as a coach would
 * and then reads the result the dialog leaves behind. The result stays empty until a save or a
 * confirmed deletion succeeds, so a refused save is seen as a missing result and a dialog that is
 * still open. Date pickers and questions are answered from scripts that must be set before the
 * click that opens them.
 */
#include "pages/calendar/appointment_dialog.h"

#include "widgets/choice_dialog.h"
#include "widgets/date_picker_dialog.h"
#include "widgets/snack_bar.h"

#include "support/page_test_support.h"
#include "support/test_support.h"
#include "support/ui_test_support.h"

#include <QComboBox>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

using namespace Qt::StringLiterals;
using testing_support::at;

namespace {

// Wednesday 5 March 2025, 14:20.
const DateTime kNow = at(2025, 3, 5, 14, 20);

QList<CoachStudent> students()
{
    CoachStudent ada;
    ada.id = u"ada"_s;
    ada.name = u"Ada Yıldız"_s;
    CoachStudent can;
    can.id = u"can"_s;
    can.name = u"Can Er"_s;
    return {ada, can};
}

// One computed occurrence of a weekly series: the source id ties it to the series, while its own
// id and times belong to Monday 10 March. No end date is set, which the dialog shows as an
// open-ended repeat.
CoachAppointment occurrence()
{
    CoachAppointment out;
    out.id = u"series@1741600800000"_s;
    out.sourceSeriesId = u"series"_s;
    out.studentId = u"can"_s;
    out.title = u"Haftalık görüşme"_s;
    out.startAt = at(2025, 3, 10, 10);
    out.endAt = at(2025, 3, 10, 11);
    out.recurrence = CoachAppointmentRecurrence::weekly;
    out.createdAt = at(2025, 1, 6, 9);
    out.updatedAt = at(2025, 1, 6, 9);
    return out;
}

// The clock is declared before the dialog and so outlives it. Either argument may be empty: an
// appointment opens the dialog for editing, and a start time alone opens it for adding.
struct Driver {
    FixedClock clock{kNow};
    std::unique_ptr<AppointmentDialog> dialog;

    Driver(std::optional<CoachAppointment> appointment, std::optional<DateTime> start)
    {
        dialog = std::make_unique<AppointmentDialog>(students(), std::move(appointment), start, nullptr, clock);
        dialog->show();
    }
    // Ends the whole run with the missing name when a widget is not found, so callers can use the
    // pointer without a check.
    template <class T> T *get(const char *name) const
    {
        T *found = dialog->findChild<T *>(QString::fromLatin1(name));
        if (!found)
            qFatal("no %s in the dialog", name);
        return found;
    }
    QStringList entries(const char *name) const
    {
        QStringList out;
        auto *box = get<QComboBox>(name);
        for (int i = 0; i < box->count(); ++i)
            out.append(box->itemText(i));
        return out;
    }
    // Chooses the entry as a coach does: the drop-down reports it as activated.
    void choose(const char *name, const QString &text) const
    {
        auto *box = get<QComboBox>(name);
        const int index = box->findText(text);
        if (index < 0)
            qFatal("no entry %s", qPrintable(text));
        box->setCurrentIndex(index);
        // Setting the index in code does not emit activated, so fields that depend on this one
        // would not be updated without it.
        emit box->activated(index);
    }
    void click(const char *name) const { QTest::mouseClick(get<QPushButton>(name), Qt::LeftButton); }
    // Call it only after a successful save. Before that there is no result, and after a deletion
    // the result holds no appointment, so the dereference would be invalid.
    CoachAppointment saved() const { return *dialog->result()->appointment; }
};

} // namespace

class AppointmentDialogTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
        ui_testing::applyTheme();
    }
    void cleanup()
    {
        // Both scripts are shared state; clearing them keeps answers and recorded questions from
        // leaking into the next test.
        ChoiceDialog::resetScript();
        DatePickerDialog::resetScript();
    }

    void aNewAppointment()
    {
        // The given start of 10:44 lies between two entries and becomes 10:30, so it is rounded
        // down to the half hour.
        Driver d(std::nullopt, at(2025, 3, 6, 10, 44));
        QCOMPARE(d.dialog->windowTitle(), u"Randevu Ekle"_s);
        QVERIFY(!d.get<QWidget>("scopeField")->isVisible());
        QVERIFY(!d.dialog->findChild<QPushButton *>(u"deleteButton"_s));
        QCOMPARE(d.get<QComboBox>("studentField")->currentText(), u"Ada Yıldız"_s);
        QCOMPARE(d.get<QLineEdit>("titleField")->text(), u"Koçluk Görüşmesi"_s);
        QCOMPARE(d.get<QPushButton>("dateButton")->text(), u"6 Mart 2025"_s);
        QCOMPARE(d.get<QComboBox>("startField")->currentText(), u"10:30"_s);
        QCOMPARE(d.get<QComboBox>("startField")->count(), 28);
        QCOMPARE(d.entries("durationField"), (QStringList{u"30 dk"_s, u"1 saat"_s, u"1 sa 30 dk"_s, u"2 saat"_s}));
        QCOMPARE(d.get<QComboBox>("durationField")->currentText(), u"1 saat"_s);
        QVERIFY(!d.get<QWidget>("repeatUntilButton")->isVisible());
        QCOMPARE(d.entries("statusField"), (QStringList{u"Planlandı"_s, u"Tamamlandı"_s, u"İptal edildi"_s}));
        ui_testing::saveScreenshot(d.dialog.get(), u"appointment_dialog_new"_s);

        d.choose("studentField", u"Can Er"_s);
        d.choose("durationField", u"1 sa 30 dk"_s);
        page_testing::typeInto(d.get<QLineEdit>("titleField"), u"Deneme çözümü"_s);
        // The spaces around the note are there to be trimmed on saving.
        d.get<QPlainTextEdit>("noteField")->setPlainText(u"  paragraf  "_s);
        d.click("saveButton");
        QVERIFY(d.dialog->result());
        const CoachAppointment made = d.saved();
        QCOMPARE(made.studentId, u"can"_s);
        QCOMPARE(made.title, u"Deneme çözümü"_s);
        QCOMPARE(made.note, u"paragraf"_s);
        QCOMPARE(made.startAt, at(2025, 3, 6, 10, 30));
        // The end follows from the start and the chosen length: 10:30 plus 90 minutes is 12:00.
        QCOMPARE(made.endAt, at(2025, 3, 6, 12, 0));
        QVERIFY(!d.dialog->isVisible());
    }

    // The day ends at 22:00, so a 21:30 start leaves room for 30 minutes only. When the start
    // moves from 10:00 to 21:00, the chosen two hours would end at 23:00 and are cut to the
    // longest length that still fits, one hour.
    void lateStartsOfferOnlyWhatEndsByTen()
    {
        Driver d(std::nullopt, at(2025, 3, 6, 21, 30));
        QCOMPARE(d.entries("durationField"), QStringList{u"30 dk"_s});
        QCOMPARE(d.get<QComboBox>("durationField")->currentText(), u"30 dk"_s);
        d.choose("startField", u"10:00"_s);
        d.choose("durationField", u"2 saat"_s);
        d.choose("startField", u"21:00"_s);
        QCOMPARE(d.entries("durationField"), (QStringList{u"30 dk"_s, u"1 saat"_s}));
        QCOMPARE(d.get<QComboBox>("durationField")->currentText(), u"1 saat"_s);
    }

    void aBlankTitleKeepsTheDialogOpen()
    {
        Driver d(std::nullopt, at(2025, 3, 6, 10));
        // Only spaces, so the check has to look at the trimmed title and not merely at its length.
        page_testing::typeInto(d.get<QLineEdit>("titleField"), u"   "_s);
        d.click("saveButton");
        QVERIFY(!d.dialog->result());
        QVERIFY(d.dialog->isVisible());
        SnackBar *snack = SnackBar::of(d.dialog.get());
        QVERIFY(snack);
        QCOMPARE(snack->text(), u"Görüşme konusu boş bırakılamaz."_s);
    }

    void aWeeklySeriesWithALastDay()
    {
        Driver d(std::nullopt, at(2025, 3, 3, 10));
        d.choose("repeatField", u"Her hafta"_s);
        QVERIFY(d.get<QWidget>("repeatEndField")->isVisible());
        QCOMPARE(d.entries("repeatWeeksField"),
                 (QStringList{u"4 hafta"_s, u"8 hafta"_s, u"12 hafta"_s, u"24 hafta"_s, u"52 hafta"_s}));
        QCOMPARE(d.get<QComboBox>("repeatWeeksField")->currentText(), u"8 hafta"_s);
        d.choose("repeatEndField", u"Bitiş tarihi"_s);
        QVERIFY(!d.get<QWidget>("repeatWeeksField")->isVisible());
        // The default of 8 weeks is carried over when switching to an end date: counting from 3
        // March, the eighth weekly occurrence is seven weeks later, on 21 April.
        QCOMPARE(d.get<QPushButton>("repeatUntilButton")->text(), u"21 Nisan 2025"_s);
        ui_testing::saveScreenshot(d.dialog.get(), u"appointment_dialog_series"_s);

        // One day before the appointment. The picker accepts it, and the refusal comes only on
        // saving, so the dialog stays open and the date can be corrected.
        DatePickerDialog::scriptAnswers({QDate(2025, 3, 2)});
        d.click("repeatUntilButton");
        QTRY_COMPARE(d.get<QPushButton>("repeatUntilButton")->text(), u"2 Mart 2025"_s);
        d.click("saveButton");
        QVERIFY(!d.dialog->result());
        QCOMPARE(SnackBar::of(d.dialog.get())->text(), u"Tekrar bitişi randevu tarihinden önce olamaz."_s);

        DatePickerDialog::scriptAnswers({QDate(2025, 3, 31)});
        d.click("repeatUntilButton");
        QTRY_COMPARE(d.get<QPushButton>("repeatUntilButton")->text(), u"31 Mart 2025"_s);
        d.click("saveButton");
        // The last day is stored as its final second, so the occurrence at 10:00 on 31 March still
        // falls within the series.
        QCOMPARE(d.saved().recurrenceEndDate, std::optional(at(2025, 3, 31, 23, 59, 59)));
    }

    void pickingAnotherDay()
    {
        Driver d(std::nullopt, at(2025, 3, 6, 10));
        // Closing the picker without a choice must leave the day as it was.
        DatePickerDialog::scriptAnswers({std::nullopt});
        d.click("dateButton");
        QCOMPARE(d.get<QPushButton>("dateButton")->text(), u"6 Mart 2025"_s);
        DatePickerDialog::scriptAnswers({QDate(2025, 4, 1)});
        d.click("dateButton");
        QTRY_COMPARE(d.get<QPushButton>("dateButton")->text(), u"1 Nisan 2025"_s);
        d.click("saveButton");
        // Only the day changes; the 10:00 start is kept.
        QCOMPARE(d.saved().startAt, at(2025, 4, 1, 10));
    }

    // The repeat rule belongs to the series, so its fields appear only once the scope reaches
    // beyond the single occurrence.
    void oneOccurrenceHidesTheRepeatFields()
    {
        Driver d(occurrence(), std::nullopt);
        QCOMPARE(d.dialog->windowTitle(), u"Randevuyu Düzenle"_s);
        QVERIFY(d.get<QWidget>("scopeField")->isVisible());
        QCOMPARE(d.get<QComboBox>("scopeField")->currentText(), u"Yalnızca bu randevu"_s);
        QVERIFY(!d.get<QWidget>("repeatField")->isVisible());
        QCOMPARE(d.get<QComboBox>("studentField")->currentText(), u"Can Er"_s);
        d.choose("scopeField", u"Bu ve sonraki randevular"_s);
        QVERIFY(d.get<QWidget>("repeatField")->isVisible());
        QCOMPARE(d.get<QComboBox>("repeatField")->currentText(), u"Her hafta"_s);
        QCOMPARE(d.get<QComboBox>("repeatEndField")->currentText(), u"Süresiz"_s);
        ui_testing::saveScreenshot(d.dialog.get(), u"appointment_dialog_occurrence"_s);
        d.click("saveButton");
        QCOMPARE(d.dialog->result()->scope, SeriesEditScope::thisAndFuture);
        // Saving this and later occurrences makes a new series with its own id, taken from the
        // clock, instead of reusing the occurrence's id.
        QCOMPARE(d.saved().id, QString::number(kNow.epochMicros()));
        QCOMPARE(d.saved().recurrence, CoachAppointmentRecurrence::weekly);
    }

    // Answer 0 backs out and leaves the dialog open without a result; answer 1 confirms. The
    // record of questions runs on across both scripts, hence two titles.
    void deletingAsksForTheChosenScope()
    {
        Driver d(occurrence(), std::nullopt);
        d.choose("scopeField", u"Bu ve sonraki randevular"_s);
        ChoiceDialog::scriptAnswers({0});
        d.click("deleteButton");
        QVERIFY(!d.dialog->result());
        QVERIFY(d.dialog->isVisible());
        ChoiceDialog::scriptAnswers({1});
        d.click("deleteButton");
        QCOMPARE(ChoiceDialog::askedTitles(), (QStringList{u"Randevuyu sil"_s, u"Randevuyu sil"_s}));
        QCOMPARE(ChoiceDialog::askedTexts().last(), u"Bu ve sonraki randevular silinecek. Emin misin?"_s);
        QVERIFY(d.dialog->result());
        // A deletion carries no appointment, only the flag and the scope to apply it to.
        QCOMPARE(*d.dialog->result(), (AppointmentDialogResult{std::nullopt, true, SeriesEditScope::thisAndFuture}));
    }

    // Turns the occurrence into a single appointment of a student who is not in the list. The
    // student field can then select nothing, shown as index -1, and saving must keep the stored
    // student id rather than fall back to the first entry. The id and creation time stay as well,
    // since this is an edit.
    void anAppointmentOfADeletedStudentKeepsItsStudent()
    {
        CoachAppointment gone = occurrence();
        gone.sourceSeriesId.reset();
        gone.recurrence = CoachAppointmentRecurrence::none;
        gone.id = u"single"_s;
        gone.studentId = u"deleted"_s;
        Driver d(gone, std::nullopt);
        QCOMPARE(d.get<QComboBox>("studentField")->currentIndex(), -1);
        d.click("saveButton");
        QCOMPARE(d.saved().studentId, u"deleted"_s);
        QCOMPARE(d.saved().id, u"single"_s);
        QCOMPARE(d.saved().createdAt, at(2025, 1, 6, 9));
    }
};

QTEST_MAIN(AppointmentDialogTest)
#include "appointment_dialog_test.moc"
