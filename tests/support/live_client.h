#pragma once

#include "backend/backend_client.h"
#include "local_backend_support.h"

#include <chrono>
#include <memory>

// A backend client against the local backend, with the periodic refresh check off (tests drive it)
// and short time-outs.
namespace testing_support {

inline BackendClientOptions liveClientOptions()
{
    BackendClientOptions options;
    options.autoRefresh = false;
    options.transferTimeout = std::chrono::milliseconds(3000);
    return options;
}

inline std::unique_ptr<BackendClient> makeLiveClient(std::shared_ptr<CredentialStore> store = nullptr,
                                                     const Clock &clock = Clock::system(),
                                                     BackendClientOptions options = liveClientOptions())
{
    if (!store)
        store = std::make_shared<MemoryCredentialStore>();
    return std::make_unique<BackendClient>(localBackendSettings(), std::move(store), options, clock);
}

} // namespace testing_support
