#include "game/frontend/purchase_dialog.h"

#include "engine/scene/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"

namespace ks {

void PurchaseDialog::Awake() {
  if (buyButton) buyButton->onClick.AddListener([this] { Buy(); });
  if (cancelButton) cancelButton->onClick.AddListener([this] { Cancel(); });
}

void PurchaseDialog::Ask(const std::string& what, int price, std::function<void()> purchase) {
  purchase_ = std::move(purchase);
  if (priceText) priceText->text = "Unlock " + what + " for " + std::to_string(price) + " coins?";
  if (dialog) dialog->SetActive(true);
}

void PurchaseDialog::Buy() {
  std::function<void()> purchase = std::move(purchase_);
  purchase_ = nullptr;
  if (dialog) dialog->SetActive(false);
  if (purchase) purchase();
}

void PurchaseDialog::Cancel() {
  purchase_ = nullptr;
  if (dialog) dialog->SetActive(false);
}

}  // namespace ks
