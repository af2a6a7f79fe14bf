#pragma once

#include <QColor>
#include <QIcon>

class QPainter;
class QRectF;

// The line symbols of the counselling page that the shared sets lack, on the same 24-unit grid.
enum class CounsellingSymbol { Print, Verified, FilterOff, DragHandle, Close, PlaylistAdd, ArrowUp, ArrowDown };

void paintCounsellingSymbol(QPainter &painter, CounsellingSymbol symbol, const QRectF &box, const QColor &color);
QIcon counsellingIcon(CounsellingSymbol symbol, const QColor &color, int size = 24);
