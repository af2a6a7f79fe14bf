/*
 * Builds small ready-styled widgets: labels, captioned fields, icon squares and buttons, and a
 * dialog's action row. Most are made by functions that create the widget under the given parent,
 * which then owns it, and return it for further wiring. styledLabel is the common base of the
 * captions and metric values. Colours are written into style sheets or pixmaps at creation, so a
 * piece keeps those it was built with.
 */
#include "widgets/page_pieces.h"

#include "theme/app_theme.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

QLabel *styledLabel(const QString &text, int pixelSize, int weight, const QColor &color, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    // Starting from the label's own font keeps its family; size and weight are replaced.
    QFont font = label->font();
    font.setPixelSize(pixelSize);
    font.setWeight(QFont::Weight(weight));
    label->setFont(font);
    // name() gives the colour as #RRGGBB without its alpha, so a translucent colour comes out
    // opaque here.
    label->setStyleSheet(u"color: %1; background: transparent; border: none;"_s.arg(color.name()));
    return label;
}

MetricLabel::MetricLabel(const QString &label, const QColor &valueColor, int valuePixelSize, Qt::Alignment alignment,
                         QWidget *parent)
    : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(1);
    auto *caption = styledLabel(label, 11, QFont::Bold, appColors().mutedText, this);
    caption->setAlignment(alignment);
    // Starts empty; the value stays blank until setValue is called.
    m_value = styledLabel(QString(), valuePixelSize, QFont::ExtraBold, valueColor, this);
    m_value->setAlignment(alignment);
    layout->addWidget(caption);
    layout->addWidget(m_value);
}

void MetricLabel::setValue(const QString &value) { m_value->setText(value); }
QString MetricLabel::value() const { return m_value->text(); }

QLabel *iconSquare(AppIcon icon, const QColor &accent, int side, QWidget *parent)
{
    auto *square = new QLabel(parent);
    square->setFixedSize(side, side);
    square->setAlignment(Qt::AlignCenter);
    // Integer arithmetic: a side of 32 gives a glyph of 18 and a corner radius of 8, a side of 40
    // gives 22 (from 22.5) and 10.
    const int glyph = side * 9 / 16;
    // The device pixel ratio keeps the glyph sharp on scaled screens; it is read once, when the
    // label is made.
    square->setPixmap(appIcon(icon, accent).pixmap(QSize(glyph, glyph), square->devicePixelRatioF()));
    QColor tint = accent;
    tint.setAlphaF(0.12);
    // HexArgb is needed to carry the 12% alpha into the style sheet; the plain name would give the
    // full accent colour and swallow the glyph.
    square->setStyleSheet(u"background: %1; border-radius: %2px; border: none;"_s.arg(tint.name(QColor::HexArgb)).arg(side / 4));
    return square;
}

QWidget *captionedField(const QString &caption, QWidget *field, QWidget *parent)
{
    QWidget *box = fieldCaptionBox(caption, parent);
    // Adding the field to the layout makes the box its parent, whatever parent it had before, so
    // it is deleted with the box.
    box->layout()->addWidget(field);
    return box;
}

QWidget *fieldCaptionBox(const QString &caption, QWidget *parent)
{
    auto *box = new QWidget(parent);
    auto *layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    layout->addWidget(styledLabel(caption, 12, QFont::DemiBold, appColors().mutedText, box));
    return box;
}

void setBoxStyle(QWidget *widget, const QColor &background, const QColor &border, int radius)
{
    // Keyed on a property of this widget only: object names with blanks or Turkish letters are no
    // valid selectors, and a type selector would reach the labels inside.
    widget->setProperty("pageBox", true);
    // The property is set first because Qt matches the selector when the sheet is applied. A box
    // nested in another matches the outer rule too, but its own sheet takes precedence.
    widget->setStyleSheet(u"*[pageBox=\"true\"] { background: %1; border: 1px solid %2; border-radius: %3px; }"_s.arg(
        background.name(), border.name()).arg(radius));
}

QToolButton *iconButton(const QIcon &icon, const QString &tip, const QString &objectName, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(objectName);
    button->setIcon(icon);
    button->setIconSize(QSize(18, 18));
    button->setToolTip(tip);
    // The button has no text, so without this a screen reader would have no name for it.
    button->setAccessibleName(tip);
    button->setProperty(kThemeRoleProperty, u"icon"_s);
    button->setCursor(Qt::PointingHandCursor);
    button->setFixedSize(34, 34);
    return button;
}

QPushButton *addDialogActions(QDialog *dialog, QBoxLayout *layout, const QIcon &icon, const QString &text,
                              const QString &objectName, QWidget *parent)
{
    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(10);
    buttons->addStretch(1);
    auto *cancel = new QPushButton(u"Vazgeç"_s, parent);
    cancel->setObjectName(u"cancelButton"_s);
    // Push buttons in a dialog are auto-default, so a focused cancel button would take over the
    // Enter key. With that off, Enter in a field goes to the confirming button.
    cancel->setAutoDefault(false);
    auto *confirm = new QPushButton(icon, text, parent);
    confirm->setObjectName(objectName);
    confirm->setProperty(kThemeRoleProperty, u"primary"_s);
    confirm->setDefault(true);
    buttons->addWidget(cancel);
    buttons->addWidget(confirm);
    layout->addLayout(buttons);
    // Cancel is the one button connected here; the confirming button does nothing until the caller
    // connects it.
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    return confirm;
}
