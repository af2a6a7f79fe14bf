/*
 * Lists net records as cards that open to show their lessons. A card is built for one record in
 * one open state and reports clicks by record id; it neither opens nor deletes anything itself.
 * The list passes these signals on, and setRecords() brings in the resulting records and open id.
 * StagedList then uses the match function to tell which cards can stay and the make function to
 * build the others.
 */
#include "pages/performance/net_history_list.h"

#include "widgets/page_pieces.h"
#include "base/formatters.h"
#include "performance/net_entry_service.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "widgets/elided_label.h"
#include "widgets/notice_box.h"
#include "widgets/staged_list.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

constexpr int kLineGap = 10;

// One lesson of an open record: the name over a third of the width, then D, Y, B and Net.
QWidget *detailRow(const NetRecord &record, const QString &lesson, QWidget *parent)
{
    auto *row = new QWidget(parent);
    row->setObjectName(u"historyDetailRow"_s);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 2, 0, 2);
    layout->setSpacing(8);
    auto *name = new ElidedLabel(lesson, 1, row);
    name->setObjectName(u"historyLesson"_s);
    // The name has stretch 3 and the four values 1 each, so the name gets 3 of 7 shares as far as
    // minimum widths allow.
    layout->addWidget(name, 3);

    // Null when the record has no details for this lesson. The three counts then show a dash
    // instead of a 0 that would claim a known count.
    const NetLessonResult *detail = record.details.find(lesson);
    const auto count = [detail](int NetLessonResult::*member) {
        return detail ? QString::number(detail->*member) : u"-"_s;
    };
    // The net can be known without the counts: it falls back to the record's score for the lesson,
    // and to 0 if that is missing too.
    const double net = detail ? detail->net : record.scores.value(lesson, 0);
    const struct {
        QString label;
        QString value;
        QColor color;
    } values[] = {
        {u"D"_s, count(&NetLessonResult::correct), state_colors::green},
        {u"Y"_s, count(&NetLessonResult::wrong), state_colors::red},
        {u"B"_s, count(&NetLessonResult::blank), state_colors::grey},
        {u"Net"_s, formatNet(net), state_colors::blue},
    };
    for (const auto &value : values) {
        auto *metric = new MetricLabel(value.label, value.color, 13, Qt::AlignRight | Qt::AlignVCenter, row);
        metric->setObjectName(u"historyValue_"_s + value.label);
        metric->setValue(value.value);
        layout->addWidget(metric, 1);
    }
    return row;
}

} // namespace

// The open state is applied here once, in the colours, the arrow and the details, so opening or
// closing a record takes a new card.
NetHistoryCard::NetHistoryCard(const NetRecord &record, bool expanded, QWidget *parent)
    : QFrame(parent), m_record(record), m_expanded(expanded)
{
    setObjectName(u"netHistoryCard_"_s + record.id);
    setCursor(Qt::PointingHandCursor);
    const AppColors &colors = appColors();
    setBoxStyle(this, expanded ? colors.surface : QColor(0xF8FAFC), expanded ? QColor(0xBFDBFE) : colors.border, 12);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 10, 8, 10);
    layout->setSpacing(8);
    auto *head = new QHBoxLayout;
    head->setSpacing(10);
    auto *arrow = new QLabel(this);
    arrow->setObjectName(u"historyArrow"_s);
    // The size is in logical pixels; the device ratio keeps the arrow sharp. At a ratio of 2 the
    // icon is asked for 36 by 36 real pixels.
    arrow->setPixmap(appIcon(expanded ? AppIcon::ChevronDown : AppIcon::ChevronRight, colors.mutedText)
                         .pixmap(QSize(18, 18), devicePixelRatioF()));
    head->addWidget(arrow, 0, Qt::AlignVCenter);

    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    m_title = styledLabel(titleText(), 14, QFont::Bold, colors.text, this);
    m_title->setObjectName(u"historyTitle"_s);
    texts->addWidget(m_title);
    m_subtitle = new ElidedLabel(subtitleText(), 1, this);
    m_subtitle->setObjectName(u"historySubtitle"_s);
    m_subtitle->setStyleSheet(u"color: %1; font-size: 12px;"_s.arg(colors.mutedText.name()));
    texts->addWidget(m_subtitle);
    head->addLayout(texts, 1);

    m_delete = new QToolButton(this);
    m_delete->setObjectName(u"deleteRecordButton"_s);
    m_delete->setProperty(kThemeRoleProperty, u"icon"_s);
    m_delete->setIcon(appIcon(AppIcon::Trash, state_colors::red));
    m_delete->setIconSize(QSize(18, 18));
    m_delete->setToolTip(u"Sil"_s);
    // Without its own cursor the button would inherit the card's pointing hand, though a click on
    // it does not open the card.
    m_delete->setCursor(Qt::ArrowCursor);
    head->addWidget(m_delete, 0, Qt::AlignVCenter);
    layout->addLayout(head);

    // A closed card makes no lesson rows at all, which keeps a long list cheap.
    if (expanded)
        layout->addWidget(buildDetails());

    // Passes on the id and leaves the card in place; it goes when setRecords() receives a list
    // without the record.
    connect(m_delete, &QToolButton::clicked, this, [this] { emit deleteRequested(m_record.id); });
}

