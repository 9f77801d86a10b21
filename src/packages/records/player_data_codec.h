#pragma once
// PlayerData in the MS-NRBF form the game's records have always had: a single object of class
// "PlayerData" from the game's script library, written byte for byte as the reference writer
// writes it, so a record moves unchanged between this game and any program keeping that class.
#include <optional>
#include <string>
#include <string_view>

#include "packages/records/player_data.h"

namespace ks {

inline constexpr std::string_view kPlayerDataClassName = "PlayerData";
inline constexpr std::string_view kPlayerDataLibraryName =
    "Assembly-CSharp, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";

// The bytes of `data`, or nothing (with `reason` set when given) when the name cannot be stored:
// longer than the reader's 64 KiB string limit, or not UTF-8.
std::optional<std::string> EncodePlayerData(const PlayerData& data, std::string* reason = nullptr);

// A record, or no record and the one-line reason why.
struct PlayerDataRead {
  std::optional<PlayerData> record;
  std::string reason;  // empty exactly when there is a record
};

// Reads any well-formed stream whose top object is a PlayerData (members in any order, the name
// as a string, a null or a reference); everything else is no record.
PlayerDataRead DecodePlayerData(std::string_view bytes);

}  // namespace ks
