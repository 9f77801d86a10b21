#pragma once
// The confirmation before coins are spent: the price, Buy and Cancel. Buy runs the purchase
// asked for; either closes the dialog.
#include <functional>
#include <string>

#include "engine/core/ref.h"
#include "engine/scene/component.h"

namespace ks {

class Button;
class GameObject;
class Text;

class PurchaseDialog : public Component {
 public:
  Ref<GameObject> dialog;  // MainMenuScript's purchasedialog
  Ref<Text> priceText;
  Ref<Button> buyButton, cancelButton;

  void Awake() override;
  // Shows the dialog for `what` at `price` coins; Buy calls `purchase`.
  void Ask(const std::string& what, int price, std::function<void()> purchase);
  void Buy();
  void Cancel();

 private:
  std::function<void()> purchase_;
};

}  // namespace ks
