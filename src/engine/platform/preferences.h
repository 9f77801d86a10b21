#pragma once
// The engine's preferences service: typed keys read and written by the game, kept in a
// PrefsStore. Writes are in memory at once; they reach the file on Save, on every scene change,
// at quit, and every 2 s of real time while something is unsaved.
#include <memory>
#include <string>
#include <string_view>

#include "engine/prefs/prefs_store.h"
#include "engine/scene/service.h"

namespace ks {

class Engine;

class Preferences : public Service {
 public:
  Preferences(Engine& engine, std::unique_ptr<PrefsStore> store);

  int GetInt(std::string_view key, int defaultValue = 0) const { return store_->GetInt(key, defaultValue); }
  float GetFloat(std::string_view key, float defaultValue = 0.0f) const { return store_->GetFloat(key, defaultValue); }
  std::string GetString(std::string_view key, std::string_view defaultValue = {}) const {
    return store_->GetString(key, defaultValue);
  }
  void SetInt(std::string_view key, int value) { store_->SetInt(key, value); }
  void SetFloat(std::string_view key, float value) { store_->SetFloat(key, value); }
  void SetString(std::string_view key, std::string_view value) { store_->SetString(key, value); }
  bool HasKey(std::string_view key) const { return store_->HasKey(key); }
  void DeleteKey(std::string_view key) { store_->DeleteKey(key); }
  void DeleteAll() { store_->DeleteAll(); }
  // Commits now; false when the file could not be written (the values stay in memory).
  bool Save() { return store_->Save(); }

  PrefsStore& store() { return *store_; }

  void EndFrame() override;
  void SceneChanged() override { Save(); }
  void Shutdown() override { Save(); }

 private:
  Engine& engine_;
  std::unique_ptr<PrefsStore> store_;
};

}  // namespace ks
