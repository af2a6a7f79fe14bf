#pragma once

#include <QCoroTask>
#include <QHash>
#include <QString>

#include <optional>

// Where the client keeps its session between runs. The entry holds the refresh token, so it lives
// in the platform's credential store, never in plain preferences.
class CredentialStore {
public:
    virtual ~CredentialStore() = default;
    // None when there is no entry or no credential store answers.
    virtual QCoro::Task<std::optional<QString>> read(QString key) = 0;
    // Throws BackendError when the entry could not be written.
    virtual QCoro::Task<void> write(QString key, QString value) = 0;
    virtual QCoro::Task<void> remove(QString key) = 0;
};

// A store that lives as long as the object: for tests, and as a stand-in where sessions must not
// outlive the process.
class MemoryCredentialStore final : public CredentialStore {
public:
    QCoro::Task<std::optional<QString>> read(QString key) override;
    QCoro::Task<void> write(QString key, QString value) override;
    QCoro::Task<void> remove(QString key) override;

    std::optional<QString> value(const QString &key) const;
    int writeCount() const noexcept { return m_writes; }

private:
    QHash<QString, QString> m_entries;
    int m_writes = 0;
};

// The platform's credential store through QtKeychain (Windows Credential Manager, the secret
// service on Linux). When none answers, reads give none and writes fail: there is deliberately no
// plain-text fallback, so the coach simply signs in again. QtKeychain and what it pulls in live in
// the credential-store module (backend/keychain_module.h), loaded at the first call; a module that
// cannot be loaded counts as a credential store that does not answer.
class KeychainCredentialStore final : public CredentialStore {
public:
    explicit KeychainCredentialStore(QString service = QStringLiteral("Vestrel"));
    QCoro::Task<std::optional<QString>> read(QString key) override;
    QCoro::Task<void> write(QString key, QString value) override;
    QCoro::Task<void> remove(QString key) override;

private:
    QString m_service;
};
