#include <cmath>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/FloatingText.h"
#include "engine/JsonText.h"
#include "engine/Log.h"
#include "engine/Physics.h"
#include "engine/PrefsStore.h"
#include "engine/Rendering.h"
#include "engine/Resources.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/RectTransform.h"
#include "game/GameManager.h"
#include "race/BaseCamera.h"
#include "race/BezierController.h"
#include "race/BezierPath.h"
#include "race/Border.h"
#include "race/CameraController.h"
#include "race/CameraOcclusion.h"
#include "race/FinishBorder.h"
#include "race/PlayerController.h"
#include "race/RaceEffects.h"
#include "race/RingCue.h"
#include "race/Shadow.h"
#include "race/TrackHints.h"
#include "race/TerrainManager.h"
#include "scene/GameScene.h"
#include "scene/LevelList.h"

// The race track of the tier the stored level is in (scene/LevelList.h), laid out by that tier's
// track file (assets/resources/track/Track.json for the first) in that tier's look. Meshes are unit
// sized and scaled by their transform: Box 1x1x1, Plane 1x1 in x-z, Ring, Quad and sprites 1x1 in
// x-y, Sphere of diameter 1. Colliders ignore rotation, so their sizes are given as world extents
// divided by scale.

namespace scene {

namespace {

using json = nlohmann::json;
using eng::Vec3;

// A missing key gives the fallback silently, while a present but malformed one is logged first.
// The fallback is taken whole: [1, 2] or [1, "a", 3] yields none of its own numbers.
Vec3 ReadVec3(const json& node, const char* key, Vec3 fallback) {
    if (!node.is_object() || !node.contains(key)) return fallback;
    const json& v = node[key];
    if (!v.is_array() || v.size() != 3 || !v[0].is_number() || !v[1].is_number() || !v[2].is_number()) {
        eng::Log::Error(std::string("track: \"") + key + "\" is not three numbers");
        return fallback;
    }
    return {v[0].get<float>(), v[1].get<float>(), v[2].get<float>()};
}

// Follows the rules of ReadVec3 but demands exactly two entries, so a list of three is rejected
// and not cut short.
eng::Vec2 ReadVec2(const json& node, const char* key, eng::Vec2 fallback) {
    if (!node.is_object() || !node.contains(key)) return fallback;
    const json& v = node[key];
    if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number()) {
        eng::Log::Error(std::string("track: \"") + key + "\" is not two numbers");
        return fallback;
    }
    return {v[0].get<float>(), v[1].get<float>()};
}

// Accepts whole numbers as well as fractions, so 5 reads as 5.0. An explicit null counts as
// present and is logged.
float ReadFloat(const json& node, const char* key, float fallback) {
    if (!node.is_object() || !node.contains(key)) return fallback;
    if (!node[key].is_number()) {
        eng::Log::Error(std::string("track: \"") + key + "\" is not a number");
        return fallback;
    }
    return node[key].get<float>();
}

// Unlike the numeric readers, this one falls back without logging when the name has the wrong
// type.
std::string ReadName(const json& node, const std::string& fallback) {
    return node.is_object() && node.contains("name") && node["name"].is_string() ? node["name"].get<std::string>()
                                                                                 : fallback;
}

// Returns a reference into the node, so the node must outlive it. The empty list is static for the
// same reason: that reference has to stay valid after the return. Entries are not checked here;
// the readers give fallbacks for entries that are not objects.
const json& List(const json& node, const char* key) {
    static const json kEmpty = json::array();
    if (!node.is_object() || !node.contains(key)) return kEmpty;
    if (!node[key].is_array()) {
        eng::Log::Error(std::string("track: \"") + key + "\" is not a list");
        return kEmpty;
    }
    return node[key];
}

eng::Color ToColor(Vec3 rgb, float alpha = 1) { return {rgb.x, rgb.y, rgb.z, alpha}; }

// The transform multiplies the collider by its scale, so dividing first brings back the wanted
// world extent: 2 units along an axis scaled by 10 are stored as 0.2. An axis with zero scale
// keeps its extent undivided.
Vec3 ColliderSize(Vec3 worldExtent, Vec3 scale) {
    auto per = [](float extent, float s) { return s != 0 ? extent / s : extent; };
    return {per(worldExtent.x, scale.x), per(worldExtent.y, scale.y), per(worldExtent.z, scale.z)};
}

void Mesh(eng::GameObject& o, eng::MeshKind kind, eng::Color color, const std::string& texture = "") {
    o.AddComponent<eng::MeshFilter>().kind = kind;
    auto& r = o.AddComponent<eng::MeshRenderer>();
    r.material->color = color;
    r.material->mainTexture = texture;
}

struct Laid {
    json track = json::object();
    Tier tier;
    int number = 1;  // the tier's place in the list, from 1
};

// The tier of the stored level (or the one picked), else the first, else an empty track: never
// nothing, whatever the files hold.
Laid LoadLaidTier() {
    const LevelList list = LevelList::Load();
    const LevelPick& pick = CurrentLevelPick();
    size_t index = list.TierOfLevel(eng::PlayerPrefs::GetInt(PrefsKey::LEVEL_NUM, 0));
    if (pick.tier) {
        if (*pick.tier >= 1 && static_cast<size_t>(*pick.tier) <= list.tiers().size())
            index = static_cast<size_t>(*pick.tier - 1);
        else
            eng::Log::Error("levels: no tier " + std::to_string(*pick.tier) + " of " +
                            std::to_string(list.tiers().size()) + "; the stored level's is laid");
    }
    for (const size_t tryIndex : {index, size_t{0}}) {
        const Tier& tier = list.tiers()[tryIndex];
        std::string error;
        if (auto data = LoadTier(tier, error)) return {std::move(data->track), tier, static_cast<int>(tryIndex) + 1};
        eng::Log::Error("levels: tier " + std::to_string(tryIndex + 1) + " (" + tier.name + ") unusable (" + error +
                        (tryIndex == 0 ? "); an empty track is built" : "); the first tier is laid"));
        if (tryIndex == 0) break;
    }
    return {json::object(), list.tiers().front(), 1};
}

eng::Color Paint(const json& node, const TierLook& look) {
    if (node.is_object() && node.contains("color")) return ToColor(ReadVec3(node, "color", {0.55f, 0.45f, 0.38f}));
    return look.Paint(
        node.is_object() && node.contains("paint") && node["paint"].is_number_integer() ? node["paint"].get<int>() : 0);
}

// Solid, tagged "Obstacle": touching one ends the run.
void BuildObstacle(eng::Scene& scene, eng::GameObject& piece, const json& node, int index, const TierLook& look) {
    auto& o = scene.CreateObject(ReadName(node, "Obstacle" + std::to_string(index)), &piece);
    o.SetTag("Obstacle");
    const Vec3 size = ReadVec3(node, "size", {10, 20, 10});
    o.transform().localPosition = ReadVec3(node, "position", {});
    o.transform().localScale = size;
    o.AddComponent<eng::BoxCollider>().size = {1, 1, 1};
    Mesh(o, eng::MeshKind::Box, Paint(node, look));
}

// A solid obstacle that rides a path of its piece while a run lasts (points in the piece's
// coordinates). The path is the piece's child, so a new arrangement carries it along.
void BuildMovingObstacle(eng::Scene& scene, eng::GameObject& piece, const json& node, int index, const TierLook& look) {
    const json& points = List(node, "points");
    const std::string name = ReadName(node, "Mover" + std::to_string(index));
    if (points.size() < 2) {
        eng::Log::Error("track: moving obstacle " + name + " needs two path points; left out");
        return;
    }
    const Vec3 base = piece.transform().localPosition;
    auto& pathObject = scene.CreateObject(name + "Path", &piece);
    auto& path = pathObject.AddComponent<BezierPath>();
    for (const json& p : points) {
        PathPoint pt;
        pt.p1 = base + ReadVec3(p, "p1", {});
        pt.h1 = ReadVec3(p, "h1", {});
        path.points.push_back(pt);
    }
    auto& o = scene.CreateObject(name, &piece);
    o.SetTag("Obstacle");
    o.transform().localPosition = path.points.front().p1 - base;
    o.transform().localScale = ReadVec3(node, "size", {8, 8, 8});
    o.AddComponent<eng::BoxCollider>().size = {1, 1, 1};
    Mesh(o, eng::MeshKind::Box, Paint(node, look));
    auto& controller = o.AddComponent<BezierController>();
    controller.path.push_back(path.handle<BezierPath>());
    controller.speed = ReadFloat(node, "speed", 20);
    controller.byDist = true;
}

// Told by more than its colour: a pale frame round the zone and bars across it every few
// metres, which a player who cannot tell its cyan from the track's colours still sees. Plain
// marks without colliders, just above the zone.
void MarkZone(eng::Scene& scene, eng::GameObject& zone, eng::Vec2 area) {
    constexpr float kLine = 1.2f, kBarEvery = 10;
    const eng::Color kMark{0.96f, 0.98f, 1, 1};
    if (!(area.x > 2 * kLine) || !(area.y > 2 * kLine)) return;
    auto mark = [&](const char* name, float x, float z, float width, float length) {
        auto& m = scene.CreateObject(name, &zone);
        m.transform().localPosition = {x / area.x, 0.02f, z / area.y};
        m.transform().localScale = {width / area.x, 1, length / area.y};
        Mesh(m, eng::MeshKind::Plane, kMark);
    };
    const float halfW = area.x / 2, halfL = area.y / 2;
    mark("ZoneEdgeLeft", -halfW + kLine / 2, 0, kLine, area.y);
    mark("ZoneEdgeRight", halfW - kLine / 2, 0, kLine, area.y);
    mark("ZoneEdgeNear", 0, -halfL + kLine / 2, area.x, kLine);
    mark("ZoneEdgeFar", 0, halfL - kLine / 2, area.x, kLine);
    for (float z = -halfL + kBarEvery; z < halfL - kBarEvery / 2; z += kBarEvery)
        mark("ZoneStripe", 0, z, area.x, kLine * 0.6f);
}

// A flat trigger tagged "Obstacle": flying low over it counts as affixed flight. Its marking is
// the zone colour laid at 80 % over the ground. Over its piece's ground it is drawn opaque in the
// colour that blend gives (the ground is lit alike, below full light), so the ground under it is
// neither drawn nor blended again; one reaching past the ground is blended as it is.
void BuildZone(eng::Scene& scene, eng::GameObject& piece, const json& node, int index, eng::Vec2 groundArea,
               Vec3 groundColor, float laneWidth, Vec3 laneColor) {
    constexpr float kZoneHeight = 10;  // reaches y 5: the affixed limit, plus the ball's radius
    auto& o = scene.CreateObject(ReadName(node, "Affix" + std::to_string(index)), &piece);
    o.SetTag("Obstacle");
    const eng::Vec2 area = ReadVec2(node, "size", {30, 80});  // width, length
    Vec3 at = ReadVec3(node, "position", {});
    at.y = 0.05f;  // just above the ground so it shows
    o.transform().localPosition = at;
    o.transform().localScale = {area.x, 1, area.y};
    auto& box = o.AddComponent<eng::BoxCollider>();
    box.isTrigger = true;
    box.size = {1, kZoneHeight, 1};
    constexpr Vec3 kMarking{0.3f, 0.85f, 1};
    constexpr float kCover = 0.8f;
    const bool onGround = std::fabs(at.x) + std::fabs(area.x) / 2 <= groundArea.x / 2 &&
                          std::fabs(at.z) + std::fabs(area.y) / 2 <= groundArea.y / 2;
    // Within the lane the lane is what lies under it.
    const Vec3 under = std::fabs(at.x) + std::fabs(area.x) / 2 <= laneWidth / 2 ? laneColor : groundColor;
    Mesh(o, eng::MeshKind::Plane,
         onGround ? ToColor(kMarking * kCover + under * (1 - kCover)) : ToColor(kMarking, kCover));
    MarkZone(scene, o, area);
}

// The Ring mesh is a torus of radius 0.42 and tube 0.08 in a unit square: its hole is 0.34 of the
// ring's size. The trigger pays when the ball's centre passes the ring's plane within the hole: a
// box (whose meeting with the ball's sphere is a rounded square) off the hole's circle by as much
// inward on the axes as outward on the diagonals.
constexpr float kRingHole = 0.34f;

float RingTriggerHalf(float ringRadius, float ballRadius) {
    const float hole = kRingHole * 2 * ringRadius;
    return std::max(0.2f, 2 * (hole - ballRadius) / (1 + std::sqrt(2.0f)));
}

void BuildRing(eng::Scene& scene, eng::GameObject& piece, const json& node, int index, float ballRadius) {
    auto& o = scene.CreateObject(ReadName(node, "Point" + std::to_string(index)), &piece);
    if (o.name().find("Point") == std::string::npos) o.SetName(o.name() + "Point");
    float r = ReadFloat(node, "radius", 5);
    if (!(r > 0)) {
        eng::Log::Error("track: ring " + o.name() + " needs a positive radius; 5 is used");
        r = 5;
    }
    const Vec3 scale{2 * r, 2 * r, 1};
    o.transform().localPosition = ReadVec3(node, "position", {0, 10, 0});
    o.transform().localScale = scale;
    auto& box = o.AddComponent<eng::BoxCollider>();
    box.isTrigger = true;
    const float half = RingTriggerHalf(r, ballRadius);
    box.size = ColliderSize({2 * half, 2 * half, 2}, scale);
    Mesh(o, eng::MeshKind::Ring, {1, 0.85f, 0.2f, 1}, "ring_band");
    o.AddComponent<RingCue>();
}

Vec3 Rgb(eng::Color c) { return {c.r, c.g, c.b}; }

// A lesson of the track, shown on the race display from its z on for its length.
void BuildHint(eng::Scene& scene, eng::GameObject& piece, const json& node, int index) {
    if (!node.is_object() || !node.contains("text") || !node["text"].is_string()) {
        eng::Log::Error("track: hint " + std::to_string(index) + " has no text; left out");
        return;
    }
    auto& o = scene.CreateObject("Hint" + std::to_string(index), &piece);
    o.transform().localPosition = {0, 0, ReadFloat(node, "z", 0)};
    auto& spot = o.AddComponent<HintSpot>();
    spot.text = node["text"].get<std::string>();
    spot.length = std::max(1.0f, ReadFloat(node, "length", 60));
}

TerrainManager& BuildTerrain(eng::Scene& scene, const json& track, const Laid& laid, float ballRadius) {
    const Tier& tier = laid.tier;
    auto& managerObject = scene.CreateObject("TerrainManager");
    auto& manager = managerObject.AddComponent<TerrainManager>();
    manager.infoAsset = tier.orders;
    manager.tier = laid.number;
    json pieces = List(track, "terrain");
    if (pieces.empty()) pieces = json::array({json::object()});  // bare ground, so the start is not over nothing
    const TierLook& look = tier.look;
    for (size_t i = 0; i < pieces.size(); ++i) {
        const json& node = pieces[i];
        auto& piece = scene.CreateObject(ReadName(node, "Terrain" + std::to_string(i + 1)));
        piece.transform().localPosition = {0, 0, ReadFloat(node, "z", 300.0f + 620.0f * static_cast<float>(i))};
        const eng::Vec2 area = ReadVec2(node, "size", {540, 620});  // width, length
        auto& ground = scene.CreateObject("Ground", &piece);
        ground.transform().localScale = {area.x, 1, area.y};
        const Vec3 groundColor = ReadVec3(node, "color", Rgb(look.ground));
        Mesh(ground, eng::MeshKind::Plane, ToColor(groundColor));
        // The lane the obstacles stand in, a shade apart from the ground around it.
        const float laneWidth = std::min(ReadFloat(track, "laneWidth", 0), area.x);
        if (laneWidth > 0) {
            auto& lane = scene.CreateObject("Lane", &piece);
            lane.transform().localPosition = {0, 0.02f, 0};
            lane.transform().localScale = {laneWidth, 1, area.y};
            Mesh(lane, eng::MeshKind::Plane, look.track);
        }

        int n = 0;
        for (const json& z : List(node, "zones"))
            BuildZone(scene, piece, z, ++n, area, groundColor, laneWidth, Rgb(look.track));
        for (const json& r : List(node, "rings")) BuildRing(scene, piece, r, ++n, ballRadius);
        for (const json& o : List(node, "obstacles")) BuildObstacle(scene, piece, o, ++n, look);
        for (const json& m : List(node, "movers")) BuildMovingObstacle(scene, piece, m, ++n, look);
        for (const json& h : List(node, "hints")) BuildHint(scene, piece, h, ++n);
        manager.terrains.push_back(piece.handle());
        manager.lengths.push_back(area.y);
    }
    // Ground under the start, behind the first piece, so the menu's view is not of empty sky.
    // It only shows: no collider, and the terrain arrangements never move it.
    auto& apron = scene.CreateObject("StartGround");
    apron.transform().localPosition = {0, 0, -160};
    apron.transform().localScale = {540, 1, 300};
    Mesh(apron, eng::MeshKind::Plane, ToColor(ReadVec3(pieces[0], "color", Rgb(look.ground))));
    if (const LevelPick& pick = CurrentLevelPick(); pick.order) manager.startKey = *pick.order;
    return manager;
}

eng::GameObject& BuildFinish(eng::Scene& scene, const json& track, eng::GameObject& player) {
    const json& node = track.is_object() && track.contains("finish") ? track["finish"] : json::object();
    auto& finish = scene.CreateObject(ReadName(node, "FinishLine"));
    // As with the rings, a custom name is kept but gets the missing word appended, so "Goal"
    // becomes "GoalFinish".
    if (finish.name().find("Finish") == std::string::npos) finish.SetName(finish.name() + "Finish");
    const Vec3 extent = ReadVec3(node, "size", {540, 220, 6});
    finish.transform().localPosition = {0, 0, ReadFloat(node, "z", 1820)};
    auto& box = finish.AddComponent<eng::BoxCollider>();
    box.isTrigger = true;
    // This object gets no scale of its own, so the extent goes in undivided and the posts and
    // banner below are not stretched.
    box.size = extent;
    finish.AddComponent<FinishBorder>().player = player.handle();

    // Two posts and a banner; they ride along when the finish rises with a high ball.
    const eng::Color post{0.95f, 0.95f, 0.95f, 1};
    // The posts are 30 high around y 15, so they stand on the ground. Their outer edges at -41 and
    // 41 explain the banner's width of 82, and the banner is centred on their tops.
    for (float x : {-40.0f, 40.0f}) {
        auto& p = scene.CreateObject("FinishPost", &finish);
        p.transform().localPosition = {x, 15, 0};
        p.transform().localScale = {2, 30, 2};
        Mesh(p, eng::MeshKind::Box, post);
    }
    auto& banner = scene.CreateObject("FinishBanner", &finish);
    banner.transform().localPosition = {0, 30, 0};
    banner.transform().localScale = {82, 5, 1};
    Mesh(banner, eng::MeshKind::Box, {0.9f, 0.2f, 0.25f, 1});
    return finish;
}

void BuildBorders(eng::Scene& scene, const json& track) {
    const json& span = track.is_object() && track.contains("bordersSpan") ? track["bordersSpan"] : json::object();
    const float fromZ = ReadFloat(span, "fromZ", -60), toZ = ReadFloat(span, "toZ", 1860);
    const float height = ReadFloat(span, "height", 200);
    // Keeps the length at 1 or more when the span is empty or reversed, as it later serves as
    // scale and divisor. The default span from -60 to 1860 gives 1920.
    const float length = toZ - fromZ > 1 ? toZ - fromZ : 1;
    json strips = List(track, "borders");
    // An empty or missing list gets the two default strips, so leaving out "borders" does not give
    // a track without them. The list is held as a copy because it may be replaced here.
    if (strips.empty())
        strips = json::array({{{"name", "BorderLeft"}, {"x", -236}, {"width", 24}},
                              {{"name", "BorderRight"}, {"x", 258}, {"width", 24}}});
    int n = 0;
    for (const json& node : strips) {
        auto& strip = scene.CreateObject(ReadName(node, "Border" + std::to_string(++n)));
        const float width = ReadFloat(node, "width", 24);
        // Half the height as y puts the lower edge on the ground, and the middle of the span
        // centres the strip along z.
        strip.transform().localPosition = {ReadFloat(node, "x", 0), height / 2, (fromZ + toZ) / 2};
        strip.transform().SetLocalEulerAngles({0, 90, 0});  // the sprite stands along the track
        // The sprite's width lies along its own x, which the quarter turn points down the track,
        // so the track length goes into the x scale.
        const Vec3 scale{length, height, 1};
        strip.transform().localScale = scale;
        auto& box = strip.AddComponent<eng::BoxCollider>();
        box.isTrigger = true;
        // The collider ignores that turn, so its extents are given in world axes with the length
        // in z. By default {24, 200, 1920} over {1920, 200, 1} gives {0.0125, 1, 1920}.
        box.size = ColliderSize({width, height, length}, scale);
        // A see-through light wall (bands over a glow from the ground) that the border's tint fades.
        strip.AddComponent<eng::SpriteRenderer>().material->mainTexture = "border";
        strip.AddComponent<Border>();
    }
}

void BuildMover(eng::Scene& scene, const json& track) {
    const json& node = track.is_object() && track.contains("path") ? track["path"] : json::object();
    const json& points = List(node, "points");
    // A path needs two points to lead anywhere; with fewer, or with no path in the data, no mover
    // is built and nothing is logged.
    if (points.size() < 2) return;
    auto& pathObject = scene.CreateObject(ReadName(node, "MoverPath"));
    auto& path = pathObject.AddComponent<BezierPath>();
    for (const json& p : points) {
        PathPoint pt;
        pt.p1 = ReadVec3(p, "p1", {});
        pt.h1 = ReadVec3(p, "h1", {});
        path.points.push_back(pt);
    }
    const std::string moverName =
        node.contains("mover") && node["mover"].is_string() ? node["mover"].get<std::string>() : "Drone";
    auto& mover = scene.CreateObject(moverName);
    const float size = ReadFloat(node, "size", 4);
    // Starts on the first point; the size check above ensures there is one.
    mover.transform().localPosition = path.points.front().p1;
    mover.transform().localScale = {size, size, size};
    Mesh(mover, eng::MeshKind::Sphere, ToColor(ReadVec3(node, "color", {1, 0.55f, 0.15f})));
    auto& controller = mover.AddComponent<BezierController>();
    controller.path.push_back(path.handle<BezierPath>());
    controller.speed = ReadFloat(node, "speed", 30);
    // Stays true when the flag is missing or is not a boolean.
    controller.byDist = node.contains("byDist") && node["byDist"].is_boolean() ? node["byDist"].get<bool>() : true;
}

}  // namespace

