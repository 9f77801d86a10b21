#include "engine/platform/preferences.h"

#include "engine/scene/engine.h"

namespace ks {

Preferences::Preferences(Engine& engine, std::unique_ptr<PrefsStore> store)
    : engine_(engine), store_(std::move(store)) {}

// The store counts the real seconds since its last commit attempt itself.
void Preferences::EndFrame() { store_->Tick(engine_.time().unscaledDeltaTime); }

}  // namespace ks
