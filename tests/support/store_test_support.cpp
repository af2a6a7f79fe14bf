#include "support/store_test_support.h"

#include "support/async_support.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>

namespace testing_support {

SignedInCoach signInNewCoach()
{
    SignedInCoach out;
    out.account = createCoach();
    BackendClientOptions options;
    options.autoRefresh = false;
    out.client = std::make_unique<BackendClient>(localBackendSettings(), std::make_shared<MemoryCredentialStore>(),
                                                 options);
    await(out.client->signInWithPassword(out.account.email, out.account.password));
    return out;
}

int restRequestCount(const QString &userId) { return userStats(userId).at("rest_requests").get<int>(); }

FailNthRequest::FailNthRequest(BackendClient &client, QString userId, int n)
    : m_userId(std::move(userId)), m_remaining(n - 1)
{
    if (m_remaining <= 0) {
        arm();
        return;
    }
    auto *network = client.findChild<QNetworkAccessManager *>();
    Q_ASSERT(network != nullptr);
    // The manager reports a finished reply before the reply's own waiters resume the request's
    // coroutine, so the switch is set before the next request leaves.
    connect(network, &QNetworkAccessManager::finished, this, [this](QNetworkReply *) {
        if (m_armed || --m_remaining > 0)
            return;
        arm();
    });
}

FailNthRequest::~FailNthRequest() { clearFaults(m_userId); }

void FailNthRequest::arm()
{
    m_armed = true;
    injectFault(m_userId, FaultMode::fail, 1);
}

} // namespace testing_support
