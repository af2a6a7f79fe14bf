/*
 * Turns resource states and types into colours and symbols, and builds the small labelled pieces
 * and the page frame made with them. Two pairs of functions belong together. formField returns an
 * error label that showFieldError later fills or hides, and startResourcePage hands out a body and
 * layout for the caller's sections before finishResourcePage closes them. The text pieces share
 * elidedText, so their one-line cut and styling are set in one place.
 */
#include "pages/resources/resource_widgets.h"

#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "widgets/elided_label.h"
#include "widgets/layout_support.h"
#include "widgets/notice_box.h"
#include "widgets/page_pieces.h"
#include "widgets/scroll_surface.h"

#include <QVBoxLayout>

using namespace Qt::StringLiterals;

// Completed leaves the switch for the return below it, which also covers a value outside the enum.
// A newly added tone would come out green until it gets its own case.
ResourceColorPair statusVisual(ResourceTone tone)
{
    switch (tone) {
    case ResourceTone::overdue:
    case ResourceTone::stopped:
        return {resource_colors::paleRed, state_colors::red};
    case ResourceTone::notStarted:
        return {resource_colors::paleGrey, state_colors::grey};
    case ResourceTone::inProgress:
        return {resource_colors::paleBlue, state_colors::blue};
    case ResourceTone::completed:
        break;
    }
    return {resource_colors::paleGreen, state_colors::green};
}

QIcon ResourceTypeVisual::icon(int size) const
{
    // With appBook set, neither symbol nor size has an effect; the shared icon is used in the
    // type's colour.
    return appBook ? appIcon(AppIcon::Book, color) : pageSymbolIcon(symbol, color, size);
}

// The braces fill the struct by position: symbol, appBook, color, background. The type `other`
// shares the final return with any value that has no case, so a new type appears as a green box
// until it is added.
ResourceTypeVisual resourceVisual(CoachResourceType type)
{
    switch (type) {
    case CoachResourceType::questionBank:
        return {PageSymbol::Books, true, state_colors::blue, resource_colors::paleBlue};
    case CoachResourceType::trialSet:
        return {PageSymbol::Checklist, false, state_colors::amber, resource_colors::paleAmber};
    case CoachResourceType::booklet:
        return {PageSymbol::OpenBook, false, state_colors::purple, resource_colors::palePurple};
    case CoachResourceType::videoCourse:
        return {PageSymbol::PlayButton, false, state_colors::red, resource_colors::paleRed};
    case CoachResourceType::other:
        break;
    }
    return {PageSymbol::Box, false, state_colors::green, resource_colors::paleGreen};
}

ResourceMetaTag::ResourceMetaTag(const QString &text, const QColor &color, const QColor &background,
                                 QWidget *parent, int pixelSize)
    : QLabel(text, parent), m_color(color), m_background(background)
{
    // QLabel would otherwise guess the format, and a text that looks like HTML would be rendered
    // instead of shown as written.
    setTextFormat(Qt::PlainText);
    // The fixed policy keeps the coloured box at the size of its text rather than letting a layout
    // stretch it.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    QFont f = font();
    f.setPixelSize(pixelSize);
    f.setWeight(QFont::ExtraBold);
    setFont(f);
    setStyleSheet(u"color: %1; background: %2; border: none; border-radius: 5px; padding: 3px 7px;"_s.arg(
        color.name(), background.name()));
}

StatusTag::StatusTag(const QString &text, const QColor &color, const QColor &background, QWidget *parent)
    : ResourceMetaTag(text, color, background, parent, 10)
{
}

ElidedLabel *elidedText(const QString &text, int pixelSize, int weight, const QColor &color, QWidget *parent)
{
    auto *label = new ElidedLabel(text, 1, parent);
    QFont f = label->font();
    f.setPixelSize(pixelSize);
    // setWeight takes the enum, and an int does not convert to it by itself.
    f.setWeight(QFont::Weight(weight));
    label->setFont(f);
    label->setStyleSheet(u"color: %1; background: transparent; border: none;"_s.arg(color.name()));
    label->setMinimumWidth(0);
    return label;
}

