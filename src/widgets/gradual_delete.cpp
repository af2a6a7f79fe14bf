#include "widgets/gradual_delete.h"

#include <QElapsedTimer>
#include <QList>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace {

// The time a turn spends deleting.
constexpr int kTurnBudgetMs = 4;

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
        m_timer.setSingleShot(true);
        m_timer.setInterval(0);
        connect(&m_timer, &QTimer::timeout, this, &GradualDelete::runTurn);
        m_timer.start();
    }

private:
    void runTurn()
    {
        QElapsedTimer spent;
        spent.start();
        while (m_next < m_parts.size() && spent.elapsed() < kTurnBudgetMs)
            delete m_parts.at(m_next++).data();
        if (m_next < m_parts.size() && m_root) {
            m_timer.start();
            return;
        }
        delete m_root.data();
        deleteLater();
    }

    QPointer<QWidget> m_root;
    QList<QPointer<QWidget>> m_parts;
    qsizetype m_next = 0;
    QTimer m_timer;
};

} // namespace

void deleteGradually(QWidget *widget)
{
    if (!widget)
        return;
    widget->hide();
    new GradualDelete(widget);
}
