#pragma once

// src/theme: the application's colours, fonts, style and icons.

#include <QColor>
#include <QFont>
#include <QPalette>
#include <QString>

class QApplication;

// The colours of the one light scheme. Generated from the seed #2563EB: the primary is the seed
// itself, the other shades are tones of its hue (and a low-chroma neutral of the same hue).
struct AppColors {
    QColor seed;
    QColor primary; // exactly #2563EB: series, focus outline, filled buttons
    QColor primaryHover;
    QColor primaryPressed;
    QColor onPrimary;
    QColor primaryContainer; // pale blue: selected items, icon squares
    QColor onPrimaryContainer;
    QColor banner;     // the deep blue of the page banners
    QColor bannerSoft; // the lighter square behind a banner's icon
    QColor surface;    // white: cards, dialogs, fields' page
    QColor background; // the window behind the cards
    QColor fieldFill;  // filled text fields
    QColor subtleFill; // notice boxes, the chart's empty box
    QColor outline;    // field outlines, axes
    QColor border;     // thin card borders, grid lines
    QColor text;       // dark text
    QColor mutedText;  // grey secondary text
    QColor error;
    QColor errorContainer;   // pale red of the login error box
    QColor onErrorContainer; // dark red text on it
    QColor snackBackground;  // floating snack bars: dark with white text
    QColor snackText;
};

// The whole look of the application: colours, font, palette and the style sheet that gives Qt
// Widgets flat bordered cards, filled fields outlined in the primary colour while focused, and
// the shared components' roles (set through the "vestrelRole" dynamic property).
struct AppTheme {
    AppColors colors;
    QFont font;
    QPalette palette;
    QString styleSheet;
};

// The name of the dynamic property the style sheet keys its component roles on.
inline constexpr const char *kThemeRoleProperty = "vestrelRole";

// Builds the theme. Pure: the same result on every call.
AppTheme buildAppTheme();

// The colours of the theme, for widgets that paint themselves (charts, icons, snack bars).
const AppColors &appColors();

// The font family list: "Segoe UI" first, then families found on other desktops.
QStringList appFontFamilies();

// The app's font families in `weight` at `size` (points when `inPoints`, else pixels), the same
// value for every caller until the application's font changes: a chart paints dozens of texts,
// and a font made anew for each looks its glyphs up anew.
QFont appFontAt(double size, bool inPoints, QFont::Weight weight);

// Installs the theme on the application: Fusion style, palette, font and style sheet.
void applyAppTheme(QApplication &app, const AppTheme &theme);
