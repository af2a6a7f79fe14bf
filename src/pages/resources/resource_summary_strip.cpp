/*
 * Shows a student's overall progress as a ring beside four counts, and rearranges itself by width.
 * The strip's constructor adds head, divider and values in that order, and SummaryStripLayout
 * finds them by position, so the two must change together. New figures enter through setValues,
 * which passes them to the ring and to the value widgets and derives the warning colours from the
 * overdue count. The value widgets draw their own separating line, so they need no divider between
 * them in either arrangement.
 */
#include "pages/resources/resource_summary_strip.h"

#include "pages/resources/circular_resource_progress.h"
#include "pages/resources/resource_widgets.h"
#include "theme/app_theme.h"
#include "widgets/column_grid.h"
#include "widgets/elided_label.h"
#include "widgets/layout_support.h"
#include "widgets/page_pieces.h"

#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// The strip's three parts: the ring with its texts, the divider and the values. Side by side from
// the threshold (the divider hidden), else stacked.
class SummaryStripLayout final : public ThresholdLayout {
public:
    using ThresholdLayout::ThresholdLayout;

protected:
    // Measures and places with the same arithmetic: the height is returned either way, and
    // geometry and the divider's visibility change only if apply is set. Keep both uses in step,
    // or the strip gets a height that does not fit its parts.
    int arrange(const QRect &rect, bool apply) const override
    {
        // The parts are added one at a time, so the layout can hold fewer than three; the indexes
        // below would then be out of range.
        if (m_items.size() < 3)
            return 0;
        QLayoutItem *head = m_items[0];
        QLayoutItem *divider = m_items[1];
        QLayoutItem *values = m_items[2];
        if (isWide(rect.width())) {
            const int valuesWidth = std::min(values->sizeHint().width(), rect.width());
            // The values get their preferred width first and the head takes the rest: of 1000
            // pixels, values wanting 448 leave 1000 - 448 - 14 = 538. The clamp prevents a
            // negative width when less than the gap is left.
            const int headWidth = std::max(0, rect.width() - valuesWidth - kGap);
            // The taller part sets the height and the other is centred in it: with a head of 58
            // and values of 50, the values start 4 pixels down.
            const int h = std::max(itemHeightAt(head, headWidth), itemHeightAt(values, valuesWidth));
            if (apply) {
                const int headHeight = itemHeightAt(head, headWidth);
                head->setGeometry(QRect(rect.x(), rect.y() + (h - headHeight) / 2, headWidth, headHeight));
                // Showing or hiding a child makes Qt lay out its parent again, so this is done
                // only when the state has to change. isHidden asks for the divider's own flag, not
                // whether it is on screen.
                if (!divider->widget()->isHidden())
                    divider->widget()->hide();
                const int valuesHeight = itemHeightAt(values, valuesWidth);
                // QRect::right() is x + width - 1, so the 1 is added back to end flush with the
                // edge. With x 18, width 1000 and values of 448, they start at 570, just 14 past
                // the head's end at 556.
                values->setGeometry(QRect(rect.right() + 1 - valuesWidth, rect.y() + (h - valuesHeight) / 2,
                                          valuesWidth, valuesHeight));
            }
            return h;
        }
        // Stacked, the gap stands above and below the one-pixel divider: a head of 58 puts the
        // divider at 72 and the values at 87, and values of 50 make 137 in all.
        const int headHeight = itemHeightAt(head, rect.width());
        const int valuesHeight = itemHeightAt(values, rect.width());
        if (apply) {
            head->setGeometry(QRect(rect.x(), rect.y(), rect.width(), headHeight));
            if (divider->widget()->isHidden())
                divider->widget()->show();
            divider->setGeometry(QRect(rect.x(), rect.y() + headHeight + kGap, rect.width(), 1));
            values->setGeometry(
                QRect(rect.x(), rect.y() + headHeight + 2 * kGap + 1, rect.width(), valuesHeight));
        }
        return headHeight + 2 * kGap + 1 + valuesHeight;
    }

private:
    static constexpr int kGap = 14;
};

} // namespace

ResourceSummaryValue::ResourceSummaryValue(const QString &label, QWidget *parent) : QWidget(parent)
{
    setFixedWidth(kWidth);
    auto *layout = new QVBoxLayout(this);
    // The left margin keeps the texts clear of the line that paintEvent draws at the left edge.
    layout->setContentsMargins(16, 2, 8, 2);
    layout->setSpacing(2);
    m_value = styledLabel(u"0"_s, 22, QFont::ExtraBold, resource_colors::dark, this);
    m_value->setObjectName(u"summaryValue"_s);
    layout->addWidget(m_value);
    layout->addWidget(styledLabel(label, 11, QFont::DemiBold, appColors().mutedText, this));
}

