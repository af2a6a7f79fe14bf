#include "printing/pdf_canvas.h"

#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPainter>
#include <QPainterPath>
#include <QRegularExpression>
#include <QTextLayout>

#include <algorithm>

using namespace Qt::StringLiterals;

QColor pdfColor(std::uint32_t argb)
{
    return QColor(int((argb >> 16) & 0xFF), int((argb >> 8) & 0xFF), int(argb & 0xFF));
}

QString pdfSafeText(const QString &text, bool unicode) { return unicode ? text : foldPdfText(text); }

QString pdfFileStem(const QString &name)
{
    static const QRegularExpression others(u"[^a-z0-9]+"_s);
    QString out = foldPdfText(name).replace(others, u"_"_s);
    while (out.startsWith(u'_'))
        out.remove(0, 1);
    while (out.endsWith(u'_'))
        out.chop(1);
    return out.isEmpty() ? u"ogrenci"_s : out;
}

PdfCanvas::PdfCanvas(QPainter &painter, const PdfFontSet &fonts)
    : m_painter(painter), m_fonts(fonts), m_scale(painter.device()->logicalDpiY() / 72.0)
{
}

QFont PdfCanvas::font(double size, bool bold) const
{
    QFont f(bold ? m_fonts.boldFamily : m_fonts.regularFamily);
    f.setPointSizeF(size);
    f.setBold(bold);
    f.setKerning(true);
    return f;
}

double PdfCanvas::lineHeight(const QFont &font) const
{
    return QFontMetricsF(font, m_painter.device()).height() / m_scale;
}

double PdfCanvas::textWidth(const QFont &font, const QString &text) const
{
    return QFontMetricsF(font, m_painter.device()).horizontalAdvance(text) / m_scale;
}

QString PdfCanvas::elided(const QFont &font, const QString &text, double width) const
{
    return QFontMetricsF(font, m_painter.device()).elidedText(text, Qt::ElideRight, width * m_scale);
}

QStringList PdfCanvas::wrap(const QFont &font, const QString &text, double width, int maxLines) const
{
    QTextLayout layout(text, font, m_painter.device());
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    QList<QPair<int, int>> spans;
    layout.beginLayout();
    for (;;) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(width * m_scale);
        spans.append({line.textStart(), line.textLength()});
    }
    layout.endLayout();
    QStringList lines;
    const qsizetype kept = maxLines > 0 ? std::min<qsizetype>(maxLines, spans.size()) : spans.size();
    for (qsizetype i = 0; i < kept; ++i) {
        QString piece = text.mid(spans[i].first, spans[i].second).trimmed();
        if (i == kept - 1 && kept < spans.size())
            piece = elided(font, text.mid(spans[i].first).trimmed(), width);
        lines.append(piece);
    }
    if (lines.isEmpty())
        lines.append(QString());
    return lines;
}

void PdfCanvas::box(const QRectF &rect, const QColor &fill, double radius, const QColor &border, double borderWidth)
{
    QPainterPath path;
    path.addRoundedRect(scaled(rect), radius * m_scale, radius * m_scale);
    m_painter.fillPath(path, fill);
    if (border.isValid() && borderWidth > 0) {
        QPen pen(border);
        pen.setWidthF(borderWidth * m_scale);
        m_painter.strokePath(path, pen);
    }
}

void PdfCanvas::rule(const QPointF &from, const QPointF &to, const QColor &color, double width)
{
    QPen pen(color);
    pen.setWidthF(width * m_scale);
    pen.setCapStyle(Qt::FlatCap);
    m_painter.setPen(pen);
    m_painter.drawLine(from * m_scale, to * m_scale);
}

void PdfCanvas::text(const QRectF &rect, const QFont &font, const QColor &color, const QString &text, int flags)
{
    m_painter.setFont(font);
    m_painter.setPen(color);
    m_painter.drawText(scaled(rect), flags | Qt::TextSingleLine, text);
}

void PdfCanvas::clip(const QRectF &rect) { m_painter.setClipRect(scaled(rect)); }

void PdfCanvas::unclip() { m_painter.setClipping(false); }

void PdfCanvas::translate(const QPointF &offset) { m_painter.translate(offset * m_scale); }

void PdfCanvas::monogram(const QPointF &topLeft)
{
    const QRectF square(topLeft, QSizeF(kMonogramSize, kMonogramSize));
    box(square, pdfColor(0xFF2563EB), 5);
    text(square, font(16, true), Qt::white, u"V"_s, Qt::AlignCenter);
}

QRectF PdfCanvas::scaled(const QRectF &rect) const
{
    return {rect.x() * m_scale, rect.y() * m_scale, rect.width() * m_scale, rect.height() * m_scale};
}
