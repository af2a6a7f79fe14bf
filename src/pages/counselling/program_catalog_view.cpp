/*
 * Supplies and draws the rows of the programme list. The model holds a borrowed catalogue pointer,
 * a list of indexes into that catalogue and the student profile; the delegate reads them back
 * through the model while painting and works out the risk there, so no risk is stored per row. The
 * catalogue has to be set before the rows, because setting it empties them. Painting, click
 * handling and tooltips share the same two rectangle helpers, which keeps the drawn button and its
 * clickable area in one place. Clicks leave through the onAdd and onDetails callbacks, carrying a
 * model row.
 */
#include "pages/counselling/program_catalog_view.h"

#include "counselling/preference_risk_service.h"
#include "pages/counselling/risk_badge.h"
#include "theme/app_icons.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolTip>

using namespace Qt::StringLiterals;

namespace {

const QColor kDark(0x0F, 0x17, 0x2A);
const QColor kGrey(0x64, 0x74, 0x8B);
const QColor kBorder(0xE2, 0xE8, 0xF0);
const QColor kBlueText(0x1D, 0x4E, 0xD8);
const QColor kBlueFill(0xEF, 0xF6, 0xFF);
// Reserved for the accreditation tag; the other tags use kGrey on kTagFill.
const QColor kGreen(0x16, 0x87, 0x6C);
const QColor kGreenFill(0xEC, 0xF8, 0xF4);
const QColor kTagFill(0xF8, 0xFA, 0xFC);

// The visible card inside a row: the gap belongs to the row's rectangle but lies below the card. A
// 600 by 104 row gives a 599 by 96 card.
QRect cardRect(const QRect &rowRect)
{
    return rowRect.adjusted(0, 0, -1, -ProgramCatalogDelegate::kRowGap);
}

} // namespace

ProgramCatalogModel::ProgramCatalogModel(QObject *parent) : QAbstractListModel(parent) {}

// The old rows are indexes into the previous catalogue, so they are dropped within the same reset
// and setRows has to follow. The pointer is not owned: the catalogue must outlive its use here.
void ProgramCatalogModel::setCatalog(const CounselingCatalog *catalog)
{
    beginResetModel();
    m_catalog = catalog;
    m_rows.clear();
    endResetModel();
}

// An unchanged list returns early, since a model reset makes attached views discard their
// selection and current item. The indexes are not checked here; each must be valid in the current
// catalogue.
void ProgramCatalogModel::setRows(const QList<qsizetype> &rows)
{
    if (rows == m_rows)
        return;
    beginResetModel();
    m_rows = rows;
    endResetModel();
}

// The row texts do not depend on the profile, but the painted risk badge does. Announcing the
// whole range as changed repaints the badges without a reset, so selection and scroll position
// stay. With no rows there is no valid range to announce.
void ProgramCatalogModel::setProfile(const PreferenceStudentProfile &profile)
{
    if (profile == m_profile)
        return;
    m_profile = profile;
    if (!m_rows.isEmpty())
        emit dataChanged(index(0), index(int(m_rows.size()) - 1));
}

// Has no checks of its own: a catalogue must be set and row must lie within m_rows. With rows {7,
// 2}, row 1 gives the catalogue's programme 2.
const PreferenceProgram &ProgramCatalogModel::programAt(int row) const
{
    return m_catalog->programs().at(m_rows.at(row));
}

// A flat list has no children, so a valid parent gives 0. Without a catalogue the count is 0 too,
// which keeps views from asking for programmes that cannot be looked up.
int ProgramCatalogModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() || !m_catalog ? 0 : int(m_rows.size());
}

QVariant ProgramCatalogModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size() || !m_catalog)
        return {};
    const PreferenceProgram &p = programAt(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        return p.name;
    // The position in the catalogue, not the row, so it still identifies the programme after the
    // rows are filtered or reordered.
    case ProgramIndexRole:
        return QVariant::fromValue(m_rows.at(index.row()));
    case CodeRole:
        return p.code;
    default:
        return {};
    }
}

ProgramCatalogDelegate::ProgramCatalogDelegate(QObject *parent) : QStyledItemDelegate(parent) {}

