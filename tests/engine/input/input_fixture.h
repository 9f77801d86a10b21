#pragma once
// An engine with only the input service, stepped in fixed 1/60 s frames.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>

#include "engine/input/input.h"
#include "engine/scene/engine.h"

namespace ks::test {

inline constexpr float kFrame = 1.0f / 60.0f;

class InputTest : public ::testing::Test {
 protected:
  explicit InputTest(const Input::Options& options = {})
      : input_(engine_.Install(std::make_unique<Input>(engine_, options))) {}

  void Frame(int count = 1) {
    for (int i = 0; i < count; ++i) engine_.Step(kFrame);
  }
  // Log lines that contain `part`.
  int LogLines(std::string_view part) {
    int n = 0;
    for (const auto& e : engine_.log().entries()) n += e.text.find(part) != std::string::npos;
    return n;
  }

  Engine engine_;
  Input& input_;
};

}  // namespace ks::test
