#include "platform/module_loader.h"

#include <QCoreApplication>
#include <QDir>
#include <QHash>
#include <QPluginLoader>

namespace platform {

namespace {

QString &folderSetting()
{
    static QString folder;
    return folder;
}

} // namespace

QString moduleFolder()
{
    const QString &folder = folderSetting();
    return folder.isEmpty() ? QCoreApplication::applicationDirPath() : folder;
}

void setModuleFolder(const QString &folder)
{
    folderSetting() = folder;
}

QObject *loadModule(const QString &name, QString *error)
{
    // By path, so that a module once found stays the answer for its folder while another folder
    // is asked afresh. A failure is remembered too: the next ask would fail the same way.
    struct Loaded {
        QObject *root = nullptr;
        QString error;
    };
    static QHash<QString, Loaded> loaded;
    const QString path = QDir(moduleFolder()).filePath(name);
    auto it = loaded.find(path);
    if (it == loaded.end()) {
        // The loader tries the platform's prefixes and suffixes; the library stays loaded after
        // the loader object goes, and its root object lives as long as the library.
        QPluginLoader loader(path);
        Loaded result;
        result.root = loader.instance();
        if (!result.root)
            result.error = loader.errorString();
        it = loaded.insert(path, result);
    }
    if (!it->root && error)
        *error = it->error;
    return it->root;
}

} // namespace platform
