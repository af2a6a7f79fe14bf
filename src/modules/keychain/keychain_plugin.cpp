#include "modules/keychain/keychain_plugin.h"

#include <QCoroSignal>

#include <qt6keychain/keychain.h>

namespace {

// Runs one keychain job to its end, reads its answer and disposes of it.
QCoro::Task<KeychainAnswer> run(QKeychain::Job *job)
{
    job->setInsecureFallback(false);
    // Kept alive past finished() to read its answer; deleted below.
    job->setAutoDelete(false);
    job->start();
    co_await qCoro(job, &QKeychain::Job::finished);
    KeychainAnswer answer;
    switch (job->error()) {
    case QKeychain::NoError:
        answer.status = KeychainAnswer::Status::done;
        if (auto *reading = qobject_cast<QKeychain::ReadPasswordJob *>(job))
            answer.text = reading->textData();
        break;
    case QKeychain::EntryNotFound:
        answer.status = KeychainAnswer::Status::notFound;
        break;
    default:
        answer.status = KeychainAnswer::Status::failed;
        answer.reason = job->errorString();
        break;
    }
    job->deleteLater();
    co_return answer;
}

} // namespace

QCoro::Task<KeychainAnswer> KeychainPlugin::read(QString service, QString key)
{
    auto *job = new QKeychain::ReadPasswordJob(service);
    job->setKey(key);
    return run(job);
}

QCoro::Task<KeychainAnswer> KeychainPlugin::write(QString service, QString key, QString value)
{
    auto *job = new QKeychain::WritePasswordJob(service);
    job->setKey(key);
    job->setTextData(value);
    return run(job);
}

QCoro::Task<KeychainAnswer> KeychainPlugin::remove(QString service, QString key)
{
    auto *job = new QKeychain::DeletePasswordJob(service);
    job->setKey(key);
    return run(job);
}
