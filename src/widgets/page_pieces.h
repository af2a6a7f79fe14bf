#pragma once

#include "theme/app_icons.h"

#include <QColor>
#include <QFrame>
#include <QString>

class QBoxLayout;
class QDialog;
class QLabel;
class QPushButton;
class QToolButton;

// Small view pieces shared by the performance pages.

// The colours that mark a state on the performance pages.
namespace state_colors {
inline const QColor red{0xD6, 0x45, 0x45};
inline const QColor amber{0xD9, 0x77, 0x06};
inline const QColor blue{0x25, 0x63, 0xEB};
inline const QColor green{0x16, 0x87, 0x6C};
inline const QColor purple{0x74, 0x55, 0xC3};
inline const QColor grey{0x64, 0x74, 0x8B};
} // namespace state_colors

// A plain-text label with a pixel size, weight and colour of its own.
QLabel *styledLabel(const QString &text, int pixelSize, int weight, const QColor &color, QWidget *parent);

// A small muted label above a one-line value (the figures of cards and rows).
class MetricLabel : public QWidget {
    Q_OBJECT

public:
    MetricLabel(const QString &label, const QColor &valueColor, int valuePixelSize, Qt::Alignment alignment,
                QWidget *parent = nullptr);

    void setValue(const QString &value);
    QString value() const;
    QLabel *valueLabel() const { return m_value; }

private:
    QLabel *m_value = nullptr;
};

// A symbol in the accent colour on a small rounded square of its tint.
QLabel *iconSquare(AppIcon icon, const QColor &accent, int side, QWidget *parent);

// Gives the widget itself (not its children) a background, a one-pixel border and rounded corners.
void setBoxStyle(QWidget *widget, const QColor &background, const QColor &border, int radius);

// A caption above a field.
QWidget *captionedField(const QString &caption, QWidget *field, QWidget *parent);
// The same box for a field made in place, with the box as its parent: add it to the box's layout.
QWidget *fieldCaptionBox(const QString &caption, QWidget *parent);

// A 34-pixel icon button with a tooltip (also its accessible name).
QToolButton *iconButton(const QIcon &icon, const QString &tip, const QString &objectName, QWidget *parent);

// A dialog's actions on a new row at the right of `layout`: "Vazgeç", which rejects the dialog,
// and the filled confirming button, which is returned for the caller to connect.
QPushButton *addDialogActions(QDialog *dialog, QBoxLayout *layout, const QIcon &icon, const QString &text,
                              const QString &objectName, QWidget *parent);
