#pragma once

// src/modules/keychain: the credential-store module, the one part of the program that links
// QtKeychain (and through it the secret service's libraries). Loaded on first use by
// KeychainCredentialStore.

#include "backend/keychain_module.h"

#include <QObject>

// Runs each call as one QtKeychain job. A missing credential store never turns into a plain-text
// file: the jobs' insecure fallback stays off.
class KeychainPlugin final : public QObject, public KeychainModule {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID VESTREL_KEYCHAIN_MODULE_IID)
    Q_INTERFACES(KeychainModule)

public:
    QCoro::Task<KeychainAnswer> read(QString service, QString key) override;
    QCoro::Task<KeychainAnswer> write(QString service, QString key, QString value) override;
    QCoro::Task<KeychainAnswer> remove(QString service, QString key) override;
};