void BuildTrack(SceneContext& ctx) {
    eng::Scene& scene = ctx.scene;
    const Laid laid = LoadLaidTier();
    const json& track = laid.track;
    eng::Log::Debug("levels: tier " + laid.tier.name + " for level " +
                    std::to_string(eng::PlayerPrefs::GetInt(PrefsKey::LEVEL_NUM, 0)));
    const json& playerNode = track.contains("player") ? track["player"] : json::object();
    const json& cameraNode = track.contains("camera") ? track["camera"] : json::object();

    scene.CreateObject("FloatingTexts").AddComponent<eng::FloatingTextHost>();

    // The ball: colliders on "Player", the look on its model child.
    auto& player = scene.CreateObject("Player");
    const float radius = ReadFloat(playerNode, "radius", 1.2f);
    player.transform().localPosition = ReadVec3(playerNode, "position", {0, 10, -40});
    player.transform().localScale = {2 * radius, 2 * radius, 2 * radius};
    player.AddComponent<eng::SphereCollider>().radius = 0.5f;
    player.AddComponent<eng::Rigidbody>();
    auto& model = scene.CreateObject("Model", &player);
    Mesh(model, eng::MeshKind::Sphere, eng::Color::White(), "ball_default");
    auto& particle = scene.CreateObject("BoostParticle", &player);
    particle.transform().localScale = {1.6f, 1.6f, 1};
    Mesh(particle, eng::MeshKind::Ring, {0.55f, 0.9f, 1, 0.85f});
    particle.SetActive(false);

    auto& controller = player.AddComponent<PlayerController>();
    controller.Particle = particle.handle();
    controller.model = model.handle();
    // 40 units/s at full deflection: climbing outruns the sink of 3.6 units/s ten times over.
    controller.inputsmoothness = ReadFloat(playerNode, "inputsmoothness", 40);

    // The joystick takes the lower part of the screen; it lives in the in-race display so it only
    // catches presses during a run and never covers the menu.
    eng::GameObject* canvas = ctx.canvas ? ctx.canvas : scene.FindIncludingInactive("Canvas");
    eng::GameObject* stickParent = ctx.hud ? ctx.hud : canvas;
    if (stickParent) {
        auto& stickObject = scene.CreateObject("Joystick", stickParent);
        auto& rect = stickObject.AddComponent<eng::RectTransform>();
        rect.anchorMin = {0, 0};
        rect.anchorMax = {1, 0.6f};
        rect.anchoredPosition = {};
        rect.sizeDelta = {};
        stickObject.transform().SetSiblingIndex(0);  // behind the display's own widgets
        controller.leftController = stickObject.AddComponent<eng::Joystick>().handle<eng::Joystick>();
    } else {
        eng::Log::Error("track: no canvas for the joystick; the ball cannot be steered by touch");
    }

    scene.CreateObject("RaceEffects").AddComponent<RaceEffects>();

    auto& shadow = scene.CreateObject("Shadow");
    const Vec3 start = player.transform().localPosition;
    shadow.transform().localPosition = {start.x, 0.05f, start.z};
    shadow.transform().SetLocalEulerAngles({90, 0, 0});
    shadow.transform().localScale = {2.5f * radius, 2.5f * radius, 1};
    shadow.AddComponent<eng::SpriteRenderer>().material->mainTexture = "shadow";
    shadow.AddComponent<Shadow>().player = player.handle();

    auto& cameraObject = scene.CreateObject("MainCamera");
    const Vec3 offset = ReadVec3(cameraNode, "offset", {0, 8, -22});
    cameraObject.transform().localPosition = start + offset;
    cameraObject.transform().SetLocalEulerAngles(ReadVec3(cameraNode, "euler", {14, 0, 0}));
    auto& camera = cameraObject.AddComponent<eng::Camera>();
    camera.fieldOfView = ReadFloat(cameraNode, "fieldOfView", 60);
    camera.background = laid.tier.look.sky;
    auto& flash = cameraObject.AddComponent<eng::FlashFilter>();
    flash.SetEnabled(false);
    auto& follow = cameraObject.AddComponent<CameraController>();
    follow.target = player.handle();
    follow.offset = offset;
    follow.flashWhiteEffect = flash.handle<eng::FlashFilter>();
    cameraObject.AddComponent<BaseCamera>();
    auto& sight = cameraObject.AddComponent<CameraOcclusion>();
    sight.target = player.handle();
    sight.targetRadius = radius;

    BuildTerrain(scene, track, laid, radius);
    BuildFinish(scene, track, player);
    BuildBorders(scene, track);
    BuildMover(scene, track);

    ctx.player = &player;
}

}  // namespace scene
