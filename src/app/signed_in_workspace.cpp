#include "app/signed_in_workspace.h"

#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "widgets/panel_card.h"
#include "widgets/update_gate.h"

#include <QLabel>
#include <QLoggingCategory>
#include <QPushButton>
#include <QVBoxLayout>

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

} // namespace

QWidget *createSignedInWorkspace(const SignedInContext &context, UpdateService updates)
{
    auto *workspace = new QWidget;
    workspace->setObjectName(u"signedInWorkspace"_s);

    auto *body = new QWidget;
    auto *bodyLayout = new QVBoxLayout(body);
    bodyLayout->setContentsMargins(0, 0, 0, 0);
    bodyLayout->setSpacing(14);
    auto *email = new QLabel(context.email, body);
    email->setObjectName(u"workspaceEmail"_s);
    email->setTextFormat(Qt::PlainText);
    email->setStyleSheet(u"font-size: 15px; font-weight: 700;"_s);
    auto *signOut = new QPushButton(appIcon(AppIcon::SignOut, appColors().primary), u"Çıkış yap"_s, body);
    signOut->setObjectName(u"signOutButton"_s);
    bodyLayout->addWidget(email);
    bodyLayout->addWidget(signOut, 0, Qt::AlignLeft);

    auto *card = new PanelCard(u"Oturum açık"_s, u"Koç hesabı"_s, body);
    card->setMaximumWidth(640);
    auto *layout = new QVBoxLayout(workspace);
    layout->setContentsMargins(32, 32, 32, 32);
    layout->addWidget(card, 0, Qt::AlignTop | Qt::AlignHCenter);

    auto signOutAction = context.signOut;
    QObject::connect(signOut, &QPushButton::clicked, workspace, [signOutAction, signOut] {
        signOut->setEnabled(false);
        if (signOutAction)
            signOutQuietly(signOutAction);
    });
    auto *updateGate = new UpdateGate(workspace, std::move(updates));
    updateGate->setObjectName(u"updates-"_s + context.userId);
    return updateGate;
}

WorkspaceFactory defaultWorkspaceFactory()
{
    return [](const SignedInContext &context) {
        return createSignedInWorkspace(context);
    };
}