QString NetHistoryCard::titleText() const
{
    return m_record.examDisplayName() + u" · "_s + formatNet(m_record.totalNet()) + u" net"_s;
}

QString NetHistoryCard::subtitleText() const
{
    QString text = formatDate(m_record.date);
    // The separator is added together with the note, so a record without one ends at its date.
    if (!m_record.note.isEmpty())
        text += u" · "_s + m_record.note;
    return text;
}

QWidget *NetHistoryCard::buildDetails()
{
    auto *details = new QWidget(this);
    details->setObjectName(u"historyDetails"_s);
    auto *layout = new QVBoxLayout(details);
    layout->setContentsMargins(0, 0, 4, 0);
    layout->setSpacing(4);
    auto *divider = new QFrame(details);
    divider->setFixedHeight(1);
    divider->setStyleSheet(u"background: %1; border: none;"_s.arg(appColors().border.name()));
    layout->addWidget(divider);
    for (const QString &lesson : NetEntryService::lessonNamesForRecord(m_record))
        layout->addWidget(detailRow(m_record, lesson, details));
    return details;
}

void NetHistoryCard::mouseReleaseEvent(QMouseEvent *event)
{
    // The release has to be inside the card, so dragging off it before letting go cancels the
    // click. A left click on the delete button is accepted by the button and does not reach this
    // handler.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit toggleRequested(m_record.id);
    // Runs after the signal, whose receiver may replace this card through setRecords(). The card
    // must therefore outlive the emit, which holds as long as replaced cards are deleted later and
    // not on the spot.
    QFrame::mouseReleaseEvent(event);
}

NetHistoryList::NetHistoryList(StagedBuild *build, QWidget *parent) : QWidget(parent)
{
    setObjectName(u"netHistoryList"_s);
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(kLineGap);
    // Forty records are forty cards: they come a few per turn of the event loop.
    m_cards = std::make_unique<StagedList>(build, m_layout, kCardsPerStage);
}

// Defined here, where StagedList is a complete type, as the owning pointer needs to delete it.
NetHistoryList::~NetHistoryList() = default;

QList<NetHistoryCard *> NetHistoryList::cards() const
{
    // Cards arrive in stages, so soon after setRecords() this may hold fewer cards than there are
    // records.
    return m_cards->rows<NetHistoryCard>();
}

void NetHistoryList::setRecords(const QList<NetRecord> &records, const std::optional<QString> &expandedId)
{
    // The test of m_notice in both branches makes repeated calls harmless: a second empty list
    // adds no second notice, and a second filled one removes nothing.
    if (records.isEmpty() && !m_notice) {
        m_notice = new NoticeBox(u"İlk net kaydını soldaki alandan ekle."_s, this);
        m_notice->setObjectName(u"netHistoryEmpty"_s);
        m_layout->addWidget(m_notice);
    } else if (!records.isEmpty() && m_notice) {
        // Later, not now: the notice is no sender, but it goes the way the cards go.
        m_layout->removeWidget(m_notice);
        m_notice->hide();
        m_notice->deleteLater();
        m_notice = nullptr;
    }
    // Cards whose record and open state are unchanged are kept as they are.
    QStringList keys;
    QList<bool> open;
    for (const NetRecord &record : records) {
        keys.append(record.id);
        // At most the record with the given id is open. For records a and b with expandedId b this
        // gives false, true; without an id, or with one not in the list, all are closed.
        open.append(expandedId && *expandedId == record.id);
    }
    // Both functions hold copies of records and open because cards are also made in later turns,
    // after this call has returned and its arguments may be gone. The three lists share one index,
    // so keys, records and open must stay the same length and order.
    m_cards->setItems(
        keys,
        [records, open](QWidget *row, qsizetype i) {
            // The cast holds because the make function below creates nothing but NetHistoryCard
            // rows.
            const auto *card = static_cast<NetHistoryCard *>(row);
            return card->record() == records.at(i) && card->isExpanded() == open.at(i);
        },
        [this, records, open](qsizetype i) -> QWidget * {
            auto *card = new NetHistoryCard(records.at(i), open.at(i), this);
            connect(card, &NetHistoryCard::toggleRequested, this, &NetHistoryList::toggleRequested);
            connect(card, &NetHistoryCard::deleteRequested, this, &NetHistoryList::deleteRequested);
            return card;
        });
}
