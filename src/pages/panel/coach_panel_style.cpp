#include "pages/panel/coach_panel_style.h"

#include "theme/app_theme.h"

#include <QGraphicsDropShadowEffect>
#include <QStyle>
#include <QWidget>

#include <utility>

namespace panel_style {

QColor sidebarBackground()
{
    const QColor seed = appColors().seed;
    return QColor::fromHslF(seed.hslHueF(), 0.62, 0.958);
}

QColor warning()
{
    return QColor(0xB45309);
}

QColor warningContainer()
{
    return QColor(0xFEF3C7);
}

QColor danger()
{
    return QColor(0xDC2626);
}

QString sheet(QString css)
{
    const AppColors &c = appColors();
    // Longer names first, so "@container" never eats the start of "@onContainer" and so on.
    const std::pair<const char16_t *, QColor> colours[] = {
        {u"@warningContainer", warningContainer()},
        {u"@onContainer", c.onPrimaryContainer},
        {u"@container", c.primaryContainer},
        {u"@primary", c.primary},
        {u"@surface", c.surface},
        {u"@background", c.background},
        {u"@subtle", c.subtleFill},
        {u"@border", c.border},
        {u"@outline", c.outline},
        {u"@text", c.text},
        {u"@muted", c.mutedText},
        {u"@sidebar", sidebarBackground()},
        {u"@warning", warning()},
        {u"@danger", danger()},
    };
    for (const auto &[name, colour] : colours)
        css.replace(QString::fromUtf16(name), colour.name());
    return css;
}

void repolish(QWidget *widget)
{
    widget->style()->unpolish(widget);
    widget->style()->polish(widget);
    widget->update();
}

void addSoftShadow(QWidget *widget, int blur, int offsetY, int alpha)
{
    auto *shadow = new QGraphicsDropShadowEffect(widget);
    shadow->setBlurRadius(blur);
    shadow->setOffset(0, offsetY);
    shadow->setColor(QColor(15, 23, 42, alpha));
    widget->setGraphicsEffect(shadow);
}

} // namespace panel_style
