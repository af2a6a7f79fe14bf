/*
 * Shows an optional date in a framed box and turns mouse and keyboard input into requests. Input
 * emits tapped or cleared and leaves m_date untouched; the shown date changes when setDate is
 * called, which updates the text, swaps the arrow and the clear button, and redraws the frame. The
 * frame's colour also follows keyboard focus, through event.
 */
#include "widgets/date_field.h"

#include "base/formatters.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "widgets/layout_support.h"
#include "widgets/page_pieces.h"
#include "widgets/page_symbols.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {
const QColor kDark(0x0F, 0x17, 0x2A);
} // namespace

DateField::DateField(const QString &label, const QString &explanation, QWidget *parent) : QFrame(parent)
{
    const AppColors &c = appColors();
    // The field itself takes the focus, by Tab or click, so that keyPressEvent receives the keys.
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setAccessibleName(label);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(5);
    auto *caption = styledLabel(label, 12, QFont::DemiBold, c.mutedText, this);
    caption->setObjectName(u"dateFieldLabel"_s);
    layout->addWidget(caption);

    m_box = new QFrame(this);
    m_box->setObjectName(u"dateFieldBox"_s);
    m_box->setMinimumHeight(40);
    QHBoxLayout *row = bareRow(m_box, 8);
    row->setContentsMargins(12, 4, 6, 4);
    auto *symbol = new QLabel(m_box);
    symbol->setPixmap(appIcon(AppIcon::Calendar, c.primary).pixmap(QSize(18, 18), devicePixelRatioF()));
    symbol->setStyleSheet(u"background: transparent; border: none;"_s);
    row->addWidget(symbol);
    m_text = styledLabel(QString(), 13, QFont::Normal, c.mutedText, m_box);
    m_text->setObjectName(u"dateFieldText"_s);
    row->addWidget(m_text, 1);
    m_arrow = new QLabel(m_box);
    m_arrow->setObjectName(u"dateFieldArrow"_s);
    m_arrow->setPixmap(pageSymbolPixmap(PageSymbol::ChevronDown, c.mutedText, 18, devicePixelRatioF()));
    m_arrow->setStyleSheet(u"background: transparent; border: none;"_s);
    row->addWidget(m_arrow);
    m_clear = new QToolButton(m_box);
    m_clear->setObjectName(u"dateFieldClear"_s);
    m_clear->setIcon(pageSymbolIcon(PageSymbol::Close, c.mutedText, 16));
    m_clear->setIconSize(QSize(16, 16));
    m_clear->setToolTip(u"Tarihi temizle"_s);
    m_clear->setAccessibleName(u"Tarihi temizle"_s);
    m_clear->setProperty(kThemeRoleProperty, u"icon"_s);
    m_clear->setFixedSize(28, 28);
    m_clear->setCursor(Qt::PointingHandCursor);
    // Clicking the button leaves the focus where it is; from the keyboard, Delete or Backspace
    // does the same job. The button handles its own mouse events, so clearing does not also emit
    // tapped.
    m_clear->setFocusPolicy(Qt::NoFocus);
    connect(m_clear, &QToolButton::clicked, this, &DateField::cleared);
    row->addWidget(m_clear);
    layout->addWidget(m_box);

    auto *note = styledLabel(explanation, 11, QFont::Normal, c.mutedText, this);
    note->setObjectName(u"dateFieldExplanation"_s);
    note->setWordWrap(true);
    layout->addWidget(note);
    // Must come after the child widgets are made, since setDate uses the text, the arrow, the
    // clear button and the box. It gives the field its empty look.
    setDate(std::nullopt);
}

void DateField::setDate(const std::optional<DateTime> &date)
{
    // Stored before the label is filled, because text() reads m_date.
    m_date = date;
    const AppColors &c = appColors();
    m_text->setText(text());
    m_text->setStyleSheet(
        u"color: %1; background: transparent; border: none;"_s.arg((date ? kDark : c.mutedText).name()));
    // Exactly one of the two is visible: the arrow without a date, the clear button with one.
    m_arrow->setVisible(!date);
    m_clear->setVisible(date.has_value());
    restyleBox();
}

QString DateField::text() const
{
    return m_date ? formatDate(*m_date) : u"Tarih seç"_s;
}

void DateField::restyleBox()
{
    const AppColors &c = appColors();
    const QColor border = hasFocus() ? c.primary : c.outline;
    // The selector names the box because QLabel is a QFrame too: a plain QFrame rule would also
    // match the labels inside and could frame them.
    m_box->setStyleSheet(
        u"QFrame#dateFieldBox { background: %1; border: 1px solid %2; border-radius: 10px; }"_s.arg(
            c.surface.name(), border.name()));
}

void DateField::mouseReleaseEvent(QMouseEvent *event)
{
    // The widget that was pressed also gets a release outside it, so the position is checked:
    // pressing, dragging off the field and letting go asks for nothing. The whole field counts,
    // the caption and explanation included.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        event->accept();
        emit tapped();
        return;
    }
    QFrame::mouseReleaseEvent(event);
}

void DateField::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        emit tapped();
        return;
    case Qt::Key_Delete:
    case Qt::Key_Backspace:
        // Without a date there is nothing to clear, so the key goes on to the base class, which
        // leaves it for the parent widget to handle.
        if (m_date) {
            emit cleared();
            return;
        }
        break;
    default:
        break;
    }
    QFrame::keyPressEvent(event);
}

bool DateField::event(QEvent *event)
{
    // Qt has already moved the focus when it sends these events, so hasFocus() in restyleBox gives
    // the new state. The event still goes to the base class for its normal handling.
    if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)
        restyleBox();
    return QFrame::event(event);
}
