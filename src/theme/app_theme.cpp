/*
 * Turns one seed colour into the application's look and hands it to Qt. buildAppTheme makes the
 * colours first and derives the palette and the style sheet from them, so a shade changed in
 * generateColors reaches both; only a few literal colours stand in the sheet itself. applyAppTheme
 * then installs the bundle in a fixed order, resources first and sheet last. Widgets that paint
 * themselves go round the bundle through appColors and appFontAt, which keep static values of
 * their own, and appFontAt drops its stored fonts when the application's font changes.
 */
#include "theme/app_theme.h"

#include "theme/app_style.h"

#include <QApplication>
#include <QStyleFactory>

#include <map>
#include <tuple>

using namespace Qt::StringLiterals;

namespace {

// Has no alpha byte: QColor's constructor from a QRgb ignores alpha and gives an opaque colour. In
// HSL this is a hue of about 221 degrees, saturation 0.83 and lightness 0.53, the figures to
// compare the tones below with.
constexpr QRgb kSeed = 0x2563EB;

// A tone (0 black .. 100 white) of the seed's hue with the given saturation.
QColor tone(double saturation, double lightness)
{
    // Only the hue is taken from the seed. Both arguments run from 0 to 1, whatever the scale
    // named above, and fromHslF returns an invalid colour for a value outside that range.
    const QColor seed(kSeed);
    return QColor::fromHslF(seed.hslHueF(), saturation, lightness);
}

// Takes no input but the seed, so buildAppTheme and appColors can each call it and still agree on
// every shade.
AppColors generateColors()
{
    // About 0.83 for this seed. Strong shades scale it, so the banner gets 0.83 * 0.85, roughly
    // 0.71, while backgrounds, lines and texts use small fixed saturations and stay near grey
    // whatever the seed's own. Hover (0.47) and pressed (0.41) step down from the seed's lightness
    // of 0.53, so a button darkens as it is used.
    const double chroma = QColor(kSeed).hslSaturationF();
    AppColors c;
    c.seed = QColor(kSeed);
    c.primary = QColor(kSeed);
    c.primaryHover = tone(chroma, 0.47);
    c.primaryPressed = tone(chroma, 0.41);
    c.onPrimary = Qt::white;
    c.primaryContainer = tone(chroma, 0.94);
    c.onPrimaryContainer = tone(chroma * 0.9, 0.26);
    c.banner = tone(chroma * 0.85, 0.34);
    c.bannerSoft = tone(chroma * 0.7, 0.44);
    c.surface = Qt::white;
    c.background = tone(0.45, 0.965);
    c.fieldFill = tone(0.40, 0.97);
    c.subtleFill = tone(0.20, 0.975);
    c.outline = tone(0.16, 0.78);
    c.border = tone(0.22, 0.90);
    c.text = tone(0.40, 0.12);
    c.mutedText = tone(0.14, 0.45);
    // The error colours are fixed reds: a tone of the seed's hue could only be another blue, and a
    // new seed must not change what signals an error.
    c.error = QColor(0xB42318);
    c.errorContainer = QColor(0xFEF0EF);
    c.onErrorContainer = QColor(0x8A1C12);
    c.snackBackground = tone(0.30, 0.14);
    c.snackText = Qt::white;
    return c;
}

// Carries the same colours to whatever reads the palette instead of the style sheet, such as parts
// drawn by the base style. A role left out here keeps Qt's default colour.
QPalette buildPalette(const AppColors &c)
{
    QPalette p;
    p.setColor(QPalette::Window, c.background);
    p.setColor(QPalette::WindowText, c.text);
    p.setColor(QPalette::Base, c.surface);
    p.setColor(QPalette::AlternateBase, c.subtleFill);
    p.setColor(QPalette::Text, c.text);
    p.setColor(QPalette::PlaceholderText, c.mutedText);
    p.setColor(QPalette::Button, c.surface);
    p.setColor(QPalette::ButtonText, c.text);
    p.setColor(QPalette::BrightText, Qt::white);
    p.setColor(QPalette::Highlight, c.primary);
    p.setColor(QPalette::HighlightedText, c.onPrimary);
    p.setColor(QPalette::Link, c.primary);
    p.setColor(QPalette::LinkVisited, c.primaryPressed);
    p.setColor(QPalette::ToolTipBase, c.snackBackground);
    p.setColor(QPalette::ToolTipText, c.snackText);
    p.setColor(QPalette::Light, c.surface);
    p.setColor(QPalette::Midlight, c.border);
    p.setColor(QPalette::Mid, c.outline);
    p.setColor(QPalette::Dark, c.mutedText);
    p.setColor(QPalette::Shadow, c.text);
    // These must follow the general entries: setColor without a group writes the active, inactive
    // and disabled groups at once and would overwrite them. The sheet's disabled rules for fields
    // and push buttons use the same outline colour for text.
    const QColor disabledText = c.outline;
    p.setColor(QPalette::Disabled, QPalette::WindowText, disabledText);
    p.setColor(QPalette::Disabled, QPalette::Text, disabledText);
    p.setColor(QPalette::Disabled, QPalette::ButtonText, disabledText);
    p.setColor(QPalette::Disabled, QPalette::Base, c.subtleFill);
    return p;
}

// Fills a CSS text whose colours are written as @names. Sizes in it depend on each other: a line
// edit has a 1px border with 7px 10px padding, and 2px with 6px 9px while focused, so both add up
// to 8px and 11px and the text does not jump when the focus arrives. A role rule applies only to a
// widget whose vestrelRole property holds that exact text.
QString buildStyleSheet(const AppColors &c)
{
    // %1.. are filled from the colour table below; the sheet stays readable as CSS.
    QString sheet = uR"CSS(
QWidget { color: @text; }
QMainWindow, QWidget#appRoot { background: @background; }
QDialog { background: @surface; }
QToolTip { background: @snack; color: @snackText; border: none; padding: 6px 8px; border-radius: 6px; }

QFrame[vestrelRole="card"] { background: @surface; border: 1px solid @border; border-radius: 14px; }
QFrame[vestrelRole="card"] QLabel { background: transparent; border: none; }
QLabel[vestrelRole="cardTitle"] { color: @text; font-weight: 800; font-size: 15px; }
QLabel[vestrelRole="cardSubtitle"] { color: @muted; font-size: 12px; }

QFrame[vestrelRole="notice"] { background: @subtle; border: 1px solid @border; border-radius: 10px; }
QFrame[vestrelRole="notice"] QLabel { color: @muted; background: transparent; border: none; }

QFrame[vestrelRole="banner"] { background: @banner; border: none; border-radius: 16px; }
QFrame[vestrelRole="banner"] QLabel { background: transparent; border: none; }
QLabel[vestrelRole="bannerTitle"] { color: white; font-size: 20px; font-weight: 800; }
QLabel[vestrelRole="bannerMessage"] { color: #DCE7FF; font-size: 13px; }
QFrame[vestrelRole="banner"] QLabel[vestrelRole="bannerIcon"] { background: @bannerSoft; border-radius: 12px; }

QFrame[vestrelRole="statCard"] { background: transparent; border: none; }
QFrame[vestrelRole="statCard"] QLabel { background: transparent; border: none; }
*[vestrelRole="statLabel"] { color: @muted; font-size: 12px; font-weight: 700; }
*[vestrelRole="statValue"] { color: @text; font-size: 22px; font-weight: 800; }
*[vestrelRole="statCaption"] { color: @muted; font-size: 12px; }

QLineEdit, QPlainTextEdit, QTextEdit, QSpinBox, QDoubleSpinBox, QComboBox, QDateEdit, QTimeEdit, QDateTimeEdit {
    background: @field; border: 1px solid @outline; border-radius: 10px; padding: 7px 10px;
    selection-background-color: @primary; selection-color: white;
}
QLineEdit:focus, QPlainTextEdit:focus, QTextEdit:focus, QSpinBox:focus, QDoubleSpinBox:focus,
QComboBox:focus, QDateEdit:focus, QTimeEdit:focus, QDateTimeEdit:focus {
    border: 2px solid @primary; padding: 6px 9px;
}
QLineEdit { lineedit-password-character: 8226; }
QLabel[vestrelRole="fieldLabel"] { color: @text; font-weight: 700; font-size: 12px; }
QLineEdit:disabled, QPlainTextEdit:disabled, QTextEdit:disabled, QComboBox:disabled { color: @outline; border-color: @border; }
QComboBox { padding-right: 28px; }
QComboBox#studentFilter { padding: 4px 10px; }
QComboBox::drop-down, QDateEdit::drop-down, QDateTimeEdit::drop-down {
    subcontrol-origin: border; subcontrol-position: center right; border: none; width: 28px; background: transparent;
}
QComboBox::down-arrow, QDateEdit::down-arrow, QDateTimeEdit::down-arrow {
    image: url(:/assets/theme/chevron_down.png); width: 12px; height: 12px;
}
QComboBox QAbstractItemView { background: @surface; border: 1px solid @border; selection-background-color: @container;
                              selection-color: @text; outline: none; }
QComboBox QAbstractItemView::item { padding: 5px 8px; }
QSpinBox, QDoubleSpinBox, QTimeEdit { padding-right: 26px; }
QAbstractSpinBox::up-button, QAbstractSpinBox::down-button {
    subcontrol-origin: border; width: 24px; border: none; background: transparent; margin-right: 3px;
}
QAbstractSpinBox::up-button { subcontrol-position: top right; margin-top: 3px; }
QAbstractSpinBox::down-button { subcontrol-position: bottom right; margin-bottom: 3px; }
QAbstractSpinBox::up-button:hover, QAbstractSpinBox::down-button:hover { background: @container; border-radius: 6px; }
QAbstractSpinBox::up-arrow { image: url(:/assets/theme/chevron_up.png); width: 10px; height: 10px; }
QAbstractSpinBox::down-arrow { image: url(:/assets/theme/chevron_down.png); width: 10px; height: 10px; }
QDateEdit[calendarPopup="true"]::up-button, QDateEdit[calendarPopup="true"]::down-button { width: 0; }

QCheckBox, QRadioButton { spacing: 8px; background: transparent; }
QCheckBox::indicator, QRadioButton::indicator { width: 16px; height: 16px; }
QCheckBox::indicator { border: 1.5px solid @outline; border-radius: 5px; background: @surface; }
QCheckBox::indicator:hover, QRadioButton::indicator:hover { border-color: @primary; }
QCheckBox::indicator:checked { background: @primary; border-color: @primary; image: url(:/assets/theme/check.png); }
QCheckBox::indicator:disabled { background: @subtle; border-color: @border; }
QRadioButton::indicator { width: 15px; height: 15px; border: 1.5px solid @outline; border-radius: 9px; background: @surface; }
QRadioButton::indicator:checked {
    border-color: @primary;
    background: qradialgradient(cx: 0.5, cy: 0.5, radius: 0.5, fx: 0.5, fy: 0.5,
                                stop: 0 @primary, stop: 0.52 @primary, stop: 0.6 @surface, stop: 1 @surface);
}

QPushButton { background: @surface; color: @primary; border: 1px solid @outline; border-radius: 10px;
              padding: 8px 16px; font-weight: 700; }
QPushButton:hover { background: @container; }
QPushButton:pressed { background: @border; }
QPushButton:disabled { color: @outline; border-color: @border; background: @surface; }
QPushButton[vestrelRole="primary"] { background: @primary; color: white; border: none; }
QPushButton[vestrelRole="primary"]:hover { background: @primaryHover; }
QPushButton[vestrelRole="primary"]:pressed { background: @primaryPressed; }
QPushButton[vestrelRole="primary"]:disabled { background: @primaryDisabled; color: white; }
QPushButton[vestrelRole="destructive"] { background: #D64545; color: white; border: none; }
QPushButton[vestrelRole="destructive"]:hover { background: #C03A3A; }
QPushButton[vestrelRole="destructive"]:pressed { background: #A83232; }
QPushButton[vestrelRole="bannerAction"] { background: white; color: @banner; border: none; }
QPushButton[vestrelRole="bannerAction"]:hover { background: @container; }
QToolButton[vestrelRole="icon"] { background: transparent; border: none; border-radius: 8px; padding: 4px; }
QToolButton[vestrelRole="icon"]:hover { background: @container; }
QToolButton[vestrelRole="icon"]:focus { background: @container; }

QFrame[vestrelRole="errorBox"] { background: @errorContainer; border: 1px solid @errorBorder; border-radius: 10px; }
QFrame[vestrelRole="errorBox"] QLabel { color: @onErrorContainer; background: transparent; border: none; font-weight: 600; }

QLabel[vestrelRole="snackText"] { color: @snackText; background: transparent; font-weight: 600; }
QFrame[vestrelRole="snackBar"] { background: @snack; border-radius: 10px; }

QScrollArea { background: transparent; border: none; }
QScrollArea > QWidget > QWidget { background: transparent; }
QScrollBar:vertical { background: transparent; width: 10px; margin: 2px; }
QScrollBar:horizontal { background: transparent; height: 10px; margin: 2px; }
QScrollBar::handle:vertical { background: @outline; border-radius: 3px; min-height: 32px; }
QScrollBar::handle:horizontal { background: @outline; border-radius: 3px; min-width: 32px; }
QScrollBar::handle:hover { background: @muted; }
QScrollBar::add-line, QScrollBar::sub-line { width: 0; height: 0; border: none; }
QScrollBar::add-page, QScrollBar::sub-page { background: transparent; }
QScrollBar[vestrelRole="chartScrollBar"]:horizontal { height: 9px; margin: 0; background: @subtle; border-radius: 4px; }
QScrollBar[vestrelRole="chartScrollBar"]::handle:horizontal { border-radius: 4px; }
)CSS"_s;
    // Replacement is plain text search in table order, so a name that begins another must come
    // after it. That holds for @banner after @bannerSoft and @snack after @snackText too: the
    // other way round, @bannerSoft would become a colour followed by "Soft", which is no valid
    // CSS. Inserted values look like #rrggbb and hold no @, so a later row cannot match inside
    // them. Two rows are derived here and have no field in AppColors: the disabled primary and the
    // error border, whose HSV value of 254 falls to about 231 through darker(110).
    const std::pair<const char16_t *, QColor> colours[] = {
        {u"@primaryHover", c.primaryHover},
        {u"@primaryPressed", c.primaryPressed},
        {u"@primaryDisabled", tone(QColor(kSeed).hslSaturationF() * 0.75, 0.66)},
        {u"@primary", c.primary},
        {u"@container", c.primaryContainer},
        {u"@bannerSoft", c.bannerSoft},
        {u"@banner", c.banner},
        {u"@surface", c.surface},
        {u"@background", c.background},
        {u"@field", c.fieldFill},
        {u"@subtle", c.subtleFill},
        {u"@outline", c.outline},
        {u"@border", c.border},
        {u"@text", c.text},
        {u"@muted", c.mutedText},
        {u"@snackText", c.snackText},
        {u"@snack", c.snackBackground},
        {u"@errorContainer", c.errorContainer},
        {u"@errorBorder", c.errorContainer.darker(110)},
        {u"@onErrorContainer", c.onErrorContainer},
    };
    // Longer names first in the table, so "@primary" never eats the start of "@primaryHover".
    for (const auto &[name, colour] : colours)
        sheet.replace(QString::fromUtf16(name), colour.name());
    // A name missing from the table would still stand in this text as it was written, and Qt would
    // not read it as a colour; a new @name in the sheet therefore needs its row.
    return sheet;
}

} // namespace

// Order is preference: Qt goes down the list until it finds an installed family. The list must not
// be empty, because buildAppTheme takes its first entry.
QStringList appFontFamilies()
{
    return {u"Segoe UI"_s,    u"Noto Sans"_s, u"Cantarell"_s, u"Ubuntu"_s,
            u"DejaVu Sans"_s, u"Arial"_s,     u"sans-serif"_s};
}

// Looks the font up by size, unit and weight and builds it only on a miss. The size must be
// positive, and at least 1 in pixels, since the fraction is cut off: 12.8 gives 12, and 0.5 would
// give 0, which Qt refuses.
QFont appFontAt(double size, bool inPoints, QFont::Weight weight)
{
    struct Kept {
        QFont base;
        std::map<std::tuple<double, bool, int>, QFont> fonts;
    };
    // Shared by all callers without a lock, so calls have to come from one thread. The map grows
    // by one font for each distinct key and is emptied only when the application's font changes.
    static Kept kept;
    // Made from the application's font of the moment, as a font made on the spot is.
    if (const QFont now = QGuiApplication::font(); !(now == kept.base) || now.resolveMask() != kept.base.resolveMask()) {
        // The mask of explicitly set attributes is compared as well because QFont's equality
        // leaves it out. Fonts built on the old base may carry its attributes, so all of them go,
        // not just the one asked for.
        kept.base = now;
        kept.fonts.clear();
    }
    // The size enters as the exact double, so 12.0 and 12.4 pixels are two entries although both
    // fonts end up 12 pixels high.
    const std::tuple<double, bool, int> key{size, inPoints, int(weight)};
    if (const auto found = kept.fonts.find(key); found != kept.fonts.end())
        return found->second;
    // A default QFont starts from the application's font, and whatever is not set below, such as
    // the style hint, comes from there. This is why the store depends on that font.
    QFont font;
    font.setFamilies(appFontFamilies());
    if (inPoints)
        font.setPointSizeF(size);
    else
        font.setPixelSize(int(size));
    font.setWeight(weight);
    // QFont shares its data between copies, so handing out copies of the stored font lets callers
    // share what Qt has already loaded for it.
    kept.fonts.emplace(key, font);
    return font;
}

// The colours have to be ready before the palette and the sheet, which are both computed from
// them. Nothing is installed here; applyAppTheme does that.
AppTheme buildAppTheme()
{
    AppTheme theme;
    theme.colors = generateColors();
    theme.font = QFont(appFontFamilies().constFirst());
    // Replaces the single family given to the constructor with the whole list. The style hint then
    // steers Qt's choice if none of the families is installed.
    theme.font.setFamilies(appFontFamilies());
    theme.font.setPixelSize(13);
    theme.font.setStyleHint(QFont::SansSerif);
    theme.palette = buildPalette(theme.colors);
    theme.styleSheet = buildStyleSheet(theme.colors);
    return theme;
}

const AppColors &appColors()
{
    // Generated at the first call and kept for the life of the program, so the returned reference
    // stays valid. It is separate from AppTheme::colors: altering that copy before applyAppTheme
    // would restyle the widgets but not the ones painting with appColors.
    static const AppColors colours = generateColors();
    return colours;
}

// The theme's small images (chevrons, tick) sit in the core library's resources.
static void initThemeResources()
{
    // The macro declares a function of the global namespace, so it cannot be used inside a named
    // or unnamed namespace; hence this function's place outside the one above. Calling it also
    // makes the linker keep resources that sit in a static library.
    Q_INIT_RESOURCE(theme);
}

// Needs a living QApplication. Every step replaces an application-wide setting, so a later call
// with another theme takes over from the first.
void applyAppTheme(QApplication &app, const AppTheme &theme)
{
    // Goes first, so that the image addresses in the sheet can be resolved as soon as a widget is
    // styled with it.
    initThemeResources();
    // A null result leaves the current style in place, and the palette, font and sheet are still
    // applied. On success AppStyle owns the Fusion style, as a QProxyStyle owns its base, and the
    // application owns AppStyle. The theme's font is passed in because AppStyle measures it for
    // the room above labels.
    if (QStyle *fusion = QStyleFactory::create(u"Fusion"_s))
        QApplication::setStyle(new AppStyle(fusion, theme.font));
    QApplication::setPalette(theme.palette);
    QApplication::setFont(theme.font);
    app.setStyleSheet(theme.styleSheet);
}