CompactDetail::CompactDetail(const QString &label, const QString &value, const QColor &valueColor,
                             QWidget *parent)
    : QWidget(parent), m_color(valueColor)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(3);
    layout->addWidget(elidedText(label, 11, QFont::DemiBold, appColors().mutedText, this));
    m_value = elidedText(value, 13, QFont::Bold, valueColor, this);
    m_value->setObjectName(u"compactDetailValue"_s);
    layout->addWidget(m_value);
}

QString CompactDetail::value() const
{
    return m_value->text();
}

DetailTile::DetailTile(const QString &label, const QString &value, QWidget *parent)
    : QFrame(parent), m_label(label)
{
    const AppColors &c = appColors();
    setObjectName(u"detailTile"_s);
    setFixedWidth(kWidth);
    // Naming the object limits the border to the tile itself, so that it does not spread to frames
    // inside it.
    setStyleSheet(u"QFrame#detailTile { background: %1; border: 1px solid %2; border-radius: 10px; }"_s.arg(
        c.surface.name(), resource_colors::cardBorder.name()));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 9, 10, 9);
    layout->setSpacing(3);
    layout->addWidget(elidedText(label, 11, QFont::DemiBold, c.mutedText, this));
    m_value = elidedText(value, 13, QFont::Bold, resource_colors::dark, this);
    m_value->setObjectName(u"detailTileValue"_s);
    layout->addWidget(m_value);
}

QString DetailTile::value() const
{
    return m_value->text();
}

// The returned pointers belong to the widget tree, not to the struct. Place box in a layout, and
// keep error if the field can be refused.
FormField formField(const QString &caption, QWidget *field, const QString &errorName, QWidget *parent)
{
    FormField out;
    out.box = new QWidget(parent);
    auto *layout = new QVBoxLayout(out.box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(5);
    layout->addWidget(styledLabel(caption, 12, QFont::DemiBold, appColors().mutedText, out.box));
    // Adding the field to this layout makes the box its parent, whatever parent it was created
    // with.
    layout->addWidget(field);
    out.error = styledLabel(QString(), 12, QFont::DemiBold, appColors().error, out.box);
    out.error->setObjectName(errorName);
    out.error->setWordWrap(true);
    // A hidden widget takes no room in the layout, so a field without an error leaves no gap.
    out.error->hide();
    layout->addWidget(out.error);
    // Takes up spare height at the bottom. When a neighbour in the same row grows by an error
    // text, this caption and field stay at the top.
    layout->addStretch(1);
    return out;
}

// Whether there is a value decides, not whether it has text: none clears and hides the label,
// while an empty string would still show it.
void showFieldError(QLabel *error, const std::optional<QString> &text)
{
    error->setText(text.value_or(QString()));
    error->setVisible(text.has_value());
}

// Sets body and layout for the caller, who adds the sections to layout. The body is only a child
// of the surface's content so far; finishResourcePage must follow to hand it over.
ScrollSurface *startResourcePage(QWidget *page, const QString &bodyName, QWidget *&body, QVBoxLayout *&layout)
{
    auto *surface = new ScrollSurface(nullptr, page);
    auto *outer = new QVBoxLayout(page);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(surface);
    body = new QWidget(surface->content());
    body->setObjectName(bodyName);
    layout = pageColumn(body, 16);
    return surface;
}

// Expects the surface, body and layout of one startResourcePage call, after all sections are in;
// anything added later would stand below the notice and the stretch.
void finishResourcePage(ScrollSurface *surface, QWidget *body, QVBoxLayout *layout, const QString &notice)
{
    auto *box = new NoticeBox(notice, body);
    box->setObjectName(u"cloudNotice"_s);
    layout->addWidget(box);
    // Takes the leftover height, so that on a tall page the sections stay together at the top.
    layout->addStretch(1);
    surface->setChild(body);
}
