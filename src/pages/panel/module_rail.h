#pragma once

#include "models/coach_module.h"
#include "widgets/painted_pixmap.h"

#include <QAbstractButton>
#include <QList>
#include <QScrollArea>

#include <functional>

class AttentionBadge;
class ElidedLabel;
class QVBoxLayout;
class QLabel;

// One entry of the module rail: the module's symbol in a small square, its label on up to two
// lines and, on the coach-notes entry, the attention badge.
class ModuleRailEntry : public QAbstractButton {
    Q_OBJECT

public:
    explicit ModuleRailEntry(CoachModule module, QWidget *parent = nullptr);

    CoachModule module() const { return m_module; }
    void setActive(bool active);
    bool isActive() const { return m_active; }
    // Shown only on the coach-notes entry and only above 0.
    void setAttentionCount(int count);
    AttentionBadge *badge() const { return m_badge; }
    QString label() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void refreshIcon();
    void paintBox(QPainter &painter) const;

    CoachModule m_module;
    bool m_active = false;
    PaintedPixmap m_box;
    QLabel *m_icon = nullptr;
    ElidedLabel *m_label = nullptr;
    AttentionBadge *m_badge = nullptr;
};

// The vertical list of the eleven modules beside the module content, in rail order, the active one
// raised. Selecting an entry runs the select operation with its module.
class ModuleRail : public QScrollArea {
    Q_OBJECT

public:
    // Made without its entries: an entry costs most of a millisecond (its icon drawn, its look
    // worked out), so the panel makes them one at a time in its background turns.
    explicit ModuleRail(std::function<void(CoachModule)> onSelect, QWidget *parent = nullptr);

    // Makes the next entry, showing the inputs given so far; says whether entries remain.
    bool makeNextEntry();

    void setInputs(CoachModule activeModule, int attentionCount);
    // None for an entry not made yet.
    ModuleRailEntry *entry(CoachModule module) const;
    CoachModule activeModule() const { return m_active; }

private:
    std::function<void(CoachModule)> m_onSelect;
    QVBoxLayout *m_column = nullptr;
    QList<ModuleRailEntry *> m_entries;
    CoachModule m_active = CoachModule::overview;
    int m_attentionCount = 0;
};
