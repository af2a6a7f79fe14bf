#include "widgets/gradual_delete.h"

#include "widgets/background_turns.h"

#include <QAbstractScrollArea>
#include <QList>
#include <QPointer>
#include <QWidget>

namespace {

// Whether the widget is one of a scroll area's own parts: its viewport, its scroll bars and their
// holders, or the widget it scrolls; not what that widget holds.
bool partOfScrollArea(const QWidget *widget)
{
    const QWidget *child = widget;
    for (const QWidget *parent = widget->parentWidget(); parent; child = parent, parent = parent->parentWidget()) {
        if (const auto *area = qobject_cast<const QAbstractScrollArea *>(parent)) {
            if (child != area->viewport())
                return true;
            return widget == child || widget->parentWidget() == child;
        }
    }
    return false;
}

class GradualDelete final : public QObject {
public:
    explicit GradualDelete(QWidget *widget) : m_root(widget)
    {
        const QList<QWidget *> parts = widget->findChildren<QWidget *>();
        // Every part comes after its own parts: a part deleted here never takes a subtree with it.
        m_parts.reserve(parts.size());
        for (auto it = parts.crbegin(); it != parts.crend(); ++it) {
            QObject::disconnect(*it, nullptr, widget, nullptr);
            // A scroll area's own parts (its viewport, its scroll bars, the widget it scrolls) go
            // with it: it keeps plain pointers to them and works with them whenever it is asked to
            // lay itself out. The parts of the widget it scrolls go on their own.
            if (partOfScrollArea(*it))
                continue;
            m_parts.append(*it);
        }
        background_turns::post(this, [this] { return runTurn(); });
    }

private:
    bool runTurn()
    {
        // At least one part a turn.
        while (m_next < m_parts.size()) {
            delete m_parts.at(m_next++).data();
            if (!background_turns::hasTime())
                break;
        }
        if (m_next < m_parts.size() && m_root)
            return true;
        // A child widget taken down marks its place in its parent for drawing anew, hidden or
        // not: the widget that stands there now (the page that replaced this one) would be drawn
        // whole again for nothing. With no size, the place is empty.
        if (m_root && !m_root->isWindow())
            m_root->setGeometry(QRect(m_root->pos(), QSize()));
        delete m_root.data();
        deleteLater();
        return false;
    }

    QPointer<QWidget> m_root;
    QList<QPointer<QWidget>> m_parts;
    qsizetype m_next = 0;
};

} // namespace

void deleteGradually(QWidget *widget)
{
    if (!widget)
        return;
    widget->hide();
    new GradualDelete(widget);
}