// A 34 pixel square, 14 in from the card's right edge and centred on the card rather than on the
// row with its gap. For a row at 0,0 sized 600 by 104 it starts at x 550, y 30.
QRect ProgramCatalogDelegate::addButtonRect(const QRect &rowRect)
{
    const QRect card = cardRect(rowRect);
    return {card.right() - 14 - 34, card.center().y() - 17, 34, 34};
}

// The accreditation has to stay last, because paint() recognises it by that position. Only the
// first accreditation is shown. The rank tag appears either way: a missing latest year and a year
// without a rank both give the "no rank" text.
QStringList ProgramCatalogDelegate::tagTexts(const PreferenceProgram &program)
{
    QStringList tags{u"Kod "_s + program.code, PreferenceProgramLevelInfo::label(program.level),
                     u"Kont. "_s + QString::number(program.currentQuota)};
    const auto latest = program.latestStat();
    if (latest && latest->successRank)
        tags.append(QString::number(latest->year) + u": "_s + formatRank(*latest->successRank));
    else
        tags.append(u"Sıra yok"_s);
    if (!program.accreditations.isEmpty())
        tags.append(program.accreditations.constFirst().text);
    return tags;
}

QSize ProgramCatalogDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &) const
{
    return {option.rect.width(), kRowHeight + kRowGap};
}

void ProgramCatalogDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    // The cast needs the index to come straight from ProgramCatalogModel; behind a proxy model it
    // fails and nothing is painted. Returning before save() keeps the painter's save and restore
    // calls paired.
    const auto *model = qobject_cast<const ProgramCatalogModel *>(index.model());
    if (!model || !model->catalog())
        return;
    const PreferenceProgram &p = model->programAt(index.row());
    const PreferenceRiskResult risk = PreferenceRiskService::assess(model->profile(), p);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    const QRect card = cardRect(option.rect);
    QPainterPath box;
    // The half pixel inset puts the one pixel outline on pixel centres, so antialiasing does not
    // smear it over two pixels.
    box.addRoundedRect(QRectF(card).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
    painter->fillPath(box, Qt::white);
    const bool focused = option.state & QStyle::State_HasFocus;
    const bool hovered = option.state & QStyle::State_MouseOver;
    // Focus wins over hover when both apply.
    painter->setPen(QPen(focused ? QColor(0x25, 0x63, 0xEB) : (hovered ? QColor(0xCB, 0xD5, 0xE1) : kBorder), 1));
    painter->drawPath(box);

    // Score type square.
    const QRect square(card.left() + 14, card.top() + 14, 38, 38);
    QPainterPath squarePath;
    squarePath.addRoundedRect(QRectF(square), 8, 8);
    painter->fillPath(squarePath, kBlueFill);
    QFont bold = option.font;
    bold.setPixelSize(12);
    bold.setWeight(QFont::ExtraBold);
    painter->setFont(bold);
    painter->setPen(kBlueText);
    painter->drawText(square, Qt::AlignCenter, YksScoreTypeInfo::label(p.scoreType));

    // Right side: the add button and the badge before it.
    const QRect add = addButtonRect(option.rect);
    QPainterPath circle;
    circle.addEllipse(QRectF(add));
    painter->fillPath(circle, QColor(0x25, 0x63, 0xEB));
    paintAppIcon(*painter, AppIcon::Plus, QRectF(add).adjusted(8, 8, -8, -8), Qt::white);
    // The badge width depends on its level, so it is measured first and placed leftwards from the
    // add button. The texts then get what remains.
    const QSize badge = riskBadgeSize(option.font, risk.level, false);
    const QPoint badgeAt(add.left() - 12 - badge.width(), card.center().y() - badge.height() / 2);
    paintRiskBadge(*painter, badgeAt, option.font, risk.level, false);

    // Texts between the square and the badge.
    const int textLeft = square.right() + 12;
    // The floor of 40 keeps the width positive in a very narrow view, where the texts may then run
    // under the badge.
    const int textWidth = std::max(40, badgeAt.x() - 12 - textLeft);
    QFont name = option.font;
    name.setPixelSize(14);
    name.setBold(true);
    painter->setFont(name);
    painter->setPen(kDark);
    const QFontMetrics nameMetrics(name);
    painter->drawText(QRect(textLeft, card.top() + 12, textWidth, nameMetrics.height()), Qt::AlignLeft | Qt::AlignVCenter,
                      nameMetrics.elidedText(p.name, Qt::ElideRight, textWidth));
    QFont small = option.font;
    small.setPixelSize(12);
    painter->setFont(small);
    painter->setPen(kGrey);
    const QFontMetrics smallMetrics(small);
    const int secondTop = card.top() + 14 + nameMetrics.height();
    painter->drawText(QRect(textLeft, secondTop, textWidth, smallMetrics.height()), Qt::AlignLeft | Qt::AlignVCenter,
                      smallMetrics.elidedText(model->catalog()->universityName(p.universityId) + u" · "_s + p.city,
                                              Qt::ElideRight, textWidth));

    // Tags, wrapping onto a second line when they must.
    QFont tagFont = option.font;
    tagFont.setPixelSize(11);
    tagFont.setWeight(QFont::DemiBold);
    painter->setFont(tagFont);
    const QFontMetrics tagMetrics(tagFont);
    const QStringList tags = tagTexts(p);
    int x = textLeft;
    int y = secondTop + smallMetrics.height() + 6;
    const int tagHeight = tagMetrics.height() + 4;
    for (int i = 0; i < tags.size(); ++i) {
        // Matches the order of tagTexts(), which appends the accreditation last when there is one.
        const bool accreditation = !p.accreditations.isEmpty() && i == tags.size() - 1;
        const int natural = tagMetrics.horizontalAdvance(tags.at(i)) + 14;
        const int width = std::min(textWidth, natural);
        // The first tag of a line is never wrapped: its width is already capped at textWidth, so a
        // new line would not help. Tags that would fall below the card are dropped, the
        // accreditation first as it comes last. With font heights of 17, 15 and 13 and the card at
        // 0 to 95, lines start at 52 and 73; the second ends at 90, within the limit of 91, and a
        // third would not fit.
        if (x > textLeft && x + width > textLeft + textWidth) {
            x = textLeft;
            y += tagHeight + 4;
            if (y + tagHeight > card.bottom() - 4)
                break;
        }
        const QRect tag(x, y, width, tagHeight);
        QPainterPath tagPath;
        tagPath.addRoundedRect(QRectF(tag), 5, 5);
        painter->fillPath(tagPath, accreditation ? kGreenFill : kTagFill);
        painter->setPen(accreditation ? kGreen : kGrey);
        painter->drawText(tag, Qt::AlignCenter,
                          width < natural ? tagMetrics.elidedText(tags.at(i), Qt::ElideRight, width - 14) : tags.at(i));
        x += width + 6;
    }
    painter->restore();
}

