#pragma once

#include <QBoxLayout>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class StagedBuild;

// The rows of a list in a box layout, one per item, each item known by a key. A new list keeps the
// rows of the items that did not change (typing in a search or changing one item moves rows instead
// of making them again) and makes the missing ones a few per stage of the page's StagedBuild (at
// most `rowsPerStage`, fewer when the turn's time runs out), each in its place, so that a list of a
// hundred rows never holds the window. The rows stand first in
// the layout, before anything else it holds.
class StagedList {
public:
    // Whether `row` still shows the item at `index` of the list handed to setItems.
    using Keeps = std::function<bool(QWidget *row, qsizetype index)>;
    // Makes the row of the item at `index`, with the layout's widget as its parent.
    using Make = std::function<QWidget *(qsizetype index)>;

    StagedList(StagedBuild *build, QBoxLayout *layout, int rowsPerStage);

    // The list to show, by keys in order; rows of items gone or changed are deleted (later: a row
    // may be the sender of the click that led here).
    void setItems(const QStringList &keys, const Keeps &keeps, const Make &make);
    // The row of the key, or nullptr when it is not listed or not made yet.
    QWidget *row(const QString &key) const { return m_rows.value(key); }
    // The rows made so far, in their order.
    template <class Row> QList<Row *> rows() const
    {
        QList<Row *> out;
        for (int i = 0; i < m_layout->count(); ++i)
            if (auto *row = qobject_cast<Row *>(m_layout->itemAt(i)->widget()))
                out.append(row);
        return out;
    }
    // Told after rows came or went, with the layout in its new order.
    std::function<void()> onRowsChanged;

private:
    void makeMissing();
    static void drop(QWidget *row);

    StagedBuild *m_build;
    QBoxLayout *m_layout;
    int m_rowsPerStage;
    QStringList m_keys;
    Make m_make;
    QHash<QString, QWidget *> m_rows;
    bool m_making = false;
};
