#pragma once
// The generated city in plain structures: what the scene assembly turns into meshes, colliders,
// navigation areas, traffic paths and tagged volumes. World space: left-handed, +Y up, +Z north,
// +X east, metres, yaw in degrees (heading atan2(x, z)). Street level is y = 0; pavements sit
// one kerb height above it; the river lies below street level between embankment walls.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "content/city/city_map.h"
#include "engine/core/math.h"

namespace ks {

// Where an object stands and which way it faces: its transform's position and yaw.
struct Placement {
  Vec3 position{0.0f};
  float yaw = 0.0f;
};

// A box turned about +Y by yaw; its local +Z is the heading yaw gives.
struct OrientedBox {
  Vec3 center{0.0f};
  Vec3 halfExtents{0.5f};
  float yaw = 0.0f;
};

// Corners wound so that cross(b − a, c − a) points up (+Y), the winding Recast takes as walkable.
using Quad = std::array<Vec3, 4>;
using Colour = Vec3;  // linear 0 … 1

// ---- Road network (independent of the seed) -------------------------------------------------

struct RoadNode {
  Vec3 position{0.0f};
  int column = 0, row = 0;                    // grid line indices (ns street, ew street)
  std::array<int, 4> edgeAt{-1, -1, -1, -1};  // edge reaching this junction from each Side
  Vec2 boxMin{0.0f}, boxMax{0.0f};            // carriageway square of the junction (x, z)
  bool signalled = false;
  int approachCount() const;
};

struct RoadEdge {
  int from = -1, to = -1;  // from is the south or west node
  StreetRef street;
  int segment = 0;
  float width = 7.0f;  // carriageway, kerb to kerb
  int lanesEachWay = 1;
  Vec3 start{0.0f}, end{0.0f};             // centre line between the junction squares
  std::vector<int> lanes;                  // indices into CityLayout::lanes
  std::array<std::vector<Vec3>, 2> kerbs;  // left and right kerb lines, seen from start to end
  bool bridge = false;
  float bridgeFrom = 0.0f, bridgeTo = 0.0f;  // distances along the centre line covered by the deck
};

struct RoadLane {
  int edge = -1;
  bool forward = true;  // runs from the edge's start to its end
  int index = 0;        // 0 beside the centre line, rising towards the kerb
  float width = 3.5f;
  std::vector<Vec3> waypoints;  // lane centre, at most 10 m apart, in driving order
};

enum class RoadTurn { Left, Straight, Right, UTurn };

// A lane continuing into another through a junction.
struct RoadLink {
  int node = -1;
  int fromLane = -1, toLane = -1;
  RoadTurn turn = RoadTurn::Straight;
  std::vector<Vec3> path;  // from the end of fromLane to the start of toLane
};

enum class MarkingKind { CentreDashed, CentreSolid, LaneDashed, StopLine, ZebraStripe };

struct Marking {
  MarkingKind kind = MarkingKind::CentreDashed;
  Vec3 a{0.0f}, b{0.0f};
  float width = 0.12f;
};

struct Crossing {
  int edge = -1, node = -1;  // node −1: halfway along the edge
  Quad area{};               // on the carriageway, kerb to kerb
};

// One signal head per approach of a signalled junction, with its stop line and, just past it
// over the arriving lanes, the stop volume (the TrafficLight's SignalCube): a taxi that stops at
// the line on red never enters it, one that drives on does.
struct SignalHead {
  Side approach = Side::North;
  Placement pose;  // on the pavement corner, facing the arriving drivers
  Vec3 stopLineA{0.0f}, stopLineB{0.0f};
  OrientedBox stopVolume;
  std::vector<int> incomingLanes;
};

// Approaches that get green together in the junction controller.
struct ApproachGroup {
  std::vector<Side> approaches;
  std::vector<int> incomingLanes;
};

struct RoadJunction {
  int node = -1;
  std::vector<SignalHead> heads;
  std::vector<ApproachGroup> groups;
};

// ---- Pavements, blocks, greenery ------------------------------------------------------------

struct Pavement {
  Quad area{};  // top surface at kerbHeight
  float kerbHeight = 0.15f;
};

enum class RoofStyle { Flat, Gable, Hip };
enum class BuildingUse { House, Shop, Station };

struct Building {
  OrientedBox footprint;  // centre at ground level; local +Z is the front facing the street
  float height = 6.0f;
  Colour colour{1.0f}, roofColour{0.5f}, awningColour{1.0f};
  RoofStyle roof = RoofStyle::Flat;
  BuildingUse use = BuildingUse::House;
  int floors = 2;
  int windowsFront = 2, windowsSide = 2;  // per floor on the front/back and on each side
  std::vector<uint8_t> litWindows;        // floors × (2·front + 2·side), 1 = lit at night
};

struct Block {
  int column = 0, row = 0;
  Vec2 min{0.0f}, max{0.0f};  // kerb to kerb (pavement ring included)
  BlockUse use = BlockUse::Buildings;
  bool riverside = false;
};

struct Tree {
  Vec3 position{0.0f};
  float height = 6.0f, crownRadius = 2.0f;
  int kind = 0;  // 0 round, 1 conifer, 2 blossom
};

enum class PropKind { StreetLamp, Bench, Fountain };

struct Prop {
  PropKind kind = PropKind::StreetLamp;
  Placement pose;
};

// ---- River -----------------------------------------------------------------------------------

struct River {
  std::vector<Vec3> centre;  // smoothed, at street level
  float width = 24.0f, bankWidth = 6.0f;
  float waterLevel = -1.8f, bedDepth = -3.0f;
  std::vector<Quad> water;                      // surface at waterLevel
  std::array<std::vector<Vec3>, 2> embankment;  // wall tops, left and right of the flow
  std::vector<std::vector<Vec3>> railings;      // along the wall tops, broken under bridges
  std::vector<Quad> promenade;                  // walkable strips along the banks
};

struct Bridge {
  int edge = -1;
  Quad deck{};  // carriageway plus footways, at street level
  std::array<std::array<Vec3, 2>, 2> railings{};
  std::array<Quad, 2> footways{};
};

// ---- Tagged volumes and spawn places --------------------------------------------------------

struct TaggedVolume {
  std::string name;
  std::string tag;               // "FinalPositionPath", "GasStation", "ServiceStation", "water", "Hurdles"
  Placement pose;                // the object's transform (a zone's passenger stands here)
  OrientedBox box;               // the trigger in world space
  int serviceStationNumber = 0;  // ServiceStationNumber.stationNo on service stations
  bool waterScript = false;      // carries a waterScript as well
  int zone = -1;                 // index into CityLayout::zones for "FinalPositionPath"
};

struct Zone {
  std::string name;
  int volume = -1;
  int destinationZone = -1;  // whose kerb FinalPosition lies at
  Placement finalPosition;   // FinalPoint.FinalPosition: in the kerb lane, heading with traffic
  Vec3 aimPoint{0.0f};       // FinalPosition's child 1, just inside the kerb
};

struct WalkerArea {
  OrientedBox area;
  float weight = 1.0f;  // relative share of walkers
};

struct LevelRoot {
  LevelKind kind = LevelKind::Mission;
  int number = 1;
  Placement start;                     // child 0
  std::vector<Placement> customers;    // tagged "Customer"
  std::vector<Placement> reachPoints;  // tagged "ReachPoint"
};

// ---- Navigation input -----------------------------------------------------------------------

struct TriangleSoup {
  std::vector<Vec3> vertices;
  std::vector<uint32_t> indices;  // three per triangle, wound like Quad
  std::vector<uint8_t> crossing;  // per triangle: 1 where cars may drive over a walkable crossing
  size_t triangleCount() const { return indices.size() / 3; }
};

// Zebra crossings belong to "Walkable" (walkers may cross only there) and are cut out of "Road",
// so no surface is in both areas. Cars still drive over them: the navigation build gives the
// walkable triangles flagged `crossing` an area of their own that both the walkers' and the
// cars' query filters include; without it a car route cannot pass a signalled junction.
struct CityNavSoups {
  TriangleSoup road;      // "Road": carriageways, junctions and bridge decks, crossings cut out
  TriangleSoup walkable;  // "Walkable": pavements, crossings, parks, plazas, promenade, footways
};

// ---- The whole city -------------------------------------------------------------------------

struct CityLayout {
  std::string name;
  uint64_t seed = 0;
  MapStreets streets;
  Vec2 min{0.0f}, max{0.0f};  // ground extent (x, z)

