#pragma once

#include "backend/backend_client.h"
#include "support/local_backend_support.h"

#include <memory>

// Helpers for the store's tests against the local backend.
namespace testing_support {

// A fresh coach account with a client signed in as it.
struct SignedInCoach {
    TestCoach account;
    std::unique_ptr<BackendClient> client;
};
SignedInCoach signInNewCoach();

// The table requests the local backend has counted for the user so far.
int restRequestCount(const QString &userId);

// Makes exactly the n-th table request of the user from now on fail at the local backend, counted
// there as the requests arrive, so requests sent together (the parallel child deletes and reads)
// are each a position of their own. The fault is taken back when the object goes.
class FailNthRequest {
public:
    FailNthRequest(QString userId, int n);
    ~FailNthRequest();
    FailNthRequest(const FailNthRequest &) = delete;
    FailNthRequest &operator=(const FailNthRequest &) = delete;
    // True once the n-th request came and was failed.
    bool spent() const;

private:
    QString m_userId;
};

} // namespace testing_support
