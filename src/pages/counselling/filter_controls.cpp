#include "pages/counselling/filter_controls.h"

#include "counselling/filter_choice.h"
#include "pages/counselling/counselling_symbols.h"
#include "theme/app_icons.h"

#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

const QColor kDark(0x0F, 0x17, 0x2A);
const QColor kGrey(0x64, 0x74, 0x8B);
const QColor kBlue(0x1D, 0x4E, 0xD8);
const QColor kFrame(0xCB, 0xD5, 0xE1);
constexpr int kFieldHeight = 46;

// The input-style frame of both filters: a rounded outline with the label floating on its top edge.
QRectF paintFilterFrame(QPainter &painter, const QRect &rect, const QString &label, const QFont &base, bool active)
{
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF frame = QRectF(rect).adjusted(0.5, 7.5, -0.5, -0.5);
    QPainterPath path;
    path.addRoundedRect(frame, 8, 8);
    painter.fillPath(path, Qt::white);
    painter.setPen(QPen(active ? QColor(0x25, 0x63, 0xEB) : kFrame, active ? 1.6 : 1));
    painter.drawPath(path);
    QFont small = base;
    small.setPixelSize(11);
    small.setWeight(QFont::DemiBold);
    const QFontMetrics metrics(small);
    const QString text = metrics.elidedText(label, Qt::ElideRight, rect.width() - 28);
    const QRectF labelBox(12, 0, metrics.horizontalAdvance(text) + 8, metrics.height());
    painter.fillRect(labelBox, Qt::white);
    painter.setFont(small);
    painter.setPen(kGrey);
    painter.drawText(labelBox, Qt::AlignCenter, text);
    return frame;
}

} // namespace

MultiSelectFilter::MultiSelectFilter(int width, const QString &label, const QString &allLabel,
                                     const std::optional<QString> &searchHint, QWidget *parent)
    : QAbstractButton(parent), m_width(width), m_label(label), m_allLabel(allLabel), m_searchHint(searchHint)
{
    setFixedSize(width, kFieldHeight);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setToolTip(label);
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (isMenuOpen())
            closeMenu();
        else
            openMenu();
    });
}

void MultiSelectFilter::setItems(const QStringList &labels)
{
    if (labels == m_labels)
        return;
    m_labels = labels;
    QSet<int> kept;
    for (int index : m_chosen)
        if (index < labels.size())
            kept.insert(index);
    m_chosen = kept;
    refreshList();
    update();
}

void MultiSelectFilter::setChosen(const QSet<int> &chosen)
{
    if (chosen == m_chosen)
        return;
    m_chosen = chosen;
    refreshList();
    update();
}

QString MultiSelectFilter::summary() const
{
    QList<int> indexes(m_chosen.begin(), m_chosen.end());
    std::sort(indexes.begin(), indexes.end());
    QStringList labels;
    for (int index : indexes)
        labels.append(m_labels.value(index));
    return filterSummary(labels);
}

bool MultiSelectFilter::isMenuOpen() const
{
    return m_menu && m_menu->isVisible();
}

QStringList MultiSelectFilter::orderedLabels() const
{
    QList<bool> flags;
    for (int i = 0; i < m_labels.size(); ++i)
        flags.append(m_chosen.contains(i));
    QStringList out;
    for (int index : orderedFilterItems(m_labels, flags, m_search ? m_search->text() : QString()))
        out.append(m_labels.at(index));
    return out;
}

void MultiSelectFilter::buildMenu()
{
    m_menu = new QFrame(this, Qt::Popup);
    m_menu->setObjectName(objectName() + u"Menu"_s);
    // A click on the button while the menu is open only closes it.
    m_menu->setAttribute(Qt::WA_NoMouseReplay);
    m_menu->setStyleSheet(u"QFrame#%1 { background: white; border: 1px solid #CBD5E1; border-radius: 8px; }"_s.arg(
        m_menu->objectName()));
    auto *layout = new QVBoxLayout(m_menu);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->setSpacing(6);
    if (m_searchHint) {
        m_search = new QLineEdit(m_menu);
        m_search->setObjectName(objectName() + u"Search"_s);
        m_search->setPlaceholderText(*m_searchHint);
        m_search->addAction(appIcon(AppIcon::Search, kGrey), QLineEdit::LeadingPosition);
        m_search->setClearButtonEnabled(true);
        layout->addWidget(m_search);
        connect(m_search, &QLineEdit::textChanged, this, [this] { refreshList(); });
    }
    m_allButton = new QPushButton(m_allLabel, m_menu);
    m_allButton->setObjectName(objectName() + u"All"_s);
    m_allButton->setFlat(true);
    m_allButton->setIcon(counsellingIcon(CounsellingSymbol::FilterOff, kGrey));
    m_allButton->setCursor(Qt::PointingHandCursor);
    layout->addWidget(m_allButton);
    connect(m_allButton, &QPushButton::clicked, this, [this] {
        if (onChanged)
            onChanged({});
    });
    auto *divider = new QFrame(m_menu);
    divider->setFrameShape(QFrame::HLine);
    divider->setStyleSheet(u"color: #E2E8F0;"_s);
    layout->addWidget(divider);
    m_list = new QListWidget(m_menu);
    m_list->setObjectName(objectName() + u"Items"_s);
    m_list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setUniformItemSizes(true);
    layout->addWidget(m_list, 1);
    auto toggle = [this](QListWidgetItem *item) {
        if (item)
            toggleItem(item->data(Qt::UserRole).toInt());
    };
    connect(m_list, &QListWidget::itemClicked, this, toggle);
    connect(m_list, &QListWidget::itemActivated, this, toggle);
    connect(m_menu, &QObject::destroyed, this, [this] { m_menu = nullptr; });
}

