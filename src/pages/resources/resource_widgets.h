#pragma once

#include "models/coach_resource.h"
#include "resources/resource_progress_texts.h"
#include "widgets/page_symbols.h"

#include <QColor>
#include <QIcon>
#include <QLabel>
#include <QString>
#include <QWidget>

class ElidedLabel;
class QVBoxLayout;
class ScrollSurface;

// The small view pieces and colours both resource pages share.
namespace resource_colors {
inline const QColor dark{0x0F, 0x17, 0x2A};
inline const QColor cardBorder{0xDC, 0xE7, 0xF7};
inline const QColor overdueBorder{0xF5, 0xC7, 0xA8};
inline const QColor paleBlue{0xEF, 0xF6, 0xFF};
inline const QColor paleGreen{0xEC, 0xF8, 0xF4};
inline const QColor palePurple{0xF3, 0xF0, 0xFF};
inline const QColor paleAmber{0xFF, 0xF7, 0xE8};
inline const QColor paleRed{0xFF, 0xF0, 0xF0};
inline const QColor paleGrey{0xF8, 0xFA, 0xFC};
} // namespace resource_colors

// A light background and a strong colour.
struct ResourceColorPair {
    QColor background;
    QColor strong;
};

// The pair of a record's state tone: red for overdue and stopped, grey for not started, blue for
// in progress, green for completed.
ResourceColorPair statusVisual(ResourceTone tone);

// A resource type's symbol and colours, as the library rows show them.
struct ResourceTypeVisual {
    PageSymbol symbol;
    bool appBook = false; // the question bank's book comes from the shared icon set
    QColor color;
    QColor background;
    QIcon icon(int size = 24) const;
};
ResourceTypeVisual resourceVisual(CoachResourceType type);

// A small tag: the text in extra-bold type of `pixelSize` (9 by default) in `color` on a box with
// slightly rounded corners in `background`. Plain text.
class ResourceMetaTag : public QLabel {
    Q_OBJECT

public:
    ResourceMetaTag(const QString &text, const QColor &color, const QColor &background,
                    QWidget *parent = nullptr, int pixelSize = 9);
    QColor color() const { return m_color; }
    QColor background() const { return m_background; }

private:
    QColor m_color;
    QColor m_background;
};

// The status tag of a record: the same form in type of size 10.
class StatusTag : public ResourceMetaTag {
    Q_OBJECT

public:
    StatusTag(const QString &text, const QColor &color, const QColor &background, QWidget *parent = nullptr);
};

// A small grey label above a one-line value cut with an ellipsis, dark unless a colour is given.
class CompactDetail : public QWidget {
    Q_OBJECT

public:
    CompactDetail(const QString &label, const QString &value,
                  const QColor &valueColor = resource_colors::dark, QWidget *parent = nullptr);
    QString value() const;
    QColor valueColor() const { return m_color; }

private:
    ElidedLabel *m_value = nullptr;
    QColor m_color;
};

// A white bordered box 176 wide: a small grey label above a dark bold value on one line.
class DetailTile : public QFrame {
    Q_OBJECT

public:
    static constexpr int kWidth = 176;
    DetailTile(const QString &label, const QString &value, QWidget *parent = nullptr);
    QString label() const { return m_label; }
    QString value() const;

private:
    QString m_label;
    ElidedLabel *m_value = nullptr;
};

// A label whose text is cut to one line with an ellipsis, in the given size, weight and colour.
ElidedLabel *elidedText(const QString &text, int pixelSize, int weight, const QColor &color, QWidget *parent);

// A caption above a form field and its error text below it, hidden while there is none.
struct FormField {
    QWidget *box = nullptr;
    QLabel *error = nullptr;
};
FormField formField(const QString &caption, QWidget *field, const QString &errorName, QWidget *parent);
void showFieldError(QLabel *error, const std::optional<QString> &text);

// Begins a resource page: its scrolling surface, which fills the page, and in it a body of that
// object name whose sections go into `layout`. The surface comes first, so that the sections are
// made in their place and take their look once.
ScrollSurface *startResourcePage(QWidget *page, const QString &bodyName, QWidget *&body, QVBoxLayout *&layout);
// Ends a resource page's body: the cloud notice under the sections of `layout`, then the body
// goes into the surface.
void finishResourcePage(ScrollSurface *surface, QWidget *body, QVBoxLayout *layout, const QString &notice);
