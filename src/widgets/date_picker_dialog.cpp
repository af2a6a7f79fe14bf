/*
 * Shows a modal dialog in which a day can be typed or picked in a calendar, and hands the result
 * to the waiting coroutine. The field and the calendar are kept in step in both directions: an
 * accepted edit selects the day in the calendar, and a new selection rewrites the field. The
 * calendar's selection is what feeds the result, so a typed day passes through the calendar before
 * the dialog is accepted. While a script is active, the answers come from its queue and no dialog
 * is built.
 */
#include "widgets/date_picker_dialog.h"

#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "widgets/dialog_frame.h"

#include <QCalendarWidget>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QTextCharFormat>
#include <QToolButton>
#include <QTransform>
#include <QVBoxLayout>

#include <qcoro/qcorosignal.h>

#include <algorithm>
#include <memory>

namespace {

// While active is set, pick() takes its results from this queue. An active script with an empty
// queue stands for a picker that was closed.
struct Script {
    bool active = false;
    QList<std::optional<QDate>> answers;
};

Script &script()
{
    static Script s;
    return s;
}

// Shared by parsing, the field's text and the range message, so a day written into the field can
// be read back.
const QString kTypedFormat = QStringLiteral("dd.MM.yyyy");

// The calendar in the theme's colours: the chosen day a filled circle, the days of the months
// before and after in grey, the month arrows in the theme's accent.
class ThemedCalendar : public QCalendarWidget {
public:
    // The style sheet, the arrows and the heading formats take their colours once, here;
    // paintCell() asks for the colours again at each paint.
    explicit ThemedCalendar(QWidget *parent) : QCalendarWidget(parent)
    {
        const AppColors &colors = appColors();
        // Cells tall enough for the chosen day's circle to hold its number comfortably.
        setMinimumSize(320, 260);
        setStyleSheet(QStringLiteral(
            "QWidget#qt_calendar_navigationbar { background: %1; border-bottom: 1px solid %2; }"
            "QToolButton#qt_calendar_prevmonth, QToolButton#qt_calendar_nextmonth { border: none; padding: 4px;"
            " border-radius: 8px; background: transparent; qproperty-iconSize: 18px; }"
            "QToolButton#qt_calendar_prevmonth:hover, QToolButton#qt_calendar_nextmonth:hover { background: %3; }"
            "QToolButton#qt_calendar_monthbutton, QToolButton#qt_calendar_yearbutton { color: %4; font-weight: 700;"
            " border: none; padding: 4px 6px; border-radius: 8px; }"
            "QToolButton#qt_calendar_monthbutton:hover, QToolButton#qt_calendar_yearbutton:hover { background: %3; }"
            "QToolButton#qt_calendar_monthbutton::menu-indicator { image: none; }"
            "QCalendarWidget QAbstractItemView { background: %1; selection-background-color: transparent;"
            " selection-color: %4; outline: none; }")
                          .arg(colors.surface.name(), colors.border.name(), colors.primaryContainer.name(),
                               colors.text.name()));
        // Only a right arrow is loaded; the left one is its pixmap mirrored by the scale of -1
        // across. The pixmap is asked for at 36 pixels, twice the 18 set as icon size above.
        const QIcon next = appIcon(AppIcon::ChevronRight, colors.primary);
        const QPixmap nextPixmap = next.pixmap(36, 36);
        // QCalendarWidget makes its month buttons itself, so they can be reached only by their
        // object names. The check covers a name that is not found.
        if (auto *button = findChild<QToolButton *>(QStringLiteral("qt_calendar_nextmonth")))
            button->setIcon(next);
        if (auto *button = findChild<QToolButton *>(QStringLiteral("qt_calendar_prevmonth")))
            button->setIcon(QIcon(nextPixmap.transformed(QTransform().scale(-1, 1))));
        QTextCharFormat header;
        header.setForeground(colors.mutedText);
        header.setFontWeight(QFont::DemiBold);
        setHeaderTextFormat(header);
        // The cells are painted here; the weekday formats only colour the weekend's headings.
        setWeekdayTextFormat(Qt::Saturday, header);
        setWeekdayTextFormat(Qt::Sunday, header);
    }

protected:
    // Draws the whole cell without calling the base class, so whatever a cell should show must be
    // drawn here. The painter is shared with the other cells, hence the save and restore around
    // the changes.
    void paintCell(QPainter *painter, const QRect &rect, QDate date) const override
    {
        const AppColors &colors = appColors();
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->fillRect(rect, colors.surface);
        const bool inMonth = date.month() == monthShown() && date.year() == yearShown();
        const bool selectable = date >= minimumDate() && date <= maximumDate();
        QColor ink = inMonth ? colors.text : colors.outline;
        // Comes after the month's colour so that a day outside the range looks unavailable even in
        // the month shown.
        if (!selectable)
            ink = colors.border;
        // In a cell of 45 by 37 at the origin the side is 33. The integer centre is (22, 18), and
        // the added half pixel puts the circle at (6, 2), with 6 pixels free left and right and 2
        // above and below.
        const int side = std::min(rect.width(), rect.height()) - 4;
        const QRectF circle(rect.center().x() - side / 2.0 + 0.5, rect.center().y() - side / 2.0 + 0.5, side, side);
        // Tested before today's date: when today is chosen it gets the filled circle, not the
        // ring, and its number takes the colour meant for that fill.
        if (date == selectedDate()) {
            painter->setPen(Qt::NoPen);
            painter->setBrush(colors.primary);
            painter->drawEllipse(circle);
            ink = colors.onPrimary;
        } else if (date == QDate::currentDate()) {
            painter->setPen(QPen(colors.primary, 1.2));
            painter->setBrush(Qt::NoBrush);
            painter->drawEllipse(circle);
        }
        painter->setPen(ink);
        painter->drawText(rect, Qt::AlignCenter, QString::number(date.day()));
        painter->restore();
    }
};

} // namespace

