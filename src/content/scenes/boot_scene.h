#pragma once
// The first scene: the services that live for the whole run, then the way on.
namespace ks {

class Engine;
struct SceneSetup;

void BuildBootScene(Engine& engine, const SceneSetup& setup);

}  // namespace ks
