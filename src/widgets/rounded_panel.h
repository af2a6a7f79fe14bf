#pragma once

#include <QColor>
#include <QFrame>

// A panel drawn as a rounded rectangle with a one-pixel border, by the panel itself. A style sheet
// of the panel's own would have every widget inside it take its look through that sheet as well,
// which costs a page of many cards (a week of day columns) a good part of its making. Its contents
// stand inside the border, as they would inside a style sheet's.
class RoundedPanel : public QFrame {
    Q_OBJECT

public:
    RoundedPanel(const QColor &fill, const QColor &border, int radius, QWidget *parent = nullptr);

    QColor fillColour() const { return m_fill; }
    QColor borderColour() const { return m_border; }
    void setColours(const QColor &fill, const QColor &border);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_fill;
    QColor m_border;
    int m_radius;
};
