#pragma once

// One block of the weekly grid: a coloured card that can be tapped and dragged while editing, or
// the grey strip of a break.

#include "pages/programme/program_drag.h"
#include "pages/programme/program_grid_pieces.h"
#include "programme/program_text_rules.h"

#include <QFrame>
#include <QPixmap>
#include <QPoint>
#include <QPointer>

#include <optional>

class WeeklyProgramGrid;

// One block: a coloured card, or a grey strip for a break. In editing mode a card can be dragged and
// tapped; it paints its own frame so that its drop outline can fade in.
class BlockCard : public QFrame {
    Q_OBJECT

public:
    BlockCard(const StudyPlanBlock &block, const QString &dayName, bool isEditing, WeeklyProgramGrid *grid,
              QWidget *parent = nullptr);

    const StudyPlanBlock &block() const { return m_block; }
    // None for a break.
    std::optional<DraggedProgramBlock> dragData() const;
    bool isDropHighlighted() const { return m_outline->isOn(); }
    void setDropHighlighted(bool on) { m_outline->setOn(on); }
    bool isDragSource() const { return m_dragSource; }
    // Drawn at 35 % while the card itself is being dragged.
    void setDragSource(bool on);

    // The compact copy that follows the pointer: the whole display title in up to two lines.
    QPixmap dragImage() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void startDrag(const QPoint &grabPoint);

    StudyPlanBlock m_block;
    QString m_dayName;
    bool m_editing;
    Tone m_tone;
    QPointer<WeeklyProgramGrid> m_grid;
    HighlightFade *m_outline;
    std::optional<QPoint> m_pressPoint;
    bool m_dragSource = false;
};
