#pragma once

#include "models/preference_records.h"

#include <QColor>
#include <QFont>
#include <QRect>
#include <QWidget>

class QPainter;

// The colours of a risk level: its text and the background of its badge.
struct RiskColors {
    QColor text;
    QColor background;
};
RiskColors riskColors(PreferenceRiskLevel level);

// The badge's font and size for a label: heaviest weight, 11 (normal) or 10 (compact), with
// inner space 9 × 6 or 7 × 4.
QFont riskBadgeFont(const QFont &base, bool compact);
QSize riskBadgeSize(const QFont &base, PreferenceRiskLevel level, bool compact);
// Paints the badge with its top-left corner at `origin`.
void paintRiskBadge(QPainter &painter, const QPoint &origin, const QFont &base, PreferenceRiskLevel level, bool compact);

// The badge as a widget (the list rows, the detail dialog).
class RiskBadge : public QWidget {
    Q_OBJECT

public:
    RiskBadge(const PreferenceRiskResult &result, bool compact, QWidget *parent = nullptr);
    void setResult(const PreferenceRiskResult &result);
    PreferenceRiskLevel level() const { return m_level; }
    QString text() const;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    PreferenceRiskLevel m_level;
    bool m_compact;
};
