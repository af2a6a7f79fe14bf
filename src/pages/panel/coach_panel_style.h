#pragma once

#include <QColor>
#include <QString>

class QWidget;

// The coach panel's own colours beside the theme's, and its local style sheets.
namespace panel_style {

// The light blue of the sidebar.
QColor sidebarBackground();
// The amber of warnings (a tile without exam year, unsaved changes).
QColor warning();
QColor warningContainer();
// The red of destructive actions and badges.
QColor danger();

// `css` with the colour names @primary, @container, @onContainer, @surface, @background, @subtle,
// @border, @outline, @text, @muted, @sidebar, @warning, @warningContainer and @danger replaced by
// the colours of the theme.
QString sheet(QString css);

// Applies a changed dynamic property to the widget's style.
void repolish(QWidget *widget);

// A light shadow under a raised element.
void addSoftShadow(QWidget *widget, int blur = 14, int offsetY = 2, int alpha = 22);

} // namespace panel_style
