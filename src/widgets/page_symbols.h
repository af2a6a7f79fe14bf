#pragma once

#include <QColor>
#include <QIcon>
#include <QPixmap>

// The line symbols of the module pages that the shared icon set lacks, on the same 24-unit
// grid and stroke.
enum class PageSymbol {
    EmptyCircle,
    NotePencil,
    Replay,
    TickCircle,
    List,
    Books,
    Dots,
    Search,
    Checklist,
    BarChart,
    TrendUp,
    History,
    Flag,
    OpenBook,
    PlayButton,
    Box,
    Verified,
    Archive,
    Unarchive,
    Bookmark,
    Filter,
    PlayCircle,
    PauseCircle,
    Close,
    ChevronUp,
    ChevronDown,
    OpenInNew,
    PriorityHigh,
    ChevronLeft,
    CrossCircle,
    Repeat,
    Today,
    PersonAdd,
};

class QPainter;
class QRectF;

// Paints the symbol into `box` in `color`, with the stroke scaled to the box.
void paintPageSymbol(QPainter &painter, PageSymbol symbol, const QRectF &box, const QColor &color);
QPixmap pageSymbolPixmap(PageSymbol symbol, const QColor &color, int size, qreal devicePixelRatio = 1.0);
QIcon pageSymbolIcon(PageSymbol symbol, const QColor &color, int size = 24);
