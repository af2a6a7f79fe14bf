/*
 * Builds the bar above the calendar and the combo box in it that narrows the week to one student.
 * Data comes in through the setters, which pass texts and students down to the child widgets. User
 * actions go out through the callbacks handed over at construction, so the toolbar keeps no week
 * and no filter of its own beyond what its widgets show. The combo box reserves its first entry
 * for "no student", and its filling, its reading and its fallback all count on that. The only
 * layout state is the direction of the outer box, which follows the width on each resize.
 */
#include "pages/calendar/calendar_toolbar.h"

#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "widgets/choice_chip.h"
#include "widgets/page_symbols.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStylePainter>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::StringLiterals;

StudentFilter::StudentFilter(QWidget *parent) : QComboBox(parent)
{
    setObjectName(u"studentFilter"_s);
    setAccessibleName(u"Öğrenci filtresi"_s);
    setMinimumWidth(170);
    setMaximumWidth(220);
    setFixedHeight(34);
    // This entry stays at index 0 with an empty id: setStudents never removes it, and selectedId
    // reads it as no choice.
    addItem(u"Tüm öğrenciler"_s, QString());
}

void StudentFilter::setStudents(const QList<CoachStudent> &students, const std::optional<QString> &selectedId)
{
    // Held until the method returns, so that neither the rebuild nor the new choice emits
    // currentIndexChanged to a listener.
    const QSignalBlocker blocker(this);
    // Student i stands at entry i + 1, after the fixed first entry: three students need a count of
    // four. A changed order of the same students also counts as a difference and leads to a
    // rebuild.
    bool same = count() == students.size() + 1;
    for (qsizetype i = 0; same && i < students.size(); ++i)
        same = itemData(int(i + 1)).toString() == students[i].id && itemText(int(i + 1)) == students[i].name;
    if (!same) {
        // Taken away from the end, so no index shifts under the loop, and stopped at one to keep
        // the fixed first entry.
        while (count() > 1)
            removeItem(count() - 1);
        for (const CoachStudent &student : students)
            addItem(student.name, student.id);
    }
    // findData gives -1 for an id that is not among the students, for instance one just removed;
    // the choice then falls back to the first entry.
    const int index = selectedId ? findData(*selectedId) : 0;
    setCurrentIndex(index < 0 ? 0 : index);
}

QSize StudentFilter::sizeHint() const
{
    const QFontMetrics metrics = fontMetrics();
    // Room for 14 times the width of an X, the icon and 4 pixels; the style then adds its frame
    // and arrow to these contents. Only the font, the icon size and the style count, so the width
    // does not change with the names.
    const QSize contents(kContentsLength * metrics.horizontalAdvance(u'X') + iconSize().width() + 4,
                         std::max({metrics.height(), 14, iconSize().height()}) + 2);
    QStyleOptionComboBox option;
    initStyleOption(&option);
    return style()->sizeFromContents(QStyle::CT_ComboBox, &option, contents, this);
}

std::optional<QString> StudentFilter::selectedId() const
{
    const QString id = currentData().toString();
    // The index is -1 when nothing is current, which counts as no student just like the first
    // entry.
    if (currentIndex() <= 0 || id.isEmpty())
        return std::nullopt;
    return id;
}

void StudentFilter::paintEvent(QPaintEvent *)
{
    // The chosen name on one line, cut with an ellipsis rather than clipped.
    QStylePainter painter(this);
    QStyleOptionComboBox option;
    initStyleOption(&option);
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    // The part of the control left for text beside the arrow. Only the option's copy of the name
    // is shortened to it, so the entry itself keeps the full name that setStudents compares.
    const QRect field = style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
    option.currentText = fontMetrics().elidedText(option.currentText, Qt::ElideRight, field.width());
    painter.drawControl(QStyle::CE_ComboBoxLabel, option);
}

