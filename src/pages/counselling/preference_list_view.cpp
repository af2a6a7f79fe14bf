/*
 * Shows a student's ordered preferences as draggable rows, or an empty message when there are
 * none. The view is rebuilt from outside through setEntries and changes nothing itself: removing,
 * opening details and reordering go out through callbacks. A drag starts in a row's handle, which
 * sends the row's index as mime data. The view's event filter on the column holding the rows
 * receives that drag, draws the insertion line and turns the drop height into a slot, which
 * dropRowAt reports through onReorder.
 */
#include "pages/counselling/preference_list_view.h"

#include "counselling/preference_risk_service.h"
#include "pages/counselling/counselling_symbols.h"
#include "pages/counselling/risk_badge.h"
#include "widgets/layout_support.h"
#include "widgets/page_pieces.h"

#include <QApplication>
#include <QDrag>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QLabel>
#include <QMimeData>
#include <QMouseEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

const QColor kDark(0x0F, 0x17, 0x2A);
const QColor kGrey(0x64, 0x74, 0x8B);
const QColor kRed(0xD6, 0x45, 0x45);

// The handle starts dragging its row at the press, with no travel threshold.
class DragHandle : public QLabel {
public:
    // The position is the row's zero-based index when it was built. It is never updated, so a
    // changed order needs new rows, which setEntries makes.
    DragHandle(int position, QWidget *parent) : QLabel(parent), m_position(position)
    {
        setObjectName(u"preferenceDragHandle"_s);
        setPixmap(counsellingIcon(CounsellingSymbol::DragHandle, kGrey).pixmap(22, 22));
        setCursor(Qt::OpenHandCursor);
        setToolTip(u"Sürükleyerek sırala"_s);
    }

protected:
    void mousePressEvent(QMouseEvent *event) override
    {
        if (event->button() != Qt::LeftButton)
            return;
        auto *drag = new QDrag(this);
        auto *mime = new QMimeData;
        // The index travels as decimal text, so row 3 is sent as "3"; the Drop branch of the
        // view's eventFilter parses it back.
        mime->setData(QString::fromLatin1(kPreferenceRowMime), QByteArray::number(m_position));
        drag->setMimeData(mime);
        if (QWidget *row = parentWidget())
            drag->setPixmap(row->grab());
        // The press is in the handle's coordinates but the pixmap shows the whole row, so the
        // handle's offset in the row is added. A press at (5, 6) in a handle at (8, 20) gives (13,
        // 26), keeping the picture under the cursor where it was grabbed.
        drag->setHotSpot(event->position().toPoint() + pos());
        // This call returns only when the drag ends, so the drop and the callbacks it triggers run
        // while this handler is still active.
        drag->exec(Qt::MoveAction);
    }

private:
    int m_position;
};

} // namespace

// Returns the insertion slot for a height: the number of row middles strictly above it, from 0 to
// the row count. With middles 40, 120 and 200, y 130 gives 2, while y 120 gives 1 because an equal
// middle is not counted.
int preferenceDropIndex(const QList<int> &rowMiddles, int y)
{
    int index = 0;
    for (int middle : rowMiddles)
        if (middle < y)
            ++index;
    return index;
}

