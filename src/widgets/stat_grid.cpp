/*
 * Lays out figure cards in a grid whose column count follows the available width, and paints each
 * card on its own background colour. StatGrid hands its cards to StatGridLayout, which takes
 * columns and cell width from the two free functions and gives the cards of a row one common
 * height. A card derives its symbol's colour from its background once, when it is made, while its
 * three texts can be changed later through the setters.
 */
#include "widgets/stat_grid.h"

#include "theme/app_theme.h"
#include "widgets/elided_label.h"
#include "widgets/layout_support.h"

#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include <cmath>

using namespace Qt::StringLiterals;

int statGridColumns(int availableWidth)
{
    if (availableWidth > 1220)
        return 4;
    if (availableWidth > 860)
        return 2;
    return 1;
}

double statGridCellWidth(int availableWidth)
{
    const int columns = statGridColumns(availableWidth);
    // Left unrounded on purpose, as the layout rounds edges, not widths. 1221 gives four columns
    // of (1221 - 36) / 4 = 296.25, while 1220 gives two of 604.
    return (availableWidth - (columns - 1) * kStatGridGap) / static_cast<double>(columns);
}

namespace {

constexpr int kStatCardMinHeight = 132;

class StatGridLayout final : public ComputedLayout {
public:
    using ComputedLayout::ComputedLayout;

protected:
    // Measuring and placing share this one pass, so the height reported for a width is the height
    // the cards then take. With `apply` false no card is moved.
    int arrange(const QRect &rect, bool apply) const override
    {
        if (m_items.isEmpty())
            return 0;
        const int columns = statGridColumns(rect.width());
        const double cell = statGridCellWidth(rect.width());
        // Whole-pixel edges from the exact cell width, so the row always ends at the right edge.
        // Whole-pixel edges from the exact cell width, so a full row always ends at the right edge.
        auto columnSpan = [&](int column) {
            // Both edges are rounded from the exact position, so errors do not add up along the
            // row. At a width of 1301 the cell is 316.25: the columns start at 0, 328, 657 and 985
            // with widths 316, 317, 316 and 316, and the last ends at 1301.
            const int left = static_cast<int>(std::lround(column * (cell + kStatGridGap)));
            const int right = static_cast<int>(std::lround(column * (cell + kStatGridGap) + cell));
            return std::pair{left, right - left};
        };
        int y = rect.y();
        for (qsizetype start = 0; start < m_items.size(); start += columns) {
            const qsizetype end = std::min<qsizetype>(start + columns, m_items.size());
            int rowHeight = 0;
            // The height of the whole row must be known before its first card is placed, hence two
            // loops. A last row with fewer cards keeps the normal column widths.
            for (qsizetype i = start; i < end; ++i)
                rowHeight = std::max(
                    rowHeight, itemHeightAt(m_items.at(i), columnSpan(static_cast<int>(i - start)).second));
            if (apply) {
                for (qsizetype i = start; i < end; ++i) {
                    const auto [x, width] = columnSpan(static_cast<int>(i - start));
                    m_items.at(i)->setGeometry(QRect(rect.x() + x, y, width, rowHeight));
                }
            }
            y += rowHeight + kStatGridGap;
        }
        // Takes off the gap added after the last row: two rows of 132 give 276. Without the early
        // return above, an empty grid would come out as -12.
        return y - kStatGridGap - rect.y();
    }

    int preferredWidth() const override { return 4 * 260 + 3 * kStatGridGap; }
};

} // namespace

QColor StatCard::accentFor(const QColor &background)
{
    const QColor hsl = background.toHsl();
    // A pure grey has no hue (-1), and a nearly grey one has too faint a hue to build on.
    if (hsl.hslHue() < 0 || hsl.hslSaturationF() < 0.12)
        return appColors().primary;
    // Hue is kept, lightness is fixed and saturation only raised: 0.3 becomes 0.65, 0.8 stays.
    return QColor::fromHslF(hsl.hslHueF(), std::max(0.65f, hsl.hslSaturationF()), 0.42);
}

StatCard::StatCard(const QString &label, const QString &value, const QString &caption, AppIcon icon,
                   const QColor &color, QWidget *parent)
    : QFrame(parent), m_color(color)
{
    setObjectName(u"statCard"_s);
    setProperty(kThemeRoleProperty, u"statCard"_s);
    setMinimumHeight(kStatCardMinHeight);

    const QColor accent = accentFor(color);
    auto *symbol = new QLabel(this);
    symbol->setObjectName(u"statIcon"_s);
    symbol->setFixedSize(32, 32);
    symbol->setAlignment(Qt::AlignCenter);
    symbol->setPixmap(appIcon(icon, accent).pixmap(QSize(18, 18), devicePixelRatioF()));
    QColor square = accent;
    square.setAlphaF(0.12);
    // HexArgb carries the alpha into the style sheet; the plain name() would drop it and give a
    // solid square.
    symbol->setStyleSheet(u"background: %1; border-radius: 9px;"_s.arg(square.name(QColor::HexArgb)));

    m_label = new ElidedLabel(label, 1, this);
    m_label->setObjectName(u"statLabel"_s);
    m_label->setProperty(kThemeRoleProperty, u"statLabel"_s);
    m_value = new ElidedLabel(value, 1, this);
    m_value->setObjectName(u"statValue"_s);
    m_value->setProperty(kThemeRoleProperty, u"statValue"_s);
    m_caption = new ElidedLabel(caption, 2, this);
    m_caption->setObjectName(u"statCaption"_s);
    m_caption->setProperty(kThemeRoleProperty, u"statCaption"_s);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 14, 16, 14);
    layout->setSpacing(4);
    layout->addWidget(symbol, 0, Qt::AlignLeft);
    layout->addSpacing(6);
    layout->addWidget(m_label);
    layout->addWidget(m_value);
    layout->addWidget(m_caption);
    // Takes up the spare height when a taller neighbour stretches the row, so the texts stay
    // together at the top.
    layout->addStretch(1);
}

void StatCard::setValue(const QString &value)
{
    m_value->setText(value);
}
void StatCard::setCaption(const QString &caption)
{
    m_caption->setText(caption);
}
void StatCard::setLabel(const QString &label)
{
    m_label->setText(label);
}
QString StatCard::label() const
{
    return m_label->text();
}
QString StatCard::value() const
{
    return m_value->text();
}
QString StatCard::caption() const
{
    return m_caption->text();
}

void StatCard::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(appColors().border, 1));
    painter.setBrush(m_color);
    // Moved in by half a pixel, so the one-pixel border lies fully inside the widget instead of
    // being cut at its edge.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 14, 14);
}

StatGrid::StatGrid(const QList<StatCard *> &cards, QWidget *parent) : StatGrid(parent)
{
    setCards(cards);
}

StatGrid::StatGrid(QWidget *parent) : QWidget(parent)
{
    setObjectName(u"statGrid"_s);
    auto *layout = new StatGridLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // Tells the layout around the grid to ask for a height at each width, since fewer columns mean
    // more rows.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void StatGrid::setCards(const QList<StatCard *> &cards)
{
    // Cards are handed over once: a second list would replace m_cards while the layout still held
    // the first cards. addWidget also makes the grid the parent of cards made elsewhere.
    Q_ASSERT(m_cards.isEmpty());
    m_cards = cards;
    for (StatCard *card : m_cards)
        layout()->addWidget(card);
}
