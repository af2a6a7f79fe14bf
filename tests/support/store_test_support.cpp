/*
 * Creates coach accounts on the local backend with a signed-in client, and counts or fails a
 * user's table requests.
 */
#include "support/store_test_support.h"

#include "support/async_support.h"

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

FailNthRequest::FailNthRequest(QString userId, int n) : m_userId(std::move(userId))
{
    // The last argument is how many requests pass first: n = 3 lets two through and fails the
    // third with a 503.
    injectFault(m_userId, FaultMode::fail, 1, QStringLiteral("rest"), 503, 0, n - 1);
}

FailNthRequest::~FailNthRequest() { clearFaults(m_userId); }

// A missing counter reads as 1, so it counts as not spent.
bool FailNthRequest::spent() const { return userStats(m_userId).value("pending_faults", 1) == 0; }

} // namespace testing_support
