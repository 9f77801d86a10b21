#pragma once
// What a junction node tells the cars arriving at it (and the junction lights that show it).
namespace ks {

enum class TrafficMode { Go = 1, Wait = 2, Stop = 3 };

}  // namespace ks
