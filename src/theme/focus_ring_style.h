#pragma once

#include <QProxyStyle>

// The application's style: Fusion, with the keyboard focus of a button drawn as a ring along the
// button's own rounded edge instead of the dotted rectangle around its text. The ring shows once
// the keyboard moved the focus (as the system shows focus cues), on every button, whatever its own
// colours: an outer line in the theme's primary colour with a white line inside it, so it reads on
// outlined and on filled buttons alike.
class FocusRingStyle : public QProxyStyle {
public:
    explicit FocusRingStyle(QStyle *base);

    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                       const QWidget *widget = nullptr) const override;
};

// A button whose corners are rounder or squarer than the theme's 10 px sets its radius here.
inline constexpr const char *kFocusRadiusProperty = "vestrelFocusRadius";