  std::vector<RoadNode> nodes;
  std::vector<RoadEdge> edges;
  std::vector<RoadLane> lanes;
  std::vector<RoadLink> links;
  std::vector<RoadJunction> junctions;
  // Stand-alone heads at the avenue's halfway crossings, cycling on their own; stopVolume is
  // their red-phase SignalTrigger. `approach` names the side the stopped traffic comes from.
  std::vector<SignalHead> signalHeads;
  std::vector<Marking> markings;
  std::vector<Crossing> crossings;

  std::vector<Pavement> pavements;
  std::vector<Block> blocks;
  std::vector<Quad> greens;  // walkable ground of parks and plazas
  std::vector<Building> buildings;
  std::vector<Tree> trees;
  std::vector<Prop> props;
  std::vector<River> rivers;
  std::vector<Bridge> bridges;

  std::vector<TaggedVolume> volumes;
  std::vector<Zone> zones;
  std::vector<Placement> pickPoints;  // SpawnHandler.CharacterPickPoints entry 0's children
  std::vector<Placement> taxiStarts;  // children of taxiSpawnPoints
  std::vector<WalkerArea> walkerAreas;
  std::vector<LevelRoot> levels;

  CityNavSoups nav;

  uint64_t roadHash = 0;     // road network, lanes and junctions
  uint64_t navHash = 0;      // the navigation soups: the navmesh cache key
  uint64_t contentHash = 0;  // everything
};

CityLayout GenerateCity(const CityMap& map, uint64_t seed);

}  // namespace ks
