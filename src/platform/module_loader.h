#pragma once

#include <QObject>
#include <QString>

// What only later screens need (printing, the credential store) lives in modules: libraries of
// their own beside the executable, loaded on first use, so that neither they nor the libraries
// they pull in are loaded before the window shows. A module is a Qt plugin whose root object
// implements one interface declared with Q_DECLARE_INTERFACE; nothing else passes between the
// program and the module, and no exception of the module's own crosses over.
namespace platform {

// The root object of the module `name` (its file name without the platform's prefix and suffix:
// "vestrel_print" is vestrel_print.so here and vestrel_print.dll on Windows) from moduleFolder().
// Loaded once and kept for the rest of the process; null when the module cannot be loaded, and
// `error` then says why. On the user-interface thread only.
QObject *loadModule(const QString &name, QString *error);

// The module's root object as `Interface`, or null with the reason in `error`.
template <class Interface>
Interface *loadModuleInterface(const QString &name, QString *error)
{
    QObject *root = loadModule(name, error);
    auto *found = qobject_cast<Interface *>(root);
    if (root && !found && error)
        *error = QStringLiteral("the module %1 offers another interface than %2")
                     .arg(name, QString::fromLatin1(qobject_interface_iid<Interface *>()));
    return found;
}

// Where modules are looked for: the executable's folder unless set otherwise (tests run from
// another folder than the one the build puts the modules in).
QString moduleFolder();
void setModuleFolder(const QString &folder);

} // namespace platform
