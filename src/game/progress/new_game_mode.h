#pragma once
// The drive's mode, stored under "Mode".
namespace ks {

enum class NewGameMode : int { FreeMode = 0, CareerMode = 1 };

}  // namespace ks
