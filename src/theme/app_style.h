#pragma once

#include <QFont>
#include <QIcon>
#include <QProxyStyle>

#include <optional>

// The application's style: Fusion, with two changes every widget gets, whatever style sheet of its
// own it carries.
// - The keyboard focus of a button is a ring along the button's own rounded edge instead of the
//   dotted rectangle around its text. It shows once the keyboard moved the focus (as the system
//   shows focus cues): an outer line in the theme's primary colour with a white line inside it, so
//   it reads on outlined and on filled buttons alike.
// - A text label keeps room above its font's ascent for the dots and breves of the Turkish
//   capitals, which stand higher than some fonts' ascent (DejaVu Sans by up to two pixels at text
//   sizes); a label one line high would cut them off.
// And one change of speed: the clear button of a text field takes its image as a PNG read as
// such; the base style has the image format found out, which loads every image plugin the first
// time (tens of milliseconds in the middle of the panel's first showing).
class AppStyle : public QProxyStyle {
public:
    // `textFont` is the application's font; its family decides the labels' room.
    AppStyle(QStyle *base, const QFont &textFont);

    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                       const QWidget *widget = nullptr) const override;
    void polish(QWidget *widget) override;
    using QProxyStyle::polish;
    QIcon standardIcon(StandardPixmap icon, const QStyleOption *option = nullptr,
                       const QWidget *widget = nullptr) const override;

    // Rows a label needs above the ascent of the given font's family, the worst case over the text
    // sizes the pages use; 0 where the font's ascent holds every capital.
    static int labelTopRoom(const QFont &font);

private:
    QFont m_textFont;
    // Measured at the first label's polish, not before the first window: measuring loads a font
    // engine for every size.
    std::optional<int> m_labelTopRoom;
    mutable QIcon m_clearIcon;
};

// A button whose corners are rounder or squarer than the theme's 10 px sets its radius here.
inline constexpr const char *kFocusRadiusProperty = "vestrelFocusRadius";