CalendarToolbar::CalendarToolbar(CalendarToolbarCallbacks callbacks, QWidget *parent)
    : QWidget(parent), m_callbacks(std::move(callbacks))
{
    setObjectName(u"calendarToolbar"_s);
    const AppColors &c = appColors();
    m_layout = new QBoxLayout(QBoxLayout::LeftToRight, this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(16);

    auto *titleBlock = new QWidget(this);
    auto *titleLayout = new QVBoxLayout(titleBlock);
    titleLayout->setContentsMargins(0, 0, 0, 0);
    titleLayout->setSpacing(2);
    auto *title = new QLabel(u"Haftalık Randevu Planı"_s, titleBlock);
    title->setObjectName(u"calendarTitle"_s);
    title->setStyleSheet(u"font-size: 20px; font-weight: 800; color: %1;"_s.arg(c.text.name()));
    m_range = new QLabel(titleBlock);
    m_range->setObjectName(u"weekRange"_s);
    m_range->setTextFormat(Qt::PlainText);
    m_range->setStyleSheet(u"font-size: 13px; font-weight: 600; color: %1;"_s.arg(c.mutedText.name()));
    titleLayout->addWidget(title);
    titleLayout->addWidget(m_range);
    // The stretch of 1 gives the spare width of the one-row form to the title, which pushes the
    // controls to the right.
    m_layout->addWidget(titleBlock, 1);

    auto *controls = new QWidget(this);
    controls->setObjectName(u"calendarControls"_s);
    auto *flow = new FlowLayout(7, Qt::AlignLeft, controls);
    flow->setContentsMargins(0, 0, 0, 0);
    // Each call also adds its button to the flow, so the order of the calls is the order on
    // screen. The buttons show no text, so the tip doubles as their accessible name.
    auto iconButton = [&](const QIcon &icon, const QString &name, const QString &tip) {
        auto *button = new QPushButton(icon, QString(), controls);
        button->setObjectName(name);
        button->setToolTip(tip);
        button->setAccessibleName(tip);
        button->setCursor(Qt::PointingHandCursor);
        button->setFixedSize(38, 34);
        button->setStyleSheet(u"QPushButton { padding: 0; }"_s);
        flow->addWidget(button);
        return button;
    };
    QPushButton *previous =
        iconButton(pageSymbolIcon(PageSymbol::ChevronLeft, c.primary), u"previousWeekButton"_s, u"Önceki hafta"_s);
    auto *today = new QPushButton(pageSymbolIcon(PageSymbol::Today, c.primary), u"Bugün"_s, controls);
    today->setObjectName(u"todayButton"_s);
    today->setCursor(Qt::PointingHandCursor);
    today->setFixedHeight(34);
    today->setStyleSheet(u"QPushButton { padding: 0 14px; }"_s);
    flow->addWidget(today);
    QPushButton *next = iconButton(appIcon(AppIcon::ChevronRight, c.primary), u"nextWeekButton"_s, u"Sonraki hafta"_s);
    m_filter = new StudentFilter(controls);
    flow->addWidget(m_filter);
    m_add = new QPushButton(appIcon(AppIcon::Plus, c.onPrimary), u"Randevu Ekle"_s, controls);
    m_add->setObjectName(u"addAppointmentButton"_s);
    m_add->setProperty(kThemeRoleProperty, u"primary"_s);
    m_add->setCursor(Qt::PointingHandCursor);
    m_add->setFixedHeight(34);
    m_add->setStyleSheet(u"QPushButton { padding: 0 16px; }"_s);
    flow->addWidget(m_add);
    m_layout->addWidget(controls, 0);

    // An unset callback is skipped, since calling an empty std::function throws.
    auto call = [](const std::function<void()> &callback) {
        if (callback)
            callback();
    };
    connect(previous, &QPushButton::clicked, this, [this, call] { call(m_callbacks.onPreviousWeek); });
    connect(today, &QPushButton::clicked, this, [this, call] { call(m_callbacks.onToday); });
    connect(next, &QPushButton::clicked, this, [this, call] { call(m_callbacks.onNextWeek); });
    connect(m_add, &QPushButton::clicked, this, [this, call] { call(m_callbacks.onAdd); });
    // The activated signal comes only from a choice by the user, also when the same entry is
    // picked again, so setStudents cannot set off a filter change through it.
    connect(m_filter, &QComboBox::activated, this, [this] {
        if (m_callbacks.onFilterChanged)
            m_callbacks.onFilterChanged(m_filter->selectedId());
    });
}

void CalendarToolbar::setWeekRange(const QString &text)
{
    m_range->setText(text);
}

QString CalendarToolbar::weekRangeText() const
{
    return m_range->text();
}

void CalendarToolbar::setStudents(const QList<CoachStudent> &students, const std::optional<QString> &selectedId)
{
    m_filter->setStudents(students, selectedId);
}

void CalendarToolbar::setAddEnabled(bool enabled)
{
    m_add->setEnabled(enabled);
}

bool CalendarToolbar::isOneRow() const
{
    // The direction itself is the record of the current form, so no separate flag can drift from
    // it.
    return m_layout->direction() == QBoxLayout::LeftToRight;
}

void CalendarToolbar::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const bool oneRow = width() >= kOneRowWidth;
    // Most resizes do not cross the limit and leave the layout alone. At 980 the bar is one row,
    // at 979 it is stacked; the spacing changes along with the direction, 16 between columns and
    // 10 between rows.
    if (oneRow == isOneRow())
        return;
    m_layout->setDirection(oneRow ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    m_layout->setSpacing(oneRow ? 16 : 10);
}