// Acts on the release of the left button. Releases in the gap between cards return false and count
// as unhandled. On the button the click is consumed even without an onAdd callback, so it never
// falls through to the details. Both callbacks get the model row, which has to be mapped through
// the model to reach the catalogue.
bool ProgramCatalogDelegate::editorEvent(QEvent *event, QAbstractItemModel *, const QStyleOptionViewItem &option,
                                         const QModelIndex &index)
{
    if (event->type() == QEvent::MouseButtonRelease) {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() != Qt::LeftButton || !cardRect(option.rect).contains(mouse->position().toPoint()))
            return false;
        if (addButtonRect(option.rect).contains(mouse->position().toPoint())) {
            if (onAdd)
                onAdd(index.row());
        } else if (onDetails) {
            onDetails(index.row());
        }
        return true;
    }
    return false;
}

// Only the add button has its own tooltip, since it is painted and no widget exists to carry one.
// Everything else goes to the base class.
bool ProgramCatalogDelegate::helpEvent(QHelpEvent *event, QAbstractItemView *view, const QStyleOptionViewItem &option,
                                       const QModelIndex &index)
{
    if (event->type() == QEvent::ToolTip && addButtonRect(option.rect).contains(event->pos())) {
        QToolTip::showText(event->globalPos(), u"Tercih listesine ekle"_s, view);
        return true;
    }
    return QStyledItemDelegate::helpEvent(event, view, option, index);
}
