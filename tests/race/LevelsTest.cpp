// The level list and every tier it lists: each tier and order lays a track the race can be played
// on, the stored level picks the tier, and broken level data lays the first tier instead.
#include <algorithm>
#include <bitset>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/Physics.h"
#include "engine/Rendering.h"
#include "engine/Resources.h"
#include "race/BezierController.h"
#include "race/FinishBorder.h"
#include "race/PlayerController.h"
#include "race/TerrainManager.h"
#include "scene/GameScene.h"
#include "scene/LevelList.h"
#include "tests/race/RaceFixture.h"
#include "tests/support/GameWorld.h"

namespace {

bool Has(const std::string& s, const char* word) { return s.find(word) != std::string::npos; }

class LevelsTest : public RaceFixture {
protected:
    void TearDown() override {
        scene::SetLevelPick({});
        eng::Resources::SetRoot(SKIMBALL_ASSETS_DIR);
        RaceFixture::TearDown();
    }
    // The scene built and started (every Start run), still in the menu.
    TerrainManager& Lay() {
        scene::RegisterGameScene(scene());
        scene().LoadScene(scene::kGameScene);
        scene().Tick();
        auto* m = scene().FindObjectOfType<TerrainManager>(true);
        if (!m) throw std::runtime_error("no terrain manager");
        return *m;
    }
};

// A ball's centre through the cross-section, slice by slice along the track: cells of 2 units, as
// far across or up per slice as forward (the ball steers faster than that at any skin's speed).
// Moving obstacles are left out: where they are depends on time.
class Reach {
public:
    static constexpr int kCell = 2, kCols = 260, kRows = 100;
    using Row = std::bitset<kCols>;

