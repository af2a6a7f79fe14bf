#pragma once

#include "theme/app_icons.h"

#include <QColor>
#include <QIcon>

class QPainter;
class QRectF;

// The symbols of the coach notes page that the application's icon set does not draw, on the same
// 24-unit grid and stroke.
enum class NoteSymbol {
    Repeat,
    Today,
    Event,
    TickCircle,
    Close,
    Minus,
    Exclamation,
    Save,
    Snooze,
};

void paintNoteSymbol(QPainter &painter, NoteSymbol symbol, const QRectF &box, const QColor &color);
QIcon noteSymbol(NoteSymbol symbol, const QColor &color);

// A symbol of either set, so tables can name them alike.
struct NoteTableSymbol {
    enum class Set { app, note } set = Set::app;
    AppIcon app = AppIcon::Note;
    NoteSymbol note = NoteSymbol::Repeat;

    static NoteTableSymbol of(AppIcon icon) { return {Set::app, icon, NoteSymbol::Repeat}; }
    static NoteTableSymbol of(NoteSymbol symbol) { return {Set::note, AppIcon::Note, symbol}; }
    QIcon icon(const QColor &color) const { return set == Set::app ? appIcon(app, color) : noteSymbol(note, color); }
};
