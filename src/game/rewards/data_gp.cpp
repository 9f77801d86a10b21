#include "game/rewards/data_gp.h"

#include <iostream>
#include <stdexcept>
#include <string>

#include "engine/scene/engine.h"

namespace ks {

namespace {

bool IsRewardKind(int kind) { return kind >= Data_GP::kFirstKind && kind <= Data_GP::kLastKind; }

void Note(const std::string& text) {
  // The dispatcher is class-wide; its log is the one of the run its component lives in.
  if (Data_GP* dispatcher = Data_GP::instance)
    dispatcher->engine().log().Warning(text);
  else
    std::cerr << text << '\n';
}

}  // namespace

void Data_GP::RewardedAdWatched() {
  const int kind = AdType;
  if (!IsRewardKind(kind)) return;
  // A copy: the payment may show or close its screen, which registers or clears handlers.
  const std::function<void()> pay = handlers_.get()[kind].pay;
  if (!pay) {
    Note("Reward not paid: no live screen for kind " + std::to_string(kind));
    return;
  }
  pay();
}

void Data_GP::SetRewardHandler(int kind, std::function<void()> handler, const void* owner) {
  if (!IsRewardKind(kind)) throw std::invalid_argument("reward kind " + std::to_string(kind) + " is not 2 to 7");
  handlers_.mutableValue()[kind] = Handler{std::move(handler), owner};
}

void Data_GP::ClearRewardHandler(int kind, const void* owner) {
  if (!IsRewardKind(kind)) return;
  Handler& h = handlers_.mutableValue()[kind];
  if (owner == nullptr || h.owner == owner) h = Handler{};
}

bool Data_GP::HasRewardHandler(int kind) { return IsRewardKind(kind) && handlers_.get()[kind].pay != nullptr; }

void Data_GP::Awake() {
  if (instance.get() == nullptr) instance = this;
  engine().DontDestroyOnLoad(gameObject());
}

void Data_GP::OnDestroy() {
  if (instance.get() == this) instance = nullptr;
}

}  // namespace ks
