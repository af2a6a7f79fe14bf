#pragma once

#include <QCoroTask>
#include <QObject>
#include <QString>

// The credential-store module (src/modules/keychain, loaded on first use through
// platform::loadModule): one QtKeychain job per call against the platform's credential store. The
// policy (what a missing store means, which failures are errors) stays with
// KeychainCredentialStore; the module only answers.
struct KeychainAnswer {
    enum class Status {
        done,
        notFound,
        // No credential store answered, or it refused: `reason` says why.
        failed,
    };
    Status status = Status::failed;
    // The entry's text of a read that is done.
    QString text;
    QString reason;
};

class KeychainModule {
public:
    virtual ~KeychainModule() = default;
    virtual QCoro::Task<KeychainAnswer> read(QString service, QString key) = 0;
    virtual QCoro::Task<KeychainAnswer> write(QString service, QString key, QString value) = 0;
    virtual QCoro::Task<KeychainAnswer> remove(QString service, QString key) = 0;
};

#define VESTREL_KEYCHAIN_MODULE_IID "app.vestrel.KeychainModule/1"
Q_DECLARE_INTERFACE(KeychainModule, VESTREL_KEYCHAIN_MODULE_IID)

// The module's file name, without the platform's prefix and suffix.
inline QString keychainModuleName()
{
    return QStringLiteral("vestrel_keychain");
}
