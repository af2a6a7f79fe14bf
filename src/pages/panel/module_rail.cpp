#include "pages/panel/module_rail.h"

#include "pages/panel/coach_panel_style.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "widgets/attention_badge.h"
#include "widgets/elided_label.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

AppIcon moduleIcon(CoachModule module)
{
    switch (module) {
    case CoachModule::overview: return AppIcon::Dashboard;
    case CoachModule::smartAnalysis: return AppIcon::Psychology;
    case CoachModule::weeklyProgram: return AppIcon::Calendar;
    case CoachModule::nets: return AppIcon::Table;
    case CoachModule::netAnalysis: return AppIcon::StackedChart;
    case CoachModule::topics: return AppIcon::Checklist;
    case CoachModule::examAnalysis: return AppIcon::Analytics;
    case CoachModule::manualProgram: return AppIcon::CalendarEdit;
    case CoachModule::resources: return AppIcon::Books;
    case CoachModule::preferenceCounseling: return AppIcon::School;
    case CoachModule::coachNotes: return AppIcon::Bell;
    }
    return AppIcon::Dashboard;
}

constexpr int kIconBox = 30;

} // namespace

ModuleRailEntry::ModuleRailEntry(CoachModule module, QWidget *parent) : QAbstractButton(parent), m_module(module)
{
    setObjectName(u"railEntry_"_s + CoachModuleInfo::name(module));
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    setAttribute(Qt::WA_Hover);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setText(CoachModuleInfo::label(module));
    setToolTip(CoachModuleInfo::label(module));

    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(9, 7, 8, 7);
    row->setSpacing(9);
    m_icon = new QLabel(this);
    m_icon->setObjectName(u"railEntryIcon"_s);
    m_icon->setFixedSize(kIconBox, kIconBox);
    m_icon->setAlignment(Qt::AlignCenter);
    m_icon->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(m_icon, 0, Qt::AlignVCenter);
    m_label = new ElidedLabel(CoachModuleInfo::label(module), 2, this);
    m_label->setObjectName(u"railEntryLabel"_s);
    m_label->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(m_label, 1, Qt::AlignVCenter);
    m_badge = new AttentionBadge(0, this);
    m_badge->setObjectName(u"railAttentionBadge"_s);
    m_badge->setStyleSheet(m_badge->styleSheet().replace(u"#attentionBadge"_s, u"#railAttentionBadge"_s));
    m_badge->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(m_badge, 0, Qt::AlignVCenter);
    setActive(false);
}

void ModuleRailEntry::setActive(bool active)
{
    m_active = active;
    const AppColors &colors = appColors();
    QPalette palette = m_label->palette();
    palette.setColor(QPalette::WindowText, active ? colors.primary : colors.text);
    m_label->setPalette(palette);
    QFont font = m_label->font();
    font.setWeight(active ? QFont::Bold : QFont::Medium);
    m_label->setFont(font);
    refreshIcon();
    update();
}

void ModuleRailEntry::refreshIcon()
{
    const AppColors &colors = appColors();
    const QColor fill = m_active ? colors.primaryContainer : colors.subtleFill;
    m_icon->setStyleSheet(u"QLabel#railEntryIcon { background: %1; border-radius: 8px; }"_s.arg(fill.name()));
    m_icon->setPixmap(appIcon(moduleIcon(m_module), m_active ? colors.primary : colors.mutedText).pixmap(18, 18));
}

void ModuleRailEntry::setAttentionCount(int count)
{
    m_badge->setCount(m_module == CoachModule::coachNotes ? count : 0);
}

QString ModuleRailEntry::label() const
{
    return m_label->text();
}

QSize ModuleRailEntry::sizeHint() const
{
    return QSize(160, 48);
}

QSize ModuleRailEntry::minimumSizeHint() const
{
    return QSize(100, 48);
}

void ModuleRailEntry::paintEvent(QPaintEvent *)
{
    if (!m_active && !underMouse() && !hasFocus())
        return;
    QPainter painter(this);
    // The rounded, shaded box is drawn once for each size and state, then copied.
    m_box.draw(painter, this, rect(), m_active ? 1 : 2, [this](QPainter &into) { paintBox(into); });
}

void ModuleRailEntry::paintBox(QPainter &painter) const
{
    painter.setRenderHint(QPainter::Antialiasing);
    const AppColors &colors = appColors();
    const QRectF box = QRectF(rect()).adjusted(1.5, 1.5, -1.5, -2.5);
    if (m_active) {
        // A light shadow under the raised entry.
        for (int i = 1; i <= 3; ++i) {
            QPainterPath shade;
            shade.addRoundedRect(box.translated(0, i * 0.7), 11, 11);
            painter.fillPath(shade, QColor(15, 23, 42, 8));
        }
        QPainterPath path;
        path.addRoundedRect(box, 11, 11);
        painter.fillPath(path, colors.surface);
        painter.setPen(QPen(colors.border, 1));
        painter.drawPath(path);
    } else {
        QPainterPath path;
        path.addRoundedRect(box, 11, 11);
        QColor hover = colors.surface;
        hover.setAlphaF(0.6);
        painter.fillPath(path, hover);
    }
}

ModuleRail::ModuleRail(std::function<void(CoachModule)> onSelect, QWidget *parent)
    : QScrollArea(parent), m_onSelect(std::move(onSelect))
{
    setObjectName(u"moduleRail"_s);
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setStyleSheet(panel_style::sheet(u"QScrollArea#moduleRail { background: @background; border: none;"
                                     " border-right: 1px solid @border; }"_s));
    // In its place before the entries are made: a widget moved into the styled rail afterwards
    // would take its look once more, entries and all.
    auto *body = new QWidget;
    body->setObjectName(u"moduleRailBody"_s);
    setWidget(body);
    m_column = new QVBoxLayout(body);
    m_column->setContentsMargins(10, 12, 10, 12);
    m_column->setSpacing(3);
    m_column->addStretch(1);
}

bool ModuleRail::makeNextEntry()
{
    const QList<CoachModule> modules = CoachModuleInfo::values();
    if (m_entries.size() < modules.size()) {
        const CoachModule module = modules.at(m_entries.size());
        auto *entry = new ModuleRailEntry(module, widget());
        if (module == m_active)
            entry->setActive(true);
        entry->setAttentionCount(m_attentionCount);
        // Above the stretch that holds the entries at the top.
        m_column->insertWidget(int(m_entries.size()), entry);
        if (widget()->isVisible())
            entry->show();
        m_entries.append(entry);
        connect(entry, &QAbstractButton::clicked, this, [this, module] {
            if (m_onSelect)
                m_onSelect(module);
        });
    }
    return m_entries.size() < modules.size();
}

void ModuleRail::setInputs(CoachModule activeModule, int attentionCount)
{
    m_active = activeModule;
    m_attentionCount = attentionCount;
    for (ModuleRailEntry *entry : std::as_const(m_entries)) {
        if (entry->isActive() != (entry->module() == activeModule))
            entry->setActive(entry->module() == activeModule);
        entry->setAttentionCount(attentionCount);
    }
}

ModuleRailEntry *ModuleRail::entry(CoachModule module) const
{
    return m_entries.value(int(module));
}