void MultiSelectFilter::refreshList()
{
    if (m_allButton) {
        QFont font = m_allButton->font();
        font.setPixelSize(12);
        font.setWeight(QFont::ExtraBold);
        m_allButton->setFont(font);
        m_allButton->setStyleSheet(u"QPushButton { text-align: left; border: none; padding: 4px 6px; color: %1; }"_s.arg(
            (m_chosen.isEmpty() ? kBlue : kDark).name()));
    }
    if (!m_list)
        return;
    const int scroll = m_list->verticalScrollBar()->value();
    m_list->clear();
    QList<bool> flags;
    for (int i = 0; i < m_labels.size(); ++i)
        flags.append(m_chosen.contains(i));
    m_order = orderedFilterItems(m_labels, flags, m_search ? m_search->text() : QString());
    QFont font = m_list->font();
    font.setPixelSize(12);
    font.setBold(true);
    for (int index : m_order) {
        auto *item = new QListWidgetItem(m_labels.at(index), m_list);
        item->setData(Qt::UserRole, index);
        item->setFlags(Qt::ItemIsEnabled);
        item->setCheckState(m_chosen.contains(index) ? Qt::Checked : Qt::Unchecked);
        item->setFont(font);
    }
    m_list->verticalScrollBar()->setValue(scroll);
}

void MultiSelectFilter::openMenu()
{
    if (!m_menu)
        buildMenu();
    refreshList();
    m_menu->resize(filterMenuWidth(m_width), filterMenuHeight(m_searchHint.has_value()));
    m_menu->move(mapToGlobal(QPoint(0, height() + 4)));
    m_menu->show();
    if (m_search)
        m_search->setFocus();
    else
        m_list->setFocus();
    update();
}

void MultiSelectFilter::closeMenu()
{
    if (m_menu)
        m_menu->hide();
    update();
}

void MultiSelectFilter::toggleItem(int index)
{
    if (index < 0 || index >= m_labels.size())
        return;
    QSet<int> next = m_chosen;
    if (!next.remove(index))
        next.insert(index);
    if (onChanged)
        onChanged(next);
}

QSize MultiSelectFilter::sizeHint() const
{
    return {m_width, kFieldHeight};
}

void MultiSelectFilter::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QRectF frame = paintFilterFrame(painter, rect(), m_label, font(), isMenuOpen() || hasFocus());
    QFont bold = font();
    bold.setPixelSize(13);
    bold.setBold(true);
    painter.setFont(bold);
    painter.setPen(kDark);
    const QRectF textBox = frame.adjusted(12, 0, -32, 0);
    painter.drawText(textBox, Qt::AlignVCenter | Qt::AlignLeft,
                     QFontMetrics(bold).elidedText(summary(), Qt::ElideRight, int(textBox.width())));
    const QRectF arrow(frame.right() - 28, frame.center().y() - 10, 20, 20);
    paintCounsellingSymbol(painter, isMenuOpen() ? CounsellingSymbol::ArrowUp : CounsellingSymbol::ArrowDown, arrow,
                           kGrey);
}

FilterMenu::FilterMenu(int width, const QString &label, QWidget *parent) : QWidget(parent), m_label(label)
{
    setFixedSize(width, kFieldHeight);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(6, 10, 6, 3);
    m_combo = new QComboBox(this);
    m_combo->setStyleSheet(u"QComboBox { border: none; background: transparent; font-weight: 700; color: #0F172A; }"_s);
    layout->addWidget(m_combo);
    setItems({});
    connect(m_combo, &QComboBox::currentIndexChanged, this, [this](int) {
        if (!m_updating && onChanged)
            onChanged(value());
    });
}

void FilterMenu::setItems(const QStringList &items)
{
    if (!m_items.isEmpty() && items == m_items)
        return;
    const std::optional<QString> current = m_items.isEmpty() ? std::nullopt : value();
    m_items = items;
    m_updating = true;
    m_combo->clear();
    m_combo->addItem(u"Tümü"_s);
    for (const QString &item : items)
        m_combo->addItem(item);
    m_updating = false;
    setValue(current);
}

void FilterMenu::setValue(const std::optional<QString> &value)
{
    const int index = value ? int(m_items.indexOf(*value)) + 1 : 0;
    m_updating = true;
    m_combo->setCurrentIndex(std::max(0, index));
    m_updating = false;
}

std::optional<QString> FilterMenu::value() const
{
    const int index = m_combo->currentIndex();
    if (index <= 0 || index > m_items.size())
        return std::nullopt;
    return m_items.at(index - 1);
}

void FilterMenu::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    paintFilterFrame(painter, rect(), m_label, font(), m_combo->hasFocus());
}
