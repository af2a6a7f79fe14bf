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

UpdateService ui_testing::offlineUpdates()
{
    UpdateSettings settings = UpdateSettings::fromBuild();
    settings.manifestUrl = QUrl(QStringLiteral("https://127.0.0.1:9/updates/windows.json"));
    settings.manifestConnectTimeout = std::chrono::milliseconds(500);
    settings.manifestResponseTimeout = std::chrono::milliseconds(500);
    settings.manifestBodyTimeout = std::chrono::milliseconds(500);
    return UpdateService(settings);
}
