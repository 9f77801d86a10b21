#pragma once
// The first scene: the services that live for the whole run, then the way on.
namespace ks {

class Engine;
struct SceneSetup;
struct SoundBank;

void BuildBootScene(Engine& engine, const SceneSetup& setup);
// The sound service with its music and effects sources and every named clip.
void BuildSoundManager(Engine& engine, const SoundBank* sounds);

}  // namespace ks
