/*
 * Supplies the grid's fonts, colours and text lines, a pill that measures and paints its own text,
 * and a fade that drives repaints. The pill's size hints and its painting both go through lines(),
 * so the height it asks for matches the lines it draws. The fade only keeps a number and calls for
 * updates; its target reads the number when it paints.
 */
#include "pages/programme/program_grid_pieces.h"

#include "widgets/elided_label.h"

#include <QEvent>
#include <QFontMetrics>
#include <QPainter>
#include <QPalette>
#include <QVariantAnimation>

#include <algorithm>

using namespace Qt::StringLiterals;
using namespace program_grid;

namespace {

constexpr int kPillPadding = 7;

} // namespace

QColor program_grid::withAlpha(QColor colour, double alpha)
{
    colour.setAlphaF(float(std::clamp(alpha, 0.0, 1.0)));
    return colour;
}

QFont program_grid::sizedFont(const QFont &base, int pixelSize, QFont::Weight weight)
{
    QFont font = base;
    font.setPixelSize(pixelSize);
    font.setWeight(weight);
    return font;
}

ElidedLabel *program_grid::textLine(const QString &text, int maxLines, const QFont &font, const QColor &colour,
                                    QWidget *parent)
{
    auto *label = new ElidedLabel(text, maxLines, parent);
    label->setFont(font);
    label->setTextColour(colour);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return label;
}

// ---- pill -------------------------------------------------------------------------------------

PillLabel::PillLabel(const QString &text, const QColor &textColour, const QColor &fill, QWidget *parent)
    : QWidget(parent), m_text(text), m_textColour(textColour), m_fill(fill)
{
    setFont(sizedFont(font(), 11, QFont::Bold));
    QSizePolicy policy(QSizePolicy::Maximum, QSizePolicy::Preferred);
    // Layouts ask heightForWidth() only when the policy says so; without it a pill broken onto two
    // lines would get the height of one.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void PillLabel::setOutline(const QColor &colour)
{
    m_outline = colour;
    update();
}

int PillLabel::textWidth() const
{
    // Measured once per font: layouts ask at every pass.
    if (m_textWidth < 0)
        m_textWidth = QFontMetrics(font()).horizontalAdvance(m_text);
    return m_textWidth;
}

void PillLabel::changeEvent(QEvent *event)
{
    // The kept width belongs to the old font; -1 makes textWidth() measure again.
    if (event->type() == QEvent::FontChange)
        m_textWidth = -1;
    QWidget::changeEvent(event);
}

QStringList PillLabel::lines(int width) const
{
    const QFontMetrics metrics(font());
    // The text gets the width less the padding on both sides: 60 leaves 60 - 14 = 46 pixels.
    const int room = width - 2 * kPillPadding;
    if (textWidth() <= room)
        return {m_text};
    // Too narrow for one line: break after the clock times, where the text has its natural joint.
    const qsizetype joint = m_text.lastIndexOf(u" | "_s);
    if (joint < 0)
        return {metrics.elidedText(m_text, Qt::ElideRight, room)};
    // The three characters of the joint are dropped: in "A | B" it lies at 1, so the lines are "A"
    // and, from 4 on, "B". Each is cut on its own if still too wide.
    return {metrics.elidedText(m_text.left(joint), Qt::ElideRight, room),
            metrics.elidedText(m_text.mid(joint + 3), Qt::ElideRight, room)};
}

int PillLabel::heightForWidth(int width) const
{
    // The 6 is 3 pixels above and 3 below the text. A font 14 high gives 20 for one line and 34
    // for two.
    return QFontMetrics(font()).height() * int(lines(width).size()) + 6;
}

QSize PillLabel::sizeHint() const
{
    const int width = textWidth() + 2 * kPillPadding;
    return {width, heightForWidth(width)};
}

QSize PillLabel::minimumSizeHint() const
{
    const QFontMetrics metrics(font());
    return {metrics.horizontalAdvance(u"…"_s) + 2 * kPillPadding, metrics.height() + 6};
}

void PillLabel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QStringList shown = lines(width());
    const QFontMetrics metrics(font());
    int textWidth = 0;
    for (const QString &line : shown)
        textWidth = std::max(textWidth, metrics.horizontalAdvance(line));
    // The box hugs the widest line, even when the widget is wider. The half-pixel inset puts the
    // 1-pixel outline on whole pixels.
    const QRectF box = QRectF(0, 0, std::min(width(), textWidth + 2 * kPillPadding), height()).adjusted(0.5, 0.5, -0.5, -0.5);
    const double radius = std::min(box.height() / 2, 9.0);
    painter.setPen(m_outline.isValid() ? QPen(m_outline, 1) : QPen(Qt::NoPen));
    painter.setBrush(m_fill);
    painter.drawRoundedRect(box, radius, radius);
    painter.setPen(m_textColour);
    int y = 3;
    for (const QString &line : shown) {
        // The +1 gives back the pixel lost to the inset: a 40-wide text has a box of 54 - 1 = 53,
        // and 53 - 14 + 1 is 40 again.
        painter.drawText(QRect(kPillPadding, y, int(box.width()) - 2 * kPillPadding + 1, metrics.height()),
                         Qt::AlignLeft | Qt::AlignVCenter, line);
        y += metrics.height();
    }
}

// ---- highlight fade ---------------------------------------------------------------------------

HighlightFade::HighlightFade(QWidget *target) : QObject(target), m_target(target), m_animation(new QVariantAnimation(this))
{
    m_animation->setDuration(120);
    connect(m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        m_value = value.toDouble();
        m_target->update();
    });
}

void HighlightFade::setOn(bool on)
{
    // Drag moves repeat the same state many times; restarting on each would keep drawing the fade
    // out.
    if (on == m_on)
        return;
    m_on = on;
    m_animation->stop();
    // Starting from the present value lets a fade turn round halfway without a jump, say from 0.4
    // back to 0.
    m_animation->setStartValue(m_value);
    m_animation->setEndValue(on ? 1.0 : 0.0);
    m_animation->start();
}
