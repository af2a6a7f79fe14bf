#include "app/signed_in_workspace.h"

#include "backend/backend_client.h"
#include "base/app_error.h"
#include "pages/panel/coach_panel_page.h"
#include "store/supabase_coach_store.h"
#include "widgets/update_gate.h"

#include <QLoggingCategory>
#include <QPointer>

using namespace Qt::StringLiterals;

Q_LOGGING_CATEGORY(lcWorkspace, "vestrel.workspace")

namespace {

// The session is already gone when this fails; only the backend did not hear of the sign-out,
// and the login page is back either way.
QCoro::Task<void> signOutQuietly(std::function<QCoro::Task<void>()> signOut)
{
    try {
        co_await signOut();
    } catch (const std::exception &error) {
        qCWarning(lcWorkspace) << "The backend did not confirm the sign-out:" << error.what();
    }
}

// The installer may replace the running app only once the panel's writes have ended, or the coach
// has agreed to drop those that keep failing.
QCoro::Task<> finishBeforeInstaller(QPointer<CoachPanelPage> panel)
{
    if (!panel)
        co_return;
    const bool mayEnd = co_await panel->finishSaving();
    if (!mayEnd)
        throw AppError(u"Kaydedilmemiş değişiklikler var. Güncelleme, değişiklikler kaydedilince başlayabilir."_s);
}

} // namespace

QWidget *createSignedInWorkspace(const SignedInContext &context, UpdateService updates)
{
    auto store = std::make_shared<SupabaseCoachStore>(*context.client, context.userId);
    const auto signOutAction = context.signOut;
    auto *panel = new CoachPanelPage(store, [signOutAction] {
        if (signOutAction)
            signOutQuietly(signOutAction);
    });
    panel->setCoachEmail(context.email);
    // The client is the process's one; another coach signing in on it must not inherit this
    // coach's pending writes.
    const QPointer<BackendClient> client = context.client;
    const QString userId = context.userId;
    panel->setSessionCheck([client, userId] { return client && client->currentUserId() == userId; });

    auto *updateGate = new UpdateGate(panel, std::move(updates));
    updateGate->setObjectName(u"updates-"_s + context.userId);
    const QPointer<CoachPanelPage> guarded = panel;
    updateGate->setBeforeQuit([guarded]() { return finishBeforeInstaller(guarded); });
    return updateGate;
}

WorkspaceFactory defaultWorkspaceFactory()
{
    return [](const SignedInContext &context) {
        return createSignedInWorkspace(context);
    };
}
