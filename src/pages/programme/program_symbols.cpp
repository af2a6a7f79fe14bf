/*
 * Draws line symbols from paths on a 24 by 24 grid and hands them out as icons. The first request
 * for a symbol and colour paints each size in a normal and a disabled tint; later requests get the
 * icon kept in a table that lives as long as the program.
 */
#include "pages/programme/program_symbols.h"

#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <utility>

namespace {

void paintSymbol(QPainter &painter, ProgramSymbol symbol, const QRectF &box, const QColor &colour)
{
    painter.save();
    painter.translate(box.topLeft());
    // Maps the 24-unit grid onto the box, pen included: at 16 pixels the scale is 0.67, so the
    // 2-unit pen draws about 1.3 pixels wide. The save and restore around it keep this from the
    // caller's painter.
    painter.scale(box.width() / 24.0, box.height() / 24.0);
    QPen pen(colour, 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    painter.setPen(pen);
    // Outlines only: a brush would also fill the open strokes, as if their ends were joined.
    painter.setBrush(Qt::NoBrush);
    QPainterPath path;
    // There is no default case: a new symbol without a case here leaves the path empty and gives a
    // blank icon.
    switch (symbol) {
    case ProgramSymbol::undo:
        // The arrow head comes first, then a second stroke from its tip at (4, 9) that runs right,
        // bends down and returns to the left.
        path.moveTo(9, 14);
        path.lineTo(4, 9);
        path.lineTo(9, 4);
        path.moveTo(4, 9);
        path.lineTo(14.5, 9);
        path.cubicTo(18, 9, 20.5, 11.5, 20.5, 15);
        path.cubicTo(20.5, 18.5, 18, 21, 14.5, 21);
        path.lineTo(11, 21);
        break;
    case ProgramSymbol::trash:
        path.moveTo(4, 6.5);
        path.lineTo(20, 6.5);
        path.moveTo(9, 6.5);
        path.lineTo(9.5, 3.5);
        path.lineTo(14.5, 3.5);
        path.lineTo(15, 6.5);
        path.moveTo(6, 6.5);
        path.lineTo(7, 20.5);
        path.lineTo(17, 20.5);
        path.lineTo(18, 6.5);
        path.moveTo(10, 10.5);
        path.lineTo(10, 16.5);
        path.moveTo(14, 10.5);
        path.lineTo(14, 16.5);
        break;
    case ProgramSymbol::chevronUp:
        path.moveTo(6, 15);
        path.lineTo(12, 9);
        path.lineTo(18, 15);
        break;
    case ProgramSymbol::chevronDown:
        path.moveTo(6, 9);
        path.lineTo(12, 15);
        path.lineTo(18, 9);
        break;
    case ProgramSymbol::print:
        path.moveTo(7, 8);
        path.lineTo(7, 3.5);
        path.lineTo(17, 3.5);
        path.lineTo(17, 8);
        path.addRoundedRect(QRectF(3.5, 8, 17, 8.5), 2, 2);
        path.addRect(QRectF(7, 13.5, 10, 7));
        break;
    case ProgramSymbol::edit:
        path.moveTo(4, 20);
        path.lineTo(4.8, 16);
        path.lineTo(15.5, 5.3);
        path.lineTo(18.7, 8.5);
        path.lineTo(8, 19.2);
        path.closeSubpath();
        path.moveTo(13.5, 7.3);
        path.lineTo(16.7, 10.5);
        break;
    case ProgramSymbol::close:
        path.moveTo(6, 6);
        path.lineTo(18, 18);
        path.moveTo(18, 6);
        path.lineTo(6, 18);
        break;
    }
    painter.drawPath(path);
    painter.restore();
}

} // namespace

QIcon programSymbol(ProgramSymbol symbol, const QColor &colour)
{
    // Painted once for each symbol and colour: the steppers, the cards and the buttons of a page
    // ask for the same few again each time it is made.
    static QHash<std::pair<int, QRgb>, QIcon> painted;
    // The key holds the alpha as well, so two strengths of one colour get separate icons. The
    // disabled tint is the same for all and needs no place in it.
    const std::pair<int, QRgb> key{int(symbol), colour.rgba()};
    if (const auto found = painted.constFind(key); found != painted.cend())
        return *found;
    QIcon icon;
    const QColor disabled = QColor(0x94, 0xA3, 0xB8);
    for (int size : {16, 20, 24, 32}) {
        for (const auto &[mode, tint] : {std::pair{QIcon::Normal, colour}, std::pair{QIcon::Disabled, disabled}}) {
            // Twice the pixels at a device ratio of 2: size 16 makes a 32 by 32 pixmap, while the
            // painter still works in 16 by 16 units, as the box below expects.
            QPixmap pixmap(size * 2, size * 2);
            pixmap.setDevicePixelRatio(2);
            // A new pixmap's content is undefined, so it must be cleared before anything is
            // painted on it.
            pixmap.fill(Qt::transparent);
            QPainter painter(&pixmap);
            painter.setRenderHint(QPainter::Antialiasing);
            paintSymbol(painter, symbol, QRectF(0, 0, size, size), tint);
            // The painter has to let go of the pixmap before the icon takes it.
            painter.end();
            icon.addPixmap(pixmap, mode);
        }
    }
    painted.insert(key, icon);
    return icon;
}