// Without a programme the row becomes a placeholder that names the missing code. It can still be
// dragged and removed, but it has no risk badge and does not open details.
PreferenceListRow::PreferenceListRow(int position, const QString &code, const std::optional<PreferenceProgram> &program,
                                     const CounselingCatalog &catalog, const PreferenceStudentProfile &profile,
                                     QWidget *parent)
    : QFrame(parent), m_position(position), m_code(code), m_placeholder(!program)
{
    setObjectName(u"preferenceRow"_s);
    setBoxStyle(this, Qt::white, QColor(0xE2, 0xE8, 0xF0), 10);
    setCursor(m_placeholder ? Qt::ArrowCursor : Qt::PointingHandCursor);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->setSpacing(10);
    // The handle must be a direct child of the row, because it grabs its parent as the drag
    // picture and uses its own offset in it for the hot spot.
    m_handle = new DragHandle(position, this);
    layout->addWidget(m_handle);
    QLabel *number = styledLabel(QString::number(position + 1), 12, QFont::Black, QColor(0x1D, 0x4E, 0xD8), this);
    number->setObjectName(u"preferencePosition"_s);
    number->setAlignment(Qt::AlignCenter);
    number->setFixedSize(28, 28);
    // Appended, since setting a style sheet replaces the previous one and would drop whatever
    // styledLabel had set.
    number->setStyleSheet(number->styleSheet() + u"background: #EFF6FF; border-radius: 7px;"_s);
    layout->addWidget(number);

    auto *texts = new QVBoxLayout;
    texts->setSpacing(3);
    if (program) {
        m_name = styledLabel(program->name, 13, QFont::Bold, kDark, this);
        m_university = styledLabel(catalog.universityName(program->universityId), 11, QFont::Normal, kGrey, this);
        const PreferenceRiskResult risk = PreferenceRiskService::assess(profile, *program);
        m_risk = PreferenceRiskLevelInfo::label(risk.level);
        texts->addWidget(m_name);
        texts->addWidget(m_university);
        texts->addWidget(new RiskBadge(risk, true, this), 0, Qt::AlignLeft);
    } else {
        m_name = styledLabel(u"Katalogda bulunamayan program: "_s + code, 13, QFont::Bold, kGrey, this);
        m_university = styledLabel(u"Bu kod güncel katalogda yok; listeden çıkarabilirsin."_s, 11, QFont::Normal, kGrey, this);
        texts->addWidget(m_name);
        texts->addWidget(m_university);
    }
    // An ignored width hint stops a long name from widening the row past the view, where the
    // horizontal scroll bar is turned off.
    for (QLabel *label : {m_name, m_university}) {
        label->setMinimumWidth(40);
        label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    }
    m_name->setObjectName(u"preferenceName"_s);
    m_university->setObjectName(u"preferenceUniversity"_s);
    layout->addLayout(texts, 1);

    m_remove = new QToolButton(this);
    m_remove->setObjectName(u"preferenceRemove"_s);
    m_remove->setIcon(counsellingIcon(CounsellingSymbol::Close, kRed));
    m_remove->setToolTip(u"Tercihten çıkar"_s);
    m_remove->setAutoRaise(true);
    m_remove->setCursor(Qt::PointingHandCursor);
    layout->addWidget(m_remove);
    // The callback is looked up at the click, so setEntries can assign it after the row is
    // constructed.
    connect(m_remove, &QToolButton::clicked, this, [this] {
        if (onRemove)
            onRemove();
    });
}

QString PreferenceListRow::nameText() const
{
    return m_name->text();
}

QString PreferenceListRow::universityText() const
{
    return m_university->text();
}

// Empty for a placeholder, since no risk is assessed without a programme.
QString PreferenceListRow::riskText() const
{
    return m_risk;
}

// Details open on release, and only inside the row, so moving off before letting go cancels the
// click.
void PreferenceListRow::mouseReleaseEvent(QMouseEvent *event)
{
    QFrame::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && !m_placeholder && rect().contains(event->position().toPoint()) && onDetails)
        onDetails();
}

PreferenceListView::PreferenceListView(QWidget *parent) : QFrame(parent)
{
    setObjectName(u"preferenceList"_s);
    setFixedHeight(kBodyHeight);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_stack = new QStackedWidget(this);
    layout->addWidget(m_stack);

    auto *empty = new QWidget(m_stack);
    empty->setObjectName(u"emptyPreferenceList"_s);
    auto *emptyLayout = new QVBoxLayout(empty);
    emptyLayout->addStretch(1);
    auto *symbol = new QLabel(empty);
    symbol->setPixmap(counsellingIcon(CounsellingSymbol::PlaylistAdd, QColor(0x25, 0x63, 0xEB), 38).pixmap(38, 38));
    symbol->setAlignment(Qt::AlignCenter);
    emptyLayout->addWidget(symbol);
    QLabel *title = styledLabel(u"Tercih listesi boş"_s, 14, QFont::Black, kDark, empty);
    title->setAlignment(Qt::AlignCenter);
    emptyLayout->addWidget(title);
    QLabel *hint = styledLabel(u"Program kataloğundan seçim yap."_s, 12, QFont::Normal, kGrey, empty);
    hint->setAlignment(Qt::AlignCenter);
    emptyLayout->addWidget(hint);
    emptyLayout->addStretch(1);
    // The empty message must be added first: showsEmptyMessage and setEntries rely on it being
    // page 0 and the rows page 1.
    m_stack->addWidget(empty);

    m_scroll = new QScrollArea(m_stack);
    m_scroll->setObjectName(u"preferenceRows"_s);
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_column = new QWidget;
    m_column->setAcceptDrops(true);
    // The column is a plain widget, so its drag events are handled in this view's eventFilter.
    m_column->installEventFilter(this);
    m_columnLayout = new QVBoxLayout(m_column);
    m_columnLayout->setContentsMargins(0, 0, 6, 0);
    m_columnLayout->setSpacing(8);
    // The trailing stretch takes the spare height and keeps a short list at the top; setEntries
    // inserts rows before it.
    m_columnLayout->addStretch(1);
    m_scroll->setWidget(m_column);
    // Transparent (a scroll area's content), its rows from the top.
    repaintOnlyGrowth(m_column);
    m_stack->addWidget(m_scroll);

    // Kept out of the layout, so showing or moving the line does not shift the rows.
    m_dropLine = new QWidget(m_column);
    m_dropLine->setStyleSheet(u"background: #2563EB; border-radius: 1px;"_s);
    m_dropLine->setFixedHeight(3);
    m_dropLine->hide();
}