void ResourceSummaryValue::setValue(const QString &value, const QColor &color)
{
    // Kept for color(), since the label holds the colour only inside its style sheet.
    m_color = color;
    m_value->setText(value);
    // Replaces the label's whole style sheet, so the background and border rules have to be
    // repeated here.
    m_value->setStyleSheet(u"color: %1; background: transparent; border: none;"_s.arg(color.name()));
}

QString ResourceSummaryValue::value() const
{
    return m_value->text();
}

void ResourceSummaryValue::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    // One pixel wide and 4 short of the top and bottom: at a height of 50 it is 42 long.
    p.fillRect(QRect(0, 4, 1, height() - 8), appColors().border);
}

ResourceSummaryStrip::ResourceSummaryStrip(QWidget *parent) : QFrame(parent)
{
    const AppColors &c = appColors();
    setObjectName(u"resourceSummaryStrip"_s);
    setProperty(kThemeRoleProperty, u"card"_s);
    auto *layout = new SummaryStripLayout(kOneLineWidth, this);
    layout->setContentsMargins(18, 16, 18, 16);

    auto *head = new QWidget(this);
    QHBoxLayout *headLayout = bareRow(head, 14);
    m_ring = new CircularResourceProgress(kRingSize, head);
    m_ring->setObjectName(u"overallRing"_s);
    headLayout->addWidget(m_ring, 0, Qt::AlignVCenter);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(3);
    QLabel *title =
        styledLabel(u"Genel kaynak ilerlemesi"_s, 15, QFont::ExtraBold, resource_colors::dark, head);
    title->setObjectName(u"summaryTitle"_s);
    texts->addWidget(title);
    ElidedLabel *caption =
        elidedText(u"Atanan kaynakların tamamlanma durumu"_s, 12, QFont::Normal, c.mutedText, head);
    caption->setObjectName(u"summaryCaption"_s);
    // Ignoring the text's width lets the caption shrink and be cut instead of forcing the head
    // wider.
    caption->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    texts->addWidget(caption);
    headLayout->addLayout(texts, 1);
    layout->addWidget(head);

    auto *divider = new QFrame(this);
    divider->setObjectName(u"summaryDivider"_s);
    divider->setStyleSheet(u"background: %1; border: none;"_s.arg(c.border.name()));
    layout->addWidget(divider);

    auto *values = new QWidget(this);
    values->setObjectName(u"summaryValues"_s);
    // Without spacing, the four fixed widths of 112 need 448 for one row; in less room they wrap.
    auto *flow = new FlowRowLayout(0, values);
    flow->setContentsMargins(0, 0, 0, 0);
    m_total = new ResourceSummaryValue(u"Toplam"_s, values);
    m_inProgress = new ResourceSummaryValue(u"Devam ediyor"_s, values);
    m_completed = new ResourceSummaryValue(u"Tamamlandı"_s, values);
    m_overdue = new ResourceSummaryValue(u"Geciken"_s, values);
    m_total->setObjectName(u"summaryTotal"_s);
    m_inProgress->setObjectName(u"summaryInProgress"_s);
    m_completed->setObjectName(u"summaryCompleted"_s);
    m_overdue->setObjectName(u"summaryOverdue"_s);
    for (ResourceSummaryValue *value : {m_total, m_inProgress, m_completed, m_overdue})
        flow->addWidget(value);
    layout->addWidget(values);
    // Has to come after the ring and the four values exist, as it writes to all of them. It gives
    // the strip its zeros and resting colours before any data arrives.
    setValues({}, 0);
}

void ResourceSummaryStrip::setValues(const StudentResourceCounts &counts, double overallProgress)
{
    // A single overdue resource is enough to turn the ring amber and its count red; at zero they
    // are blue and grey.
    const bool late = counts.overdue > 0;
    m_ring->setProgress(overallProgress, late ? state_colors::amber : state_colors::blue, false);
    m_total->setValue(QString::number(counts.total), resource_colors::dark);
    m_inProgress->setValue(QString::number(counts.inProgress), resource_colors::dark);
    m_completed->setValue(QString::number(counts.completed), resource_colors::dark);
    m_overdue->setValue(QString::number(counts.overdue), late ? state_colors::red : state_colors::grey);
}

bool ResourceSummaryStrip::isOneLine() const
{
    // The unchecked cast holds because the constructor installs a SummaryStripLayout; another kind
    // of layout here would make it undefined behaviour.
    return static_cast<const ThresholdLayout *>(layout())->isWideNow();
}
