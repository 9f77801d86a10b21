#pragma once
// The main menu scene ("_MainMenu", build index 1; "MainMenu" builds the same): the garage
// showroom with the player's taxi behind the menu's interface, every panel's controller wired
// and every button bound.
namespace ks {

class Engine;

void BuildMainMenuScene(Engine& engine);

}  // namespace ks
