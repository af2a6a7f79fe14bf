#pragma once

#include <QColor>
#include <QIcon>

// The few symbols of the weekly programme that the shared icon set lacks, painted the same way.
enum class ProgramSymbol { undo, trash, chevronUp, chevronDown, print, edit, close };
QIcon programSymbol(ProgramSymbol symbol, const QColor &colour);
