#pragma once

#include "backend/backend_client.h"
#include "support/local_backend_support.h"

#include <QObject>
#include <QPointer>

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

// Makes exactly the n-th table request of one client from now on fail at the local backend (the
// backend's switch fails the next requests, so it is set the moment the (n-1)-th answer arrives,
// before the client can send the next one). Requests sent together with the (n-1)-th are past it.
class FailNthRequest : public QObject {
public:
    FailNthRequest(BackendClient &client, QString userId, int n);
    ~FailNthRequest() override;
    // True once the switch was set.
    bool armed() const { return m_armed; }

private:
    void arm();

    QString m_userId;
    int m_remaining;
    bool m_armed = false;
};

} // namespace testing_support