bool PreferenceListView::showsEmptyMessage() const
{
    return m_stack->currentIndex() == 0;
}

// Rebuilds all rows, so positions, risks and names match the arguments, and puts the scroll value
// back afterwards.
void PreferenceListView::setEntries(const QList<PreferenceListItem> &items, const CounselingCatalog &catalog,
                                    const PreferenceStudentProfile &profile)
{
    const int scroll = m_scroll->verticalScrollBar()->value();
    // Deletion is deferred because this can be reached from a row's own callback or from a drop
    // whose drag handler is still running; deleting at once would destroy an object in use.
    for (PreferenceListRow *row : std::as_const(m_rows))
        row->deleteLater();
    m_rows.clear();
    for (int i = 0; i < items.size(); ++i) {
        const QString code = items.at(i).programCode;
        auto *row = new PreferenceListRow(i, code, catalog.programForCode(code), catalog, profile, m_column);
        // The code is captured by value and passed on instead of an index, so the receiver need
        // not know the row's position.
        row->onRemove = [this, code] {
            if (onRemove)
                onRemove(code);
        };
        row->onDetails = [this, code] {
            if (onDetails)
                onDetails(code);
        };
        m_columnLayout->insertWidget(i, row);
        m_rows.append(row);
    }
    m_stack->setCurrentIndex(items.isEmpty() ? 0 : 1);
    m_scroll->verticalScrollBar()->setValue(scroll);
}

// The slot is counted with the dragged row still in place, so both its own index and the next one
// mean no move. For row 1, slots 1 and 2 are dropped silently; moving row 0 below row 1 reports
// (0, 2), not the final index 1.
void PreferenceListView::dropRowAt(int from, int y)
{
    QList<int> middles;
    for (PreferenceListRow *row : std::as_const(m_rows))
        middles.append(row->geometry().center().y());
    const int to = preferenceDropIndex(middles, y);
    if (onReorder && to != from && to != from + 1)
        onReorder(from, to);
}

bool PreferenceListView::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_column)
        return QFrame::eventFilter(watched, event);
    const QString mime = QString::fromLatin1(kPreferenceRowMime);
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        // QDragEnterEvent derives from QDragMoveEvent, so one cast serves both cases.
        auto *drag = static_cast<QDragMoveEvent *>(event);
        if (!drag->mimeData()->hasFormat(mime)) {
            drag->ignore();
            return true;
        }
        drag->acceptProposedAction();
        QList<int> middles;
        for (PreferenceListRow *row : std::as_const(m_rows))
            middles.append(row->geometry().center().y());
        const int to = preferenceDropIndex(middles, drag->position().toPoint().y());
        int lineY = 0;
        if (!m_rows.isEmpty())
            lineY = to < m_rows.size() ? m_rows.at(to)->geometry().top() - 5 : m_rows.constLast()->geometry().bottom() + 3;
        m_dropLine->setGeometry(0, std::max(0, lineY), m_column->width() - 6, 3);
        m_dropLine->show();
        // Rows created after the line are stacked above it, so it has to be raised to stay
        // visible.
        m_dropLine->raise();
        return true;
    }
    case QEvent::DragLeave:
        m_dropLine->hide();
        return true;
    case QEvent::Drop: {
        auto *drop = static_cast<QDropEvent *>(event);
        // A drop is not followed by a DragLeave, so the line is hidden here, before the format
        // check can return.
        m_dropLine->hide();
        if (!drop->mimeData()->hasFormat(mime))
            return true;
        // Failed parsing also yields 0, a valid row, so the flag tells the two apart. The range
        // check below keeps an index that no longer has a row from reaching onReorder.
        bool ok = false;
        const int from = drop->mimeData()->data(mime).toInt(&ok);
        drop->acceptProposedAction();
        if (ok && from >= 0 && from < m_rows.size())
            dropRowAt(from, drop->position().toPoint().y());
        return true;
    }
    default:
        return QFrame::eventFilter(watched, event);
    }
}