    static bool FinishReachable(eng::Scene& scene, eng::Vec3 start, float ballRadius, float finishZ) {
        std::vector<eng::Collider::Bounds> solids;
        for (auto& root : scene.roots())
            for (auto* box : root->GetComponentsInChildren<eng::BoxCollider>(false))
                if (!box->isTrigger && Has(box->tag(), "Obstacle") &&
                    !box->gameObject().GetComponent<BezierController>())
                    solids.push_back(box->WorldBounds());
        std::vector<Row> reach(kRows);
        Set(reach, start.x, start.y);
        for (float z = start.z; z < finishZ; z += kCell) {
            std::vector<Row> next(kRows);
            for (int y = 0; y < kRows; ++y) {
                Row r = reach[static_cast<size_t>(y)];
                if (y > 0) r |= reach[static_cast<size_t>(y - 1)];
                if (y + 1 < kRows) r |= reach[static_cast<size_t>(y + 1)];
                next[static_cast<size_t>(y)] = r | (r << 1) | (r >> 1);
            }
            for (const auto& b : solids) {
                if (b.max.z + ballRadius < z || b.min.z - ballRadius > z) continue;
                const int c0 = std::max(0, Col(b.min.x - ballRadius)),
                          c1 = std::min(kCols - 1, Col(b.max.x + ballRadius));
                const int r0 = std::max(0, RowOf(b.min.y - ballRadius)),
                          r1 = std::min(kRows - 1, RowOf(b.max.y + ballRadius));
                for (int y = r0; y <= r1; ++y)
                    for (int c = c0; c <= c1; ++c) next[static_cast<size_t>(y)].reset(static_cast<size_t>(c));
            }
            reach.swap(next);
            if (std::none_of(reach.begin(), reach.end(), [](const Row& r) { return r.any(); })) return false;
        }
        return true;
    }

private:
    static int Col(float x) { return static_cast<int>(std::floor((x - PlayerController::kMinX) / kCell)); }
    static int RowOf(float y) { return static_cast<int>(std::floor(y / kCell)); }
    static void Set(std::vector<Row>& rows, float x, float y) {
        rows[static_cast<size_t>(std::clamp(RowOf(y), 0, kRows - 1))].set(
            static_cast<size_t>(std::clamp(Col(x), 0, kCols - 1)));
    }
};

// Every tier of the shipped list, in every one of its orders: the pieces placed as the record says,
// one after another; obstacles, zones, rings and the finish tagged and named as the race tells
// them apart; every ring paying where it is drawn; moving obstacles on their own piece; and a way
// through to the finish.
TEST_F(LevelsTest, EveryTierInEveryOrderLaysAPlayableTrack) {
    const scene::LevelList list = scene::LevelList::Load();
    ASSERT_FALSE(log->Contains("levels:", eng::LogLevel::Error)) << "the shipped list is refused";
    for (size_t t = 0; t < list.tiers().size(); ++t) {
        const scene::Tier& tier = list.tiers()[t];
        std::string error;
        const auto data = scene::LoadTier(tier, error);
        ASSERT_TRUE(data) << tier.name << ": " << error;
        for (size_t k = 1; k <= data->orders.infos.size(); ++k) {
            SCOPED_TRACE(tier.name + " order " + std::to_string(k));
            scene::SetLevelPick({static_cast<int>(t + 1), static_cast<int>(k)});
            TerrainManager& m = Lay();
            EXPECT_EQ(m.infoAsset, tier.orders);
            ASSERT_EQ(m.terrains.size(), data->track["terrain"].size());
            std::vector<std::pair<float, float>> spans;  // each piece's ground, from and to
            for (size_t i = 0; i < m.terrains.size(); ++i) {
                eng::GameObject* piece = m.terrains[i].get();
                ASSERT_NE(piece, nullptr);
                EXPECT_EQ(piece->transform().position().z, data->orders.infos[k - 1].POS[i]);
                const eng::Vec3 ground = piece->transform().Find("Ground")->lossyScale();
                const float z = piece->transform().position().z;
                spans.push_back({z - ground.z / 2, z + ground.z / 2});
            }
            std::sort(spans.begin(), spans.end());
            for (size_t i = 1; i < spans.size(); ++i) EXPECT_NEAR(spans[i].first, spans[i - 1].second, 1) << i;

            eng::GameObject* player = scene().FindIncludingInactive("Player");
            ASSERT_NE(player, nullptr);
            const float ballRadius = player->GetComponent<eng::SphereCollider>()->WorldRadius();
            auto* finish = scene().FindObjectOfType<FinishBorder>(true);
            ASSERT_NE(finish, nullptr);
            EXPECT_TRUE(Has(finish->gameObject().name(), "Finish"));
            ASSERT_TRUE(finish->gameObject().GetComponent<eng::BoxCollider>()->isTrigger);
            const float finishZ = finish->transform().position().z;
            EXPECT_GT(finishZ, player->transform().position().z);
            EXPECT_LE(finishZ, spans.back().second);
            // 30 to 60 seconds at the starting speed, rings' boosts aside.
            const float seconds = (finishZ - player->transform().position().z) / 25;
            EXPECT_GE(seconds, 30);
            EXPECT_LE(seconds, 60);

            int rings = 0, zones = 0, solids = 0, movers = 0;
            for (auto& root : scene().roots())
                for (auto* box : root->GetComponentsInChildren<eng::BoxCollider>(true)) {
                    const std::string& name = box->gameObject().name();
                    if (&box->gameObject() == &finish->gameObject() || Has(name, "Border")) continue;
                    const auto b = box->WorldBounds();
                    if (Has(name, "Point")) {
                        ++rings;
                        EXPECT_TRUE(box->isTrigger) << name;
                        EXPECT_FALSE(Has(name, "Finish")) << name;
                        // The pay region (the trigger grown by the ball) inside the hole on the
                        // axes, and no farther out than the band's middle on the diagonals.
                        const float size = box->transform().lossyScale().x;
                        const float half = (b.max.x - b.min.x) / 2;
                        EXPECT_LE(half + ballRadius, 0.34f * size + 0.01f) << name;
                        EXPECT_LE(half * std::sqrt(2.0f) + ballRadius, 0.42f * size + 0.01f) << name;
                        EXPECT_GT(b.min.y, 0) << name;
                        continue;
                    }
                    EXPECT_FALSE(Has(name, "Finish")) << name;
                    EXPECT_TRUE(Has(box->tag(), "Obstacle")) << name;
                    if (box->isTrigger) {
                        ++zones;  // low flight over it is affixed: from the ground past height 5
                        EXPECT_LE(b.min.y, 0.1f) << name;
                        EXPECT_GE(b.max.y, 5) << name;
                    } else if (auto* c = box->gameObject().GetComponent<BezierController>()) {
                        ++movers;
                        ASSERT_FALSE(c->path.empty()) << name;
                        // Its path rides along with its piece.
                        const eng::Vec3 first = c->path[0]->points.front().p1;
                        const float pieceZ = box->gameObject().transform().parent()->position().z;
                        EXPECT_TRUE(std::any_of(spans.begin(), spans.end(), [&](auto s) {
                            return first.z >= s.first && first.z <= s.second;
                        })) << name;
                        EXPECT_LT(std::fabs(first.z - pieceZ), 1000) << name;
                    } else {
                        ++solids;
                    }
                }
            EXPECT_GT(rings, 0);
            EXPECT_GT(zones, 0);
            EXPECT_GT(solids, 0);
            EXPECT_TRUE(Reach::FinishReachable(scene(), player->transform().position(), ballRadius, finishZ));
            EXPECT_FALSE(log->Contains("track:", eng::LogLevel::Error));
        }
    }
}

// The stored race level picks the tier that serves it; before the first and past the last, the
// first and the last; each tier with its own sky.
TEST_F(LevelsTest, TheStoredLevelPicksItsTierAndTheLastRepeats) {
    const scene::LevelList list = scene::LevelList::Load();
    ASSERT_GE(list.tiers().size(), 2u);
    const scene::Tier& last = list.tiers().back();
    const struct {
        int level;
        size_t tier;
    } cases[] = {{0, 0},
                 {-5, 0},
                 {list.tiers()[1].firstLevel, 1},
                 {list.tiers()[1].lastLevel, 1},
                 {last.lastLevel, list.tiers().size() - 1},
                 {last.lastLevel + 1000, list.tiers().size() - 1}};
    for (const auto& c : cases) {
        eng::PlayerPrefs::SetInt("level_num", c.level);
        TerrainManager& m = Lay();
        EXPECT_EQ(m.infoAsset, list.tiers()[c.tier].orders) << c.level;
        EXPECT_EQ(eng::Camera::main()->background, list.tiers()[c.tier].look.sky) << c.level;
    }
    EXPECT_FALSE(log->Contains("levels:", eng::LogLevel::Error));
}

// Broken level data: one error line, and the first tier laid (the built-in one when the list
// itself is unusable), never a crash.
TEST_F(LevelsTest, BrokenLevelDataLaysTheFirstTier) {
    const auto dir = testsupport::CopyAssets("levels");
    const std::string second = R"("track":"track/Tier2","orders":"track/Tier2Orders")";
    const std::string first = R"({"levels":[0,0],"track":"track/Track","orders":"TerrainInfo"})";
    const struct {
        const char* what;
        std::string list;
        const char* said;
    } cases[] = {
        {"not JSON", "{tiers: [", "levels: track/Levels unusable"},
        {"no tiers", R"({"tiers": []})", "levels: track/Levels unusable"},
        {"not from level 0", R"({"tiers":[{"levels":[1,3]}]})", "levels: track/Levels unusable"},
        {"a gap between tiers", "{\"tiers\":[" + first + R"(,{"levels":[2,3],)" + second + "}]}",
         "levels: track/Levels unusable"},
        {"levels as text", R"({"tiers":[{"levels":["0","3"]}]})", "levels: track/Levels unusable"},
        {"a colour past 1", R"({"tiers":[{"levels":[0,3],"look":{"sky":[2,0,0]}}]})", "levels: track/Levels unusable"},
        {"an empty palette", R"({"tiers":[{"levels":[0,3],"look":{"obstacles":[]}}]})",
         "levels: track/Levels unusable"},
        {"too large", std::string(scene::LevelList::kLimit + 1, ' '), "too large"},
        {"a missing track", "{\"tiers\":[" + first + R"(,{"levels":[1,3],"track":"track/Nowhere"}]})",
         "levels: tier 2"},
        {"a track out of the assets", "{\"tiers\":[" + first + R"(,{"levels":[1,3],"track":"../track/Tier2"}]})",
         "levels: tier 2"},
        {"missing orders", "{\"tiers\":[" + first + R"(,{"levels":[1,3],"track":"track/Tier2","orders":"Nothing"}]})",
         "levels: tier 2"},
        {"orders placing too few pieces",
         "{\"tiers\":[" + first + R"(,{"levels":[1,3],"track":"track/Tier2","orders":"Short"}]})", "places 2 of"},
    };
    std::ofstream(dir / "resources" / "Short.json") << R"({"infos":[{"type":"A","POS":[1,2]}]})";
    for (const auto& c : cases) {
        std::ofstream(dir / "resources" / "track" / "Levels.json", std::ios::trunc) << c.list;
        eng::PlayerPrefs::SetInt("level_num", 1);
        eng::ScopedLogCapture captured;
        TerrainManager& m = Lay();
        EXPECT_TRUE(captured->Contains(c.said, eng::LogLevel::Error)) << c.what;
        EXPECT_EQ(m.infoAsset, "TerrainInfo") << c.what;
        EXPECT_EQ(m.terrains.size(), 3u) << c.what;
        EXPECT_NE(scene().FindObjectOfType<FinishBorder>(true), nullptr) << c.what;
    }
    std::filesystem::remove_all(dir);
}

// A tier number past the list is refused with a line, and the stored level's tier laid.
TEST_F(LevelsTest, APickedTierPastTheListLaysTheStoredLevels) {
    scene::SetLevelPick({1000, std::nullopt});
    TerrainManager& m = Lay();
    EXPECT_TRUE(log->Contains("levels: no tier 1000", eng::LogLevel::Error));
    EXPECT_EQ(m.infoAsset, scene::LevelList::Load().tiers().front().orders);
}

}  // namespace
