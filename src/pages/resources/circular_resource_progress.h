#pragma once

#include <QColor>
#include <QRectF>
#include <QString>
#include <QWidget>

class QPainter;
class QVariantAnimation;

// The progress ring of the resource pages, as a painting function over any QPainter and a thin
// widget on top.
namespace resource_ring {

inline constexpr double kStroke = 5;
inline const QColor kTrack{0xF8, 0xFA, 0xFC};
// The length of one turn of the ring that shows no value.
inline constexpr int kTurnMs = 1400;

// 11 from a ring size of 56 on, 10 below.
int textPixelSize(double size);
// "%46" for 0.456, halves away from zero; "—" for a ring without a value.
QString centreText(double value, bool indeterminate);
// The arc's start (degrees clockwise from twelve o'clock) and length (degrees) for a value from 0
// to 1: one full turn at 1, nothing at 0 or below.
double valueSweep(double value);
// The turning arc at `phase` (0 to 1 over one turn): its start and length in degrees.
std::pair<double, double> turningArc(double phase);

// Paints the track, the arc and the centred text in `box` (a square).
void paint(QPainter &painter, const QRectF &box, double value, const QColor &color, bool indeterminate,
           double phase = 0);

} // namespace resource_ring

// A square of `side` that shows a value from 0 to 1 as an arc with its percentage, or, for a
// resource without a total, an arc that keeps turning with "—". The turning runs only while the
// ring is visible.
class CircularResourceProgress : public QWidget {
    Q_OBJECT

public:
    explicit CircularResourceProgress(double side, QWidget *parent = nullptr);

    void setProgress(double value, const QColor &color, bool withoutTotal);
    double value() const { return m_value; }
    QColor color() const { return m_color; }
    bool isIndeterminate() const { return m_indeterminate; }
    bool isTurning() const;
    QString text() const { return resource_ring::centreText(m_value, m_indeterminate); }

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void updateTurning();

    double m_side;
    double m_value = 0;
    QColor m_color;
    bool m_indeterminate = false;
    QVariantAnimation *m_turn = nullptr;
};
