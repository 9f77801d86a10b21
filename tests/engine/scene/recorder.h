/*
 * Turns hook calls into text so that a test can check their order with one comparison. Recorders
 * given the same journal interleave their lines in it as the hooks arrive. Frame hooks are written
 * only on request, while Update and FixedUpdate are counted regardless.
 */
#pragma once
// A component that writes every hook it receives into a shared journal, "name.Hook".
#include <string>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/game_object.h"

namespace ks::test {

using Journal = std::vector<std::string>;

class Recorder : public Component {
 public:
  Recorder(Journal& journal, std::string label) : journal_(journal), label_(std::move(label)) {}
  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void OnDisable() override { Note("OnDisable"); }
  void Start() override { Note("Start"); }
  void FixedUpdate() override {
    ++fixedUpdates;
    if (recordFrames) Note("FixedUpdate");
  }
  void Update() override {
    ++updates;
    if (recordFrames) Note("Update");
  }
  void LateUpdate() override {
    if (recordFrames) Note("LateUpdate");
  }
  void OnDestroy() override { Note("OnDestroy"); }
  void OnApplicationQuit() override { Note("OnApplicationQuit"); }

  bool recordFrames = false;
  int updates = 0;
  int fixedUpdates = 0;

 private:
  void Note(const char* hook) { journal_.push_back(label_ + "." + hook); }
  // A reference, so the journal must outlive the recorder: OnDestroy still writes to it.
  Journal& journal_;
  std::string label_;
};

}  // namespace ks::test
