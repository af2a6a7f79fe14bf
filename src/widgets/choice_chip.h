#pragma once

#include "widgets/layout_support.h"

#include <QColor>
#include <QPushButton>

// A rounded choice chip: selected it is filled with `fill` and shows its text, border and a tick in
// `accent`; otherwise dark text on `idleFill` with a grey border. Clicking emits chosen() whether
// or not it is selected: the owner decides what a choice does.
class ChoiceChip : public QPushButton {
    Q_OBJECT

public:
    ChoiceChip(const QString &text, const QColor &accent, const QColor &fill, const QColor &idleFill = Qt::white,
               QWidget *parent = nullptr);

    void setSelected(bool selected);
    bool isSelected() const { return m_selected; }
    // Smaller type and padding, for chips that stand in rows of a list.
    void setCompact(bool compact);
    // Holds the tick's room free while not selected, so choosing a chip does not widen it and
    // shift a right-aligned row under the pointer.
    void setKeepsTickRoom(bool keep);

    QSize sizeHint() const override;

signals:
    void chosen(const QString &text);

private:
    void restyle();

    QColor m_accent;
    QColor m_fill;
    QColor m_idleFill;
    bool m_selected = false;
    bool m_compact = false;
    bool m_keepsTickRoom = false;
};

// Lays its items out left to right at their preferred sizes, wrapping onto new rows; each row
// sits at the left or, with Qt::AlignRight, at the right of the rectangle.
class FlowLayout : public ComputedLayout {
public:
    FlowLayout(int spacing, Qt::Alignment alignment = Qt::AlignLeft, QWidget *parent = nullptr);

protected:
    int arrange(const QRect &rect, bool apply) const override;
    int preferredWidth() const override;

private:
    int m_gap;
    Qt::Alignment m_alignment;
};

// A thin rounded bar filled to `rate` (0..1) in its colour over a pale track.
class ProgressLine : public QWidget {
    Q_OBJECT

public:
    explicit ProgressLine(QWidget *parent = nullptr);
    void setProgress(double rate, const QColor &color);
    double rate() const { return m_rate; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    double m_rate = 0;
    QColor m_color;
};
