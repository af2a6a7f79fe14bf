#include "backend/credential_store.h"

#include "backend/backend_errors.h"
#include "backend/keychain_module.h"
#include "platform/module_loader.h"

#include <QLoggingCategory>

#include <utility>

using namespace Qt::StringLiterals;

Q_LOGGING_CATEGORY(lcCredentials, "vestrel.backend.credentials")

QCoro::Task<std::optional<QString>> MemoryCredentialStore::read(QString key)
{
    const auto it = m_entries.constFind(key);
    co_return it == m_entries.cend() ? std::nullopt : std::optional<QString>(*it);
}

QCoro::Task<void> MemoryCredentialStore::write(QString key, QString value)
{
    ++m_writes;
    m_entries.insert(key, value);
    co_return;
}

QCoro::Task<void> MemoryCredentialStore::remove(QString key)
{
    m_entries.remove(key);
    co_return;
}

std::optional<QString> MemoryCredentialStore::value(const QString &key) const
{
    const auto it = m_entries.constFind(key);
    return it == m_entries.cend() ? std::nullopt : std::optional<QString>(*it);
}

KeychainCredentialStore::KeychainCredentialStore(QString service) : m_service(std::move(service)) {}

namespace {

// Said once per run, in plain words: without a credential store (a desktop session without a
// secret service) every start and sign-in would repeat the same failure.
void reportStoreUnavailable(const QString &reason)
{
    static bool reported = false;
    if (reported)
        return;
    reported = true;
    qCWarning(lcCredentials).noquote() << u"No credential store answers (%1): the sign-in is not kept, so the coach "
                                          u"signs in at every start."_s.arg(reason);
}

// The module, or null when it cannot be loaded: then, as when no store answers, nothing is kept.
KeychainModule *keychain()
{
    QString error;
    KeychainModule *module = platform::loadModuleInterface<KeychainModule>(keychainModuleName(), &error);
    if (!module)
        reportStoreUnavailable(u"the credential-store module could not be loaded: %1"_s.arg(error));
    return module;
}

// What one call came to; a store that did not answer is reported once.
KeychainAnswer::Status settle(const KeychainAnswer &answer)
{
    if (answer.status == KeychainAnswer::Status::failed)
        reportStoreUnavailable(answer.reason);
    return answer.status;
}

} // namespace

QCoro::Task<std::optional<QString>> KeychainCredentialStore::read(QString key)
{
    KeychainModule *module = keychain();
    if (!module)
        co_return std::nullopt;
    QCoro::Task<KeychainAnswer> reading = module->read(m_service, key);
    const KeychainAnswer answer = co_await reading;
    if (settle(answer) == KeychainAnswer::Status::done)
        co_return answer.text;
    co_return std::nullopt;
}

QCoro::Task<void> KeychainCredentialStore::write(QString key, QString value)
{
    KeychainModule *module = keychain();
    bool written = false;
    if (module) {
        QCoro::Task<KeychainAnswer> writing = module->write(m_service, key, value);
        const KeychainAnswer answer = co_await writing;
        written = settle(answer) == KeychainAnswer::Status::done;
    }
    if (!written)
        throw BackendError(u"Oturum kimlik deposuna kaydedilemedi."_s);
}

QCoro::Task<void> KeychainCredentialStore::remove(QString key)
{
    KeychainModule *module = keychain();
    // Removing what is not there is no failure.
    bool removed = false;
    if (module) {
        QCoro::Task<KeychainAnswer> removing = module->remove(m_service, key);
        const KeychainAnswer answer = co_await removing;
        removed = settle(answer) != KeychainAnswer::Status::failed;
    }
    if (!removed)
        throw BackendError(u"Oturum kimlik deposundan silinemedi."_s);
}
