#include "widgets/gradual_delete.h"

#include "widgets/background_turns.h"

#include <QList>
#include <QPointer>
#include <QWidget>

namespace {

class GradualDelete final : public QObject {
public:
    explicit GradualDelete(QWidget *widget) : m_root(widget)
    {
        const QList<QWidget *> parts = widget->findChildren<QWidget *>();
        // Every part comes after its own parts: a part deleted here never takes a subtree with it.
        m_parts.reserve(parts.size());
        for (auto it = parts.crbegin(); it != parts.crend(); ++it) {
            QObject::disconnect(*it, nullptr, widget, nullptr);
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
