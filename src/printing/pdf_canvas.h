#pragma once

#include "printing/pdf_font_loader.h"

#include <QColor>
#include <QFont>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QStringList>

#include <cstdint>

class QPainter;

// An opaque colour made of the red, green and blue bytes of 0xAARRGGBB; the alpha byte is ignored.
QColor pdfColor(std::uint32_t argb);

// A text as a printed document writes it: unchanged with the embedded fonts, folded (foldPdfText)
// with the built-in fall-back, which has no Turkish letters.
QString pdfSafeText(const QString &text, bool unicode);

// The stem of a printed document's file name: the folded name with every run of characters other
// than a to z and 0 to 9 made one "_", without "_" at either end; "ogrenci" when nothing remains.
QString pdfFileStem(const QString &name);

// Paints a printed document in PDF points on any device: the PDF writer, a printer, an image.
// Positions and sizes are points; text is measured on the painter's device, so what is measured is
// what is painted. The texts it is handed are painted as given: callers fold them with safe().
class PdfCanvas {
public:
    PdfCanvas(QPainter &painter, const PdfFontSet &fonts);

    QPainter &painter() const { return m_painter; }
    bool unicode() const { return m_fonts.unicode; }
    QString safe(const QString &text) const { return pdfSafeText(text, m_fonts.unicode); }

    QFont font(double size, bool bold) const;
    double lineHeight(const QFont &font) const;
    double textWidth(const QFont &font, const QString &text) const;
    QString elided(const QFont &font, const QString &text, double width) const;
    // The text broken into lines of at most `width`, at word boundaries where it can (anywhere in a
    // word longer than the line); at most maxLines lines (0: no limit), the last kept one elided.
    QStringList wrap(const QFont &font, const QString &text, double width, int maxLines = 0) const;

    // A filled box with rounded corners; a border when a colour and width are given.
    void box(const QRectF &rect, const QColor &fill, double radius, const QColor &border = QColor(),
             double borderWidth = 0);
    void rule(const QPointF &from, const QPointF &to, const QColor &color, double width);
    // One line of text in the rectangle, aligned by `flags`.
    void text(const QRectF &rect, const QFont &font, const QColor &color, const QString &text,
              int flags = Qt::AlignLeft | Qt::AlignTop);
    void clip(const QRectF &rect);
    void unclip();
    // Moves the origin of what follows by `offset` points (the painter's save and restore undo it).
    void translate(const QPointF &offset);

    // The documents' monogram: a 30 × 30 square in #2563EB with corners of 5 holding a white bold
    // "V" of 16, never folded.
    static constexpr double kMonogramSize = 30;
    void monogram(const QPointF &topLeft);

private:
    QRectF scaled(const QRectF &rect) const;

    QPainter &m_painter;
    PdfFontSet m_fonts;
    double m_scale;
};
