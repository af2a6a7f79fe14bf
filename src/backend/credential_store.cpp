#include "backend/credential_store.h"

#include "backend/backend_errors.h"

#include <QCoroSignal>
#include <QLoggingCategory>

#include <qt6keychain/keychain.h>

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

// Runs one keychain job to its end and disposes of it.
QCoro::Task<QKeychain::Error> runJob(QKeychain::Job *job)
{
    // A missing credential store must never turn into a plain-text file.
    job->setInsecureFallback(false);
    job->setAutoDelete(false);
    job->start();
    co_await qCoro(job, &QKeychain::Job::finished);
    const QKeychain::Error error = job->error();
    if (error != QKeychain::NoError && error != QKeychain::EntryNotFound)
        reportStoreUnavailable(job->errorString());
    job->deleteLater();
    co_return error;
}

} // namespace

QCoro::Task<std::optional<QString>> KeychainCredentialStore::read(QString key)
{
    auto *job = new QKeychain::ReadPasswordJob(m_service);
    job->setKey(key);
    // Keep the job alive past finished() to read its text; it is deleted below.
    job->setInsecureFallback(false);
    job->setAutoDelete(false);
    job->start();
    co_await qCoro(job, &QKeychain::Job::finished);
    const QKeychain::Error error = job->error();
    const QString text = job->textData();
    const QString errorText = job->errorString();
    job->deleteLater();
    if (error == QKeychain::NoError)
        co_return text;
    if (error != QKeychain::EntryNotFound)
        reportStoreUnavailable(errorText);
    co_return std::nullopt;
}

QCoro::Task<void> KeychainCredentialStore::write(QString key, QString value)
{
    auto *job = new QKeychain::WritePasswordJob(m_service);
    job->setKey(key);
    job->setTextData(value);
    const QKeychain::Error error = co_await runJob(job);
    if (error != QKeychain::NoError)
        throw BackendError(u"Oturum kimlik deposuna kaydedilemedi."_s);
}

QCoro::Task<void> KeychainCredentialStore::remove(QString key)
{
    auto *job = new QKeychain::DeletePasswordJob(m_service);
    job->setKey(key);
    const QKeychain::Error error = co_await runJob(job);
    if (error != QKeychain::NoError && error != QKeychain::EntryNotFound)
        throw BackendError(u"Oturum kimlik deposundan silinemedi."_s);
}
