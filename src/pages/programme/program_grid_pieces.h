#pragma once

// Small pieces the weekly programme's grid is drawn with: its colours and text lines, the pill
// label and the fade of the drop highlights.

#include <QColor>
#include <QFont>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QWidget>

class QVariantAnimation;
class ElidedLabel;

namespace program_grid {

inline const QColor kSelection(0x25, 0x63, 0xEB);
inline const QColor kDarkText(0x0F, 0x17, 0x2A);
inline const QColor kDetailText(0x47, 0x55, 0x69);

// The colour with the alpha, held to 0 … 1.
QColor withAlpha(QColor colour, double alpha);
// The base font at a pixel size and weight.
QFont sizedFont(const QFont &base, int pixelSize, QFont::Weight weight);
// A label of up to maxLines lines in the font and colour that lets the mouse through to its card.
ElidedLabel *textLine(const QString &text, int maxLines, const QFont &font, const QColor &colour, QWidget *parent);

} // namespace program_grid

// A rounded pill with one line of text, cut with an ellipsis when narrow (time pills, question
// chips, a day's minutes).
class PillLabel : public QWidget {
    Q_OBJECT

public:
    PillLabel(const QString &text, const QColor &textColour, const QColor &fill, QWidget *parent = nullptr);
    QString text() const { return m_text; }
    void setOutline(const QColor &colour);

    // The text as painted at a width: one line, or broken after its last " | " when too narrow.
    QStringList lines(int width) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    int textWidth() const;

    QString m_text;
    mutable int m_textWidth = -1;
    QColor m_textColour;
    QColor m_fill;
    QColor m_outline;
};

// A fade of 120 ms between 0 and 1 for the drop highlights.
class HighlightFade : public QObject {
    Q_OBJECT

public:
    explicit HighlightFade(QWidget *target);
    void setOn(bool on);
    bool isOn() const { return m_on; }
    double value() const { return m_value; }

private:
    QWidget *m_target;
    QVariantAnimation *m_animation;
    bool m_on = false;
    double m_value = 0;
};
