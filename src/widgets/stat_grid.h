#pragma once

#include "theme/app_icons.h"

#include <QColor>
#include <QFrame>
#include <QList>
#include <QWidget>

class ElidedLabel;

inline constexpr int kStatGridGap = 12;

// Four columns above a width of 1220, two above 860, else one.
int statGridColumns(int availableWidth);
// The width of one card's box: (width − (columns − 1) × 12) / columns.
double statGridCellWidth(int availableWidth);

// One figure card: a symbol in the accent colour on a small light square, the label, the value on
// one line and a caption of at most two lines, both cut with an ellipsis, on `color`.
class StatCard : public QFrame {
    Q_OBJECT

public:
    StatCard(const QString &label, const QString &value, const QString &caption, AppIcon icon,
             const QColor &color, QWidget *parent = nullptr);

    void setValue(const QString &value);
    void setCaption(const QString &caption);
    void setLabel(const QString &label);
    QString label() const;
    QString value() const;
    QString caption() const;
    QColor color() const { return m_color; }
    // The symbol's colour: a deep tone of the background's hue (the primary on a grey background).
    static QColor accentFor(const QColor &background);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    ElidedLabel *m_label = nullptr;
    ElidedLabel *m_value = nullptr;
    ElidedLabel *m_caption = nullptr;
    QColor m_color;
};

// The metric grid: the cards flow left to right in list order, wrapping after as many as fit the
// column rule, 12 apart in both directions.
class StatGrid : public QWidget {
    Q_OBJECT

public:
    explicit StatGrid(const QList<StatCard *> &cards, QWidget *parent = nullptr);
    // For cards made in place, with the grid as their parent (a card moved in from elsewhere takes
    // its look again, every widget in it): hand them over with setCards once they are made.
    explicit StatGrid(QWidget *parent);
    void setCards(const QList<StatCard *> &cards);

    QList<StatCard *> cards() const { return m_cards; }

private:
    QList<StatCard *> m_cards;
};