std::optional<QDate> DatePickerDialog::parseTyped(const QString &text)
{
    const QString trimmed = text.trimmed();
    // "dd" and "MM" want two digits, so "6.1.2027" fails the first format and is read by the
    // second. "31.02.2026" fits the pattern but is no real day, so both give an invalid date.
    for (const QString &format : {kTypedFormat, QStringLiteral("d.M.yyyy")}) {
        const QDate date = QDate::fromString(trimmed, format);
        if (date.isValid())
            return date;
    }
    return std::nullopt;
}

void DatePickerDialog::scriptAnswers(const QList<std::optional<QDate>> &answers)
{
    // Replaces any answers left from an earlier script. Scripting stays on after the last answer
    // is used, until resetScript() is called.
    script().active = true;
    script().answers = answers;
}

void DatePickerDialog::resetScript() { script() = Script(); }

QCoro::Task<std::optional<QDate>> DatePickerDialog::pick(QWidget *parent, QDate initial, QDate first, QDate last)
{
    // Decided before any widget exists. Each call uses up one answer, which is given as it stands,
    // without a check against first and last.
    if (script().active) {
        if (script().answers.isEmpty())
            co_return std::nullopt;
        co_return script().answers.takeFirst();
    }

    // The parent may delete the dialog during the wait; the QPointer then turns null, which is
    // checked before deleteLater().
    QPointer<QDialog> dialog = new QDialog(parent);
    dialog->setObjectName(QStringLiteral("datePickerDialog"));
    useDialogFrame(dialog);
    dialog->setWindowTitle(QStringLiteral("Tarih seç"));
    dialog->setModal(true);
    auto *layout = new QVBoxLayout(dialog);
    layout->setContentsMargins(18, 18, 18, 14);
    layout->setSpacing(12);
    auto *heading = new QLabel(dialog->windowTitle(), dialog);
    heading->setObjectName(QStringLiteral("datePickerTitle"));
    heading->setTextFormat(Qt::PlainText);
    heading->setStyleSheet(QStringLiteral("font-size: 16px; font-weight: 700;"));
    layout->addWidget(heading);
    auto *typed = new QLineEdit(dialog);
    typed->setObjectName(QStringLiteral("datePickerInput"));
    typed->setPlaceholderText(QStringLiteral("gg.aa.yyyy"));
    // Ten characters are just enough for a day in full, such as "16.12.2026".
    typed->setMaxLength(10);
    layout->addWidget(typed);
    auto *message = new QLabel(dialog);
    message->setObjectName(QStringLiteral("datePickerError"));
    message->setTextFormat(Qt::PlainText);
    message->setWordWrap(true);
    message->setStyleSheet(QStringLiteral("color: %1;").arg(appColors().error.name()));
    message->hide();
    layout->addWidget(message);
    auto *calendar = new ThemedCalendar(dialog);
    calendar->setObjectName(QStringLiteral("datePickerCalendar"));
    calendar->setLocale(QLocale(QLocale::Turkish, QLocale::Turkey));
    calendar->setFirstDayOfWeek(Qt::Monday);
    calendar->setGridVisible(false);
    calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    calendar->setDateRange(first, last);
    // Needs first <= last, as std::clamp is undefined for reversed bounds. With a range of 1 to 31
    // March, an initial 15 April becomes 31 March.
    calendar->setSelectedDate(std::clamp(initial, first, last));
    layout->addWidget(calendar);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto *cancel = new QPushButton(QStringLiteral("Vazgeç"), dialog);
    // Without this the button would become the default one when focused. Enter in the field is
    // meant to press "Tamam", which checks the text.
    cancel->setAutoDefault(false);
    auto *choose = new QPushButton(QStringLiteral("Tamam"), dialog);
    choose->setProperty(kThemeRoleProperty, QStringLiteral("primary"));
    choose->setDefault(true);
    buttons->addWidget(cancel);
    buttons->addWidget(choose);
    layout->addLayout(buttons);
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    // Enter or a double click on a day closes the dialog without the check of the typed text; the
    // selection has already been stored by then.
    QObject::connect(calendar, &QCalendarWidget::activated, dialog, &QDialog::accept);

    // The choice is kept outside the dialog, so it survives whatever happens to the dialog.
    auto chosen = std::make_shared<QDate>(calendar->selectedDate());
    typed->setText(chosen->toString(kTypedFormat));
    QObject::connect(calendar, &QCalendarWidget::selectionChanged, dialog, [calendar, chosen, typed, message] {
        *chosen = calendar->selectedDate();
        // Leaves the text alone while the user is typing that very day. Typing "6.1.2027" selects
        // 6 January, which comes back here; rewriting it as "06.01.2027" would move the cursor
        // mid-edit. A day clicked in the calendar differs from the text or finds the field without
        // focus, so it is written.
        if (!typed->hasFocus() || parseTyped(typed->text()) != *chosen) {
            typed->setText(chosen->toString(kTypedFormat));
            message->hide();
        }
    });
    // A typed day is taken only when it is a real day in the range; anything else says why and
    // keeps the dialog (and the text) as it is.
    const auto typedProblem = [typed, first, last]() -> QString {
        const std::optional<QDate> date = parseTyped(typed->text());
        if (!date)
            return QStringLiteral("Geçerli bir tarih yazın (gg.aa.yyyy).");
        // Both ends of the range are allowed.
        if (*date < first || *date > last)
            return QStringLiteral("Tarih %1 ile %2 arasında olmalı.")
                .arg(first.toString(kTypedFormat), last.toString(kTypedFormat));
        return {};
    };
    // textEdited fires for the user's edits only, not for setText(), so the two handlers do not
    // call each other in a circle. A half-typed text such as "16.1" leaves the calendar as it is
    // and raises no message yet.
    QObject::connect(typed, &QLineEdit::textEdited, dialog, [typed, calendar, message, typedProblem] {
        if (typedProblem().isEmpty()) {
            message->hide();
            calendar->setSelectedDate(*parseTyped(typed->text()));
        }
    });
    QObject::connect(choose, &QPushButton::clicked, dialog, [dialog, typed, calendar, message, typedProblem] {
        const QString problem = typedProblem();
        if (!problem.isEmpty()) {
            message->setText(problem);
            message->show();
            // The message takes no room while hidden, so the dialog must grow when it appears.
            dialog->adjustSize();
            typed->setFocus();
            return;
        }
        // An empty problem means that parseTyped() found a day, so the result can be dereferenced.
        // The selection must be set before accept(), since its change signal stores the day that
        // is returned.
        calendar->setSelectedDate(*parseTyped(typed->text()));
        dialog->accept();
    });

    dialog->open();
    // open() returns at once, so the wait is in place before the user can close the dialog.
    const int result = co_await qCoro(dialog.data(), &QDialog::finished);
    // Deleted only after the wait: a dialog deleted as it closes would take the resumption with it.
    if (dialog)
        dialog->deleteLater();
    if (result != QDialog::Accepted)
        co_return std::nullopt;
    co_return *chosen;
}
