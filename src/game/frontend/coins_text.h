#pragma once
// A number that counts up when shown: 0, 200, 400, ... every 0.01 s, ending exactly on the
// stored balance ("Total_Coins") or experience ("Total_XP").
#include "engine/core/ref.h"
#include "engine/scene/component.h"
#include "engine/scene/routine.h"

namespace ks {

class Text;

class CoinsText : public Component {
 public:
  enum class Currency { Coins = 0, XP = 1 };
  Currency current = Currency::Coins;
  Ref<Text> label;  // its own object's label unless set

  // The numbers shown on the way, counted in 64 bits so a target near the top of the 32-bit
  // range ends exactly on it instead of wrapping round.
  class Count {
   public:
    explicit Count(long long target) : target_(target) {}
    // The next number to show after a wait; false once the target has been shown.
    bool Next(long long& shown);

   private:
    long long target_;
    long long i_ = 0;
    bool done_ = false;
  };

  void OnEnable() override;

 private:
  Routine CountUp(long long target);
};

}  // namespace ks
