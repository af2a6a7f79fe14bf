#include "app_test_support.h"

std::unique_ptr<BackendClient> ui_testing::offlineClient(std::shared_ptr<CredentialStore> store)
{
    BackendClientOptions options;
    options.autoRefresh = false;
    if (!store)
        store = std::make_shared<MemoryCredentialStore>();
    return std::make_unique<BackendClient>(
        BackendSettings(QUrl(QStringLiteral("http://127.0.0.1:9")), QStringLiteral("sb_publishable_test")),
        std::move(store), options);
}
