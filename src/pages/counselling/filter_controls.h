#pragma once

#include <QAbstractButton>
#include <QList>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <optional>

class QComboBox;
class QFrame;
class QLineEdit;
class QListWidget;
class QPushButton;

// A multi-select filter of the catalogue card: a labelled button showing a summary of the choice
// that opens a menu of check rows (with a search box when it has a search hint). It keeps no
// choice of its own: the owner sets the chosen items and hears every change through onChanged.
// Items are labels by index; typed owners map indexes to their values (TypedMultiSelect below).
class MultiSelectFilter : public QAbstractButton {
    Q_OBJECT

public:
    MultiSelectFilter(int width, const QString &label, const QString &allLabel,
                      const std::optional<QString> &searchHint, QWidget *parent = nullptr);

    void setItems(const QStringList &labels);
    void setChosen(const QSet<int> &chosen);
    QStringList items() const { return m_labels; }
    QSet<int> chosen() const { return m_chosen; }
    QString label() const { return m_label; }
    QString summary() const;
    bool isMenuOpen() const;

    // The menu and its parts, for tests and keyboard use; the menu is made on first opening.
    QFrame *menu() const { return m_menu; }
    QLineEdit *searchField() const { return m_search; }
    QPushButton *allButton() const { return m_allButton; }
    QListWidget *itemList() const { return m_list; }
    // The labels in the menu's order now (chosen first, search applied).
    QStringList orderedLabels() const;

    void openMenu();
    void closeMenu();
    // As a click on the row of item `index`.
    void toggleItem(int index);

    std::function<void(const QSet<int> &)> onChanged;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void buildMenu();
    void refreshList();

    int m_width;
    QString m_label;
    QString m_allLabel;
    std::optional<QString> m_searchHint;
    QStringList m_labels;
    QSet<int> m_chosen;
    QFrame *m_menu = nullptr;
    QLineEdit *m_search = nullptr;
    QPushButton *m_allButton = nullptr;
    QListWidget *m_list = nullptr;
    QList<int> m_order;
};

// A multi-select over values of type T: keeps the values beside the widget's labels.
template <class T> class TypedMultiSelect {
public:
    explicit TypedMultiSelect(MultiSelectFilter *widget) : m_widget(widget) {}

    MultiSelectFilter *widget() const { return m_widget; }
    template <class Label> void setItems(const QList<T> &items, Label itemLabel)
    {
        if (items == m_items)
            return;
        m_items = items;
        QStringList labels;
        for (const T &item : items)
            labels.append(itemLabel(item));
        m_widget->setItems(labels);
    }
    void setSelected(const QSet<T> &selected)
    {
        QSet<int> chosen;
        for (int i = 0; i < m_items.size(); ++i)
            if (selected.contains(m_items.at(i)))
                chosen.insert(i);
        m_widget->setChosen(chosen);
    }
    void onChanged(std::function<void(const QSet<T> &)> callback)
    {
        m_widget->onChanged = [this, callback = std::move(callback)](const QSet<int> &chosen) {
            QSet<T> values;
            for (int index : chosen)
                values.insert(m_items.at(index));
            callback(values);
        };
    }

private:
    MultiSelectFilter *m_widget;
    QList<T> m_items;
};

// The single-choice filter: a labelled drop-down whose first choice "Tümü" stands for no choice.
class FilterMenu : public QWidget {
    Q_OBJECT

public:
    FilterMenu(int width, const QString &label, QWidget *parent = nullptr);

    void setItems(const QStringList &items);
    // None shows "Tümü".
    void setValue(const std::optional<QString> &value);
    std::optional<QString> value() const;
    QComboBox *comboBox() const { return m_combo; }

    std::function<void(const std::optional<QString> &)> onChanged;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_label;
    QStringList m_items;
    QComboBox *m_combo = nullptr;
    bool m_updating = false;
};
