#pragma once
// The traffic network of a generated city: its lanes and junction links as they are, every
// signalled junction with its two approach groups, and a yield point wherever a lane or link
// passes a zebra crossing (crossings keep the city's numbering, so the people's side can answer
// for them), and a stop on its lanes for every stand-alone signal head. Lane, link, junction and
// signal indices are the city's own (signal k: CityLayout::signalHeads[k]).
#include "content/city/city_layout.h"
#include "packages/traffic/traffic_network.h"

namespace ks {

TrafficNetwork TrafficFromCity(const CityLayout& city);

// The approach group of `junction` that the head on `approach` belongs to, or −1.
int TrafficGroupOf(const RoadJunction& junction, Side approach);

}  // namespace ks
