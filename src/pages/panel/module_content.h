#pragma once

#include "pages/module_page.h"

#include <QPointer>
#include <QString>
#include <QWidget>

// Holds one page under a key: the same key refreshes the page in place, a new key replaces it
// (the old page goes once control returns to the event loop, so a page may safely report a
// change that moves the panel elsewhere). A new page is made at once and shown in the window's
// next background turn (background_turns.h): its making and its first look and layout each take
// a turn of their own, so neither holds the window with the other. Until then the old page stays.
class PageHost : public QWidget {
    Q_OBJECT

public:
    explicit PageHost(QWidget *parent = nullptr);

    template <class Inputs, class Callbacks>
    void show(const QString &key, const PageFactory<Inputs, Callbacks> &factory, const Inputs &inputs,
              const Callbacks &callbacks)
    {
        if (m_page && key == m_key) {
            factory.refresh(m_page, inputs);
            return;
        }
        replace(key, factory.create(inputs, callbacks, this));
    }

    // Drops the page; the next show builds a new one.
    void clear();
    QString contentKey() const { return m_key; }
    QWidget *page() const { return m_page; }

private:
    void replace(const QString &key, QWidget *page);
    // Says whether a page is still to be shown.
    bool showTurn();
    // Shows at once a page made and not shown yet.
    void showPending();

    QString m_key;
    QPointer<QWidget> m_page;
    // The page on screen while m_page waits for its turn.
    QPointer<QWidget> m_shown;
    bool m_showPosted = false;
};

// The page of the selected student's active module, under the key of the student's id and the
// module (moduleContentKey).
class ModuleContent : public PageHost {
    Q_OBJECT

public:
    explicit ModuleContent(QWidget *parent = nullptr);

    void show(CoachModule module, const ModulePageFactory &factory, const ModulePageInputs &inputs,
              const ModulePageCallbacks &callbacks)
    {
        PageHost::show(moduleContentKey(inputs.student.id, module), factory, inputs, callbacks);
    }
};
