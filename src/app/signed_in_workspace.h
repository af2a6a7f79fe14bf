#pragma once

#include "update/update_service.h"

#include <QCoroTask>
#include <QString>

#include <functional>

class BackendClient;
class QWidget;

// What the signed-in workspace is built from: the process's backend client, the coach (the
// signed-in user's id and e-mail) and the gate's sign-out.
struct SignedInContext {
    BackendClient *client = nullptr;
    QString userId;
    QString email;
    std::function<QCoro::Task<void>()> signOut;
};

// Builds the workspace of one signed-in coach. The gate calls it once per user and sign-in and
// owns the widget it returns; a different user, or a new sign-in, gets a new one.
using WorkspaceFactory = std::function<QWidget *(const SignedInContext &)>;

// The workspace of this build: the update gate ("updates-" + the user id), which checks `updates`
// once after its first frame, around the coach panel over the coach's own store. Writes of the
// panel run only while this coach is the client's signed-in user, and an installer starts only
// after they have ended.
QWidget *createSignedInWorkspace(const SignedInContext &context, UpdateService updates = UpdateService());

// createSignedInWorkspace with this build's update settings.
WorkspaceFactory defaultWorkspaceFactory();
