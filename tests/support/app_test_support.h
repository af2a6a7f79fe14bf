#pragma once

#include "backend/backend_client.h"
#include "backend/credential_store.h"
#include "update/update_service.h"

#include <memory>

namespace ui_testing {

// A real backend client that never reaches a backend: a loopback address where nothing answers,
// no automatic refresh, and an in-memory credential store (the given one, or a fresh one).
std::unique_ptr<BackendClient> offlineClient(std::shared_ptr<CredentialStore> store = nullptr);

// An update service whose manifest lies at a loopback address where nothing answers, so that a
// signed-in workspace in a test checks (and silently fails) without reaching the internet.
UpdateService offlineUpdates();

} // namespace ui_testing
