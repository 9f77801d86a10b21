#pragma once
// An engine service (input, audio, physics, rendering, preferences, ...): it owns one concern
// and the engine calls it at fixed points of the frame.
namespace ks {

class Service {
 public:
  virtual ~Service() = default;
  virtual void BeginFrame() {}             // before anything else: poll devices
  virtual void FixedStep(float /*dt*/) {}  // after each round of FixedUpdate calls
  virtual void Update(float /*dt*/) {}     // once a frame with its game seconds, before any component's Update
  virtual void Render() {}                 // after LateUpdate
  virtual void EndFrame() {}               // after deferred destroys
  virtual void SceneChanged() {}           // after a scene load or unload completed
  virtual void Shutdown() {}               // after every scene object is gone, newest service first
};

}  // namespace ks
