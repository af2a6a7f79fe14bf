/*
 * Provides a selectable chip button, a layout that wraps items onto aligned rows, and a thin
 * progress bar; the three do not depend on each other. The chip derives its whole look in restyle
 * from its selected and compact flags, so a setter that changes one of them must call it. The
 * layout measures and places with the same arrange pass, and the bar stores a cleaned rate that
 * paintEvent draws.
 */
#include "widgets/choice_chip.h"

#include "theme/app_icons.h"
#include "theme/app_theme.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

ChoiceChip::ChoiceChip(const QString &text, const QColor &accent, const QColor &fill, const QColor &idleFill,
                       QWidget *parent)
    : QPushButton(text, parent), m_accent(accent), m_fill(fill), m_idleFill(idleFill)
{
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    setIconSize(QSize(14, 14));
    // A click reports the text and leaves m_selected as it is; the look changes when the owner
    // calls setSelected.
    connect(this, &QPushButton::clicked, this, [this] { emit chosen(this->text()); });
    restyle();
}

void ChoiceChip::setSelected(bool selected)
{
    if (selected == m_selected)
        return;
    m_selected = selected;
    restyle();
}

void ChoiceChip::setCompact(bool compact)
{
    m_compact = compact;
    setIconSize(compact ? QSize(12, 12) : QSize(14, 14));
    restyle();
}

void ChoiceChip::setKeepsTickRoom(bool keep)
{
    // The size hint depends on this flag, so the parent layout has to be told to ask for it again.
    m_keepsTickRoom = keep;
    updateGeometry();
}

QSize ChoiceChip::sizeHint() const
{
    // The base hint already counts the tick when an icon is set, so the room is added only without
    // one: 14 + 4 = 18 pixels, or 12 + 4 = 16 when compact. Both states then ask for the same room
    // for the tick.
    QSize size = QPushButton::sizeHint();
    // A push button widens by the icon and a gap of 4 for its icon.
    if (m_keepsTickRoom && icon().isNull())
        size.rwidth() += iconSize().width() + 4;
    return size;
}

void ChoiceChip::restyle()
{
    const AppColors &colors = appColors();
    const QColor text = m_selected ? m_accent : colors.text;
    const QColor fill = m_selected ? m_fill : m_idleFill;
    const QColor border = m_selected ? m_accent : colors.border.darker(108);
    // The colours are written with name(), which gives #RRGGBB, so any alpha in them is dropped.
    setStyleSheet(QStringLiteral("QPushButton { background: %1; color: %2; border: 1px solid %3; border-radius: 14px;"
                                 " padding: %6; min-height: 18px; font-weight: %4; font-size: %7; }"
                                 "QPushButton:hover { border-color: %5; }")
                      .arg(fill.name(), text.name(), border.name(), m_selected ? u"700"_s : u"600"_s,
                           m_accent.name(), m_compact ? u"4px 9px"_s : u"5px 12px"_s,
                           m_compact ? u"12px"_s : u"13px"_s));
    setIcon(m_selected ? appIcon(AppIcon::Check, m_accent) : QIcon());
}

FlowLayout::FlowLayout(int spacing, Qt::Alignment alignment, QWidget *parent)
    : ComputedLayout(parent), m_gap(spacing), m_alignment(alignment)
{
}

// Splits the items into rows first, then walks the rows, because a row's width and height must be
// known before its items can be aligned. With `apply` false nothing moves and only the height is
// returned.
int FlowLayout::arrange(const QRect &rect, bool apply) const
{
    struct Placed {
        QLayoutItem *item;
        QSize size;
    };
    // Starts with one empty row so that last() is valid; without visible items it stays empty, is
    // skipped below, and the height is 0.
    QList<QList<Placed>> rows(1);
    int rowWidth = 0;
    for (QLayoutItem *item : m_items) {
        if (item->isEmpty())
            continue;
        QSize size = item->sizeHint().boundedTo(QSize(std::max(rect.width(), 1), QWIDGETSIZE_MAX));
        // The first item of a row needs no gap. For width 200, gap 8 and items of 90, 90 and 40:
        // 90 + 8 + 90 = 188 fits, 188 + 8 + 40 = 236 does not, so the third starts a new row.
        const int needed = rows.last().isEmpty() ? size.width() : rowWidth + m_gap + size.width();
        if (!rows.last().isEmpty() && needed > rect.width()) {
            rows.append(QList<Placed>());
            rowWidth = size.width();
        } else {
            rowWidth = needed;
        }
        rows.last().append({item, size});
    }
    int y = rect.y();
    bool first = true;
    for (const QList<Placed> &row : rows) {
        if (row.isEmpty())
            continue;
        if (!first)
            y += m_gap;
        first = false;
        int width = 0;
        int height = 0;
        for (const Placed &placed : row) {
            width += placed.size.width();
            height = std::max(height, placed.size.height());
        }
        width += m_gap * int(row.size() - 1);
        // QRect::right() is x + width - 1, hence the + 1. A row of 188 in a rectangle from 0 with
        // width 200 starts at 199 + 1 - 188 = 12.
        int x = (m_alignment & Qt::AlignRight) ? rect.right() + 1 - width : rect.x();
        if (apply) {
            for (const Placed &placed : row) {
                // Items lower than the row's highest are centred vertically in it.
                placed.item->setGeometry(QRect(QPoint(x, y + (height - placed.size.height()) / 2), placed.size));
                x += placed.size.width() + m_gap;
            }
        }
        y += height;
    }
    return y - rect.y();
}

int FlowLayout::preferredWidth() const
{
    // The width of all visible items on a single row. A gap is added after each and the last one
    // taken off, and the max keeps an empty layout at 0 instead of a negative gap.
    int width = 0;
    for (QLayoutItem *item : m_items)
        if (!item->isEmpty())
            width += item->sizeHint().width() + m_gap;
    return std::max(0, width - m_gap);
}

ProgressLine::ProgressLine(QWidget *parent) : QWidget(parent), m_color(appColors().primary)
{
    setFixedHeight(8);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void ProgressLine::setProgress(double rate, const QColor &color)
{
    // The finite check comes first because clamp would let NaN through; NaN and infinities count
    // as 0.
    m_rate = std::isfinite(rate) ? std::clamp(rate, 0.0, 1.0) : 0.0;
    m_color = color;
    update();
}

void ProgressLine::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const QRectF track = QRectF(rect());
    const double radius = track.height() / 2;
    painter.setBrush(QColor(u"#E2E8F0"_s));
    painter.drawRoundedRect(track, radius, radius);
    if (m_rate > 0) {
        QRectF filled = track;
        // A filled part narrower than the bar's height could not keep its round ends, so a small
        // rate still shows a full dot: at width 200 and height 8, a rate of 0.01 gives 2, drawn as
        // 8.
        filled.setWidth(std::max(track.height(), track.width() * m_rate));
        painter.setBrush(m_color);
        painter.drawRoundedRect(filled, radius, radius);
    }
}
