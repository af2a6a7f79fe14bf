#include "widgets/staged_list.h"

#include "widgets/background_turns.h"
#include "widgets/staged_build.h"

#include <QBoxLayout>
#include <QElapsedTimer>
#include <QWidget>

StagedList::StagedList(StagedBuild *build, QBoxLayout *layout, int rowsPerStage)
    : m_build(build), m_layout(layout), m_rowsPerStage(rowsPerStage)
{
}

void StagedList::setItems(const QStringList &keys, const Keeps &keeps, const Make &make)
{
    for (QWidget *row : std::as_const(m_rows))
        m_layout->removeWidget(row);
    QHash<QString, QWidget *> kept;
    int index = 0;
    for (qsizetype i = 0; i < keys.size(); ++i) {
        QWidget *row = m_rows.take(keys.at(i));
        if (row && !keeps(row, i)) {
            drop(row);
            row = nullptr;
        }
        if (!row)
            continue;
        kept.insert(keys.at(i), row);
        m_layout->insertWidget(index++, row);
        row->show();
    }
    for (QWidget *gone : std::as_const(m_rows))
        drop(gone);
    m_rows = kept;
    m_keys = keys;
    m_make = make;
    if (onRowsChanged)
        onRowsChanged();
    if (m_rows.size() < m_keys.size() && !m_making) {
        m_making = true;
        m_build->add([this] { makeMissing(); });
    }
}

void StagedList::makeMissing()
{
    int made = 0;
    int index = 0;
    qint64 lastRowNs = 0;
    for (qsizetype i = 0; i < m_keys.size(); ++i) {
        if (m_rows.contains(m_keys.at(i))) {
            ++index;
            continue;
        }
        // Up to the stage's rows while the turn has time; each row takes its look as it is made,
        // which costs as much again as making it, so that the time seen is the time it costs.
        if (made == m_rowsPerStage || (made > 0 && !background_turns::hasTimeFor(lastRowNs))) {
            // The rest in a later stage, from the list as it stands then.
            m_build->add([this] { makeMissing(); });
            if (onRowsChanged)
                onRowsChanged();
            return;
        }
        QElapsedTimer making;
        making.start();
        QWidget *row = m_make(i);
        row->ensurePolished();
        lastRowNs = making.nsecsElapsed();
        m_rows.insert(m_keys.at(i), row);
        m_layout->insertWidget(index++, row);
        ++made;
    }
    m_making = false;
    if (onRowsChanged)
        onRowsChanged();
}

void StagedList::drop(QWidget *row)
{
    row->hide();
    row->setParent(nullptr);
    row->deleteLater();
}
