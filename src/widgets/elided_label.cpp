#include "widgets/elided_label.h"

#include <QEvent>
#include <QHash>
#include <QFontMetrics>
#include <QPainter>
#include <QTextLayout>

namespace {

// A line box that holds every glyph of the font's Turkish capitals: a font's ascent often ends
// below the dots and breves of Ö, Ü, İ and Ğ, which a box one line-spacing high cuts off.
struct LineBox {
    int ascent;
    int height;
};

LineBox measureLineBox(const QFont &font)
{
    const QFontMetrics metrics(font);
    const int ascent = std::max(metrics.ascent(), -metrics.tightBoundingRect(QStringLiteral("ÖÜİĞŞÇÂ")).top() + 1);
    return {ascent, std::max(metrics.lineSpacing(), ascent + metrics.descent() + 1)};
}

// Measured once per font: the capitals are shaped for every measure, and a page asks for the
// line box of its labels at every layout pass and every paint.
LineBox lineBoxOf(const QFont &font)
{
    static QHash<QString, LineBox> boxes;
    const QString key = font.key();
    const auto found = boxes.constFind(key);
    if (found != boxes.constEnd())
        return *found;
    const LineBox box = measureLineBox(font);
    boxes.insert(key, box);
    return box;
}

} // namespace

ElidedLabel::ElidedLabel(const QString &text, int maxLines, QWidget *parent)
    : QFrame(parent), m_text(text), m_maxLines(std::max(1, maxLines))
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
}

void ElidedLabel::setText(const QString &text)
{
    if (text == m_text)
        return;
    m_text = text;
    textChanged();
}

void ElidedLabel::setTextColour(const QColor &colour)
{
    m_textColour = colour;
    update();
}

void ElidedLabel::setMaxLines(int lines)
{
    m_maxLines = std::max(1, lines);
    textChanged();
}

void ElidedLabel::textChanged()
{
    m_textWidth = -1;
    m_linesWidth = -1;
    m_lineCounts = {};
    updateGeometry();
    update();
}

QStringList elidedLines(const QString &text, const QFont &font, int width, int maxLines)
{
    QStringList lines;
    maxLines = std::max(1, maxLines);
    if (text.isEmpty() || width <= 0)
        return lines;
    const QFontMetrics metrics(font);
    QString flat = text;
    flat.replace(QLatin1Char('\n'), QLatin1Char(' '));
    if (maxLines == 1) {
        lines << metrics.elidedText(flat, Qt::ElideRight, width);
        return lines;
    }
    QTextLayout layout(flat, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    while (lines.size() < maxLines) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(width);
        if (lines.size() == maxLines - 1) {
            lines << metrics.elidedText(flat.mid(line.textStart()), Qt::ElideRight, width);
            break;
        }
        lines << flat.mid(line.textStart(), line.textLength()).trimmed();
    }
    layout.endLayout();
    return lines;
}

QStringList ElidedLabel::visibleLines(int width) const
{
    // Layouts and paints ask again and again at the same width; the text is laid out once per width.
    if (width != m_linesWidth) {
        m_linesWidth = width;
        m_lines = elidedLines(m_text, font(), width, m_maxLines);
    }
    return m_lines;
}

int ElidedLabel::heightForWidth(int width) const
{
    // One line at most stands one line high, whatever the width: no need to lay the text out.
    if (m_maxLines == 1)
        return lineBoxOf(font()).height + contentsMargins().top() + contentsMargins().bottom();
    const int textWidth = width - contentsMargins().left() - contentsMargins().right();
    int count = -1;
    for (const LineCount &known : m_lineCounts)
        if (known.width == textWidth)
            count = known.lines;
    if (count < 0) {
        count = std::max<int>(1, static_cast<int>(visibleLines(textWidth).size()));
        m_lineCounts[m_nextLineCount] = {textWidth, count};
        m_nextLineCount = (m_nextLineCount + 1) % m_lineCounts.size();
    }
    return lineBoxOf(font()).height * count + contentsMargins().top() + contentsMargins().bottom();
}

QSize ElidedLabel::sizeHint() const
{
    if (m_textWidth < 0)
        m_textWidth = QFontMetrics(font()).horizontalAdvance(m_text);
    const int width = std::min(m_textWidth, 320) + contentsMargins().left() + contentsMargins().right();
    return {width, heightForWidth(width)};
}

QSize ElidedLabel::minimumSizeHint() const
{
    const QFontMetrics metrics(font());
    // A single line keeps the height it has at any width, as heightForWidth gives it.
    const int height = m_maxLines == 1 ? heightForWidth(0) : lineBoxOf(font()).height;
    return {metrics.horizontalAdvance(QStringLiteral("…")) * 2, height};
}

void ElidedLabel::paintEvent(QPaintEvent *event)
{
    QFrame::paintEvent(event);
    QPainter painter(this);
    painter.setPen(m_textColour.value_or(palette().color(foregroundRole())));
    const QRect area = contentsRect();
    const LineBox box = lineBoxOf(font());
    const QStringList lines = visibleLines(area.width());
    // Lines stand on their baselines and are never clipped to a box of their own.
    int y = area.top();
    for (const QString &line : lines) {
        painter.drawText(QPoint(area.left(), y + box.ascent), line);
        y += box.height;
    }
}

void ElidedLabel::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) {
        m_textWidth = -1;
        m_linesWidth = -1;
        m_lineCounts = {};
        updateGeometry();
    }
    QFrame::changeEvent(event);
}
