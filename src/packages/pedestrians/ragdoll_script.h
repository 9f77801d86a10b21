#pragma once
// On every person model, passengers included: whether its voice lines and screams are a man's
// or a woman's.
#include "engine/scene/component.h"

namespace ks {

enum class CustomerType { male = 0, female = 1 };

class RagdollScript : public Component {
 public:
  CustomerType _customerType = CustomerType::male;
};

}  // namespace ks
