#pragma once

// Dragging a block of the weekly programme: what a dragged card carries and where a drop lands.
// Plain values and functions, so drops are resolved and tested without a real drag.

#include "engine/weekly_plan_editor_service.h"

#include <QPoint>
#include <QSize>
#include <QString>

#include <optional>

class QMimeData;

// What a dragged block card carries.
struct DraggedProgramBlock {
    QString dayName;
    QString blockId;
    bool operator==(const DraggedProgramBlock &) const = default;

    static QString mimeType();
    QMimeData *toMimeData() const;
    // None for data of any other kind or shape (drags from other applications included).
    static std::optional<DraggedProgramBlock> fromMimeData(const QMimeData *data);
};

// Where a drop lands: into a section (a move) or onto another block (a swap).
struct ProgramDrop {
    enum class Kind { move, swap };
    Kind kind = Kind::move;
    QString dayName;
    ProgramTimePeriod period = ProgramTimePeriod::morning;
    QString targetBlockId; // swap only
    bool operator==(const ProgramDrop &) const = default;
};

// A card takes every dragged block but itself.
bool cardAcceptsDrop(const DraggedProgramBlock &dragged, const DraggedProgramBlock &card);
// The innermost target under the pointer that accepts the block: the card under it (`cardUnderPointer`,
// none over a break strip or between cards) when it accepts, else the section of `dayName`.
ProgramDrop resolveProgramDrop(const DraggedProgramBlock &dragged, const QString &dayName, ProgramTimePeriod period,
                               const std::optional<DraggedProgramBlock> &cardUnderPointer);
// Where the drag image is held: at the point where the card was grabbed, kept inside the image.
QPoint dragHotSpot(const QPoint &grabPoint, const QSize &imageSize);

// The width of the drag image that follows the pointer.
inline constexpr int kDragImageWidth = 165;
