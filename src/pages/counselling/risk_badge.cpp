#include "pages/counselling/risk_badge.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>

RiskColors riskColors(PreferenceRiskLevel level)
{
    switch (level) {
    case PreferenceRiskLevel::veryRisky:
        return {QColor(0xB9, 0x1C, 0x1C), QColor(0xFF, 0xF0, 0xF0)};
    case PreferenceRiskLevel::risky:
        return {QColor(0xD9, 0x77, 0x06), QColor(0xFF, 0xF7, 0xE8)};
    case PreferenceRiskLevel::realistic:
        return {QColor(0x1D, 0x4E, 0xD8), QColor(0xEF, 0xF6, 0xFF)};
    case PreferenceRiskLevel::safe:
        return {QColor(0x16, 0x87, 0x6C), QColor(0xEC, 0xF8, 0xF4)};
    case PreferenceRiskLevel::insufficient:
        break;
    }
    return {QColor(0x64, 0x74, 0x8B), QColor(0xF8, 0xFA, 0xFC)};
}

QFont riskBadgeFont(const QFont &base, bool compact)
{
    QFont font = base;
    font.setPixelSize(compact ? 10 : 11);
    font.setWeight(QFont::Black);
    return font;
}

QSize riskBadgeSize(const QFont &base, PreferenceRiskLevel level, bool compact)
{
    const QFontMetrics metrics(riskBadgeFont(base, compact));
    const QString label = PreferenceRiskLevelInfo::label(level);
    const int padX = compact ? 7 : 9;
    const int padY = compact ? 4 : 6;
    return {metrics.horizontalAdvance(label) + 2 * padX, metrics.height() + 2 * padY};
}

void paintRiskBadge(QPainter &painter, const QPoint &origin, const QFont &base, PreferenceRiskLevel level, bool compact)
{
    const RiskColors colors = riskColors(level);
    const QRect box(origin, riskBadgeSize(base, level, compact));
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(QRectF(box), 6, 6);
    painter.fillPath(path, colors.background);
    painter.setFont(riskBadgeFont(base, compact));
    painter.setPen(colors.text);
    painter.drawText(box, Qt::AlignCenter, PreferenceRiskLevelInfo::label(level));
    painter.restore();
}

RiskBadge::RiskBadge(const PreferenceRiskResult &result, bool compact, QWidget *parent)
    : QWidget(parent), m_level(result.level), m_compact(compact)
{
    setObjectName(QStringLiteral("riskBadge"));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void RiskBadge::setResult(const PreferenceRiskResult &result)
{
    m_level = result.level;
    updateGeometry();
    update();
}

QString RiskBadge::text() const
{
    return PreferenceRiskLevelInfo::label(m_level);
}

QSize RiskBadge::sizeHint() const
{
    return riskBadgeSize(font(), m_level, m_compact);
}

void RiskBadge::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    paintRiskBadge(painter, QPoint(0, 0), font(), m_level, m_compact);
}
