/*
 * Checks how TerrainManager moves its terrain pieces along z by the orders in a data asset, and
 * how the real game scene takes its track file and marks its affixed zones. In the manager tests
 * Start fills PosInfos from the asset under the resource root, and a 1-based key picks the record
 * that gives each piece its z. The resource root and the preferences are shared state, so a test
 * sets them before it calls Start or LoadScene. Results are read from piece positions,
 * CurrTerrainType and the captured log.
 */
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <unistd.h>

#include "engine/Physics.h"
#include "engine/Rendering.h"
#include "engine/Resources.h"
#include "race/TerrainManager.h"
#include "scene/GameScene.h"
#include "tests/race/RaceFixture.h"

namespace {

class TerrainTest : public RaceFixture {
protected:
    // Lays three pieces at z 0, 100 and 200, off the axis at x 5 and y 1 so that a move shows in
    // every coordinate but the first piece's z. Start is left to the test.
    TerrainManager& Make() {
        auto& m = scene().CreateObject("TerrainManager").AddComponent<TerrainManager>();
        for (int i = 0; i < 3; ++i) {
            auto& piece = scene().CreateObject("Terrain" + std::to_string(i));
            piece.transform().localPosition = {5, 1, 100.0f * static_cast<float>(i)};
            m.terrains.push_back(piece.handle());
        }
        return m;
    }
    eng::Vec3 At(TerrainManager& m, int i) { return m.terrains[static_cast<size_t>(i)]->transform().position(); }
    // Some tests point the resource root at a temporary folder; it goes back to the real assets
    // here, even after a failed assertion.
    void TearDown() override {
        eng::Resources::SetRoot(SKIMBALL_ASSETS_DIR);
        RaceFixture::TearDown();
    }
};

// Tracks have a limit of their own, of megabytes: a long one loads, a runaway one is refused.
TEST_F(TerrainTest, ATrackFileOfAMegabyteLoadsAndOneOfFiveIsRefused) {
    namespace fs = std::filesystem;
    // The process id keeps test processes running side by side out of each other's copy.
    const fs::path dir = fs::temp_directory_path() / ("skimball_long_track_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::copy(fs::path(SKIMBALL_ASSETS_DIR), dir, fs::copy_options::recursive);
    const fs::path track = dir / "resources" / "track" / "Track.json";
    std::ifstream in(track);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    eng::Resources::SetRoot(dir);
    for (const size_t padding : {size_t{1} << 20, size_t{5} << 20}) {
        // Trailing spaces are legal JSON whitespace, so the two files differ in size alone. The
        // temporary stream closes at the end of this statement, which puts the whole file on disk
        // before the scene reads it.
        std::ofstream(track, std::ios::trunc) << text << std::string(padding, ' ');
        const bool fits = padding < (size_t{4} << 20);
        // A new capture for each size, so an error logged for one cannot count for the other.
        eng::ScopedLogCapture captured;
        scene::RegisterGameScene(scene());
        scene().LoadScene(scene::kGameScene);
        EXPECT_EQ(scene().FindIncludingInactive("GateM1Side0") != nullptr, fits) << padding;
        EXPECT_EQ(captured->Contains("too large", eng::LogLevel::Error), !fits) << padding;
    }
    fs::remove_all(dir);
}

// The affixed zones are told by more than their colour: each carries a pale frame and bars,
// far brighter than the zone's cyan, which a player who does not tell cyan from the track sees.
TEST_F(TerrainTest, EveryZoneCarriesAFrameAndBarsBesidesItsColour) {
    scene::RegisterGameScene(scene());
    scene().LoadScene(scene::kGameScene);
    // Rec. 709 weights: white gives 1, while full cyan (0, 1, 1) gives 0.7152 + 0.0722 = 0.7874.
    auto luminance = [](const eng::GameObject& o) {
        const eng::Color c = o.GetComponent<eng::MeshRenderer>()->material->color;
        return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b;
    };
    int zones = 0;
    for (auto& root : scene().roots())
        for (auto* box : root->GetComponentsInChildren<eng::BoxCollider>(true)) {
            const eng::GameObject& zone = box->gameObject();
            if (!box->isTrigger || zone.tag() != "Obstacle" || zone.name().find("Affix") == std::string::npos) continue;
            ++zones;
            int edges = 0, bars = 0;
            for (auto& child : zone.children()) {
                // rfind from position 0 is a prefix test, so edges may carry a suffix; a bar's
                // name must match exactly.
                const bool edge = child->name().rfind("ZoneEdge", 0) == 0, bar = child->name() == "ZoneStripe";
                if (!edge && !bar) continue;
                edges += edge;
                bars += bar;
                EXPECT_GT(luminance(*child) - luminance(zone), 0.2f) << zone.name();
                EXPECT_EQ(child->GetComponent<eng::BoxCollider>(), nullptr) << "a mark is no contact";
            }
            EXPECT_EQ(edges, 4) << zone.name();
            EXPECT_GE(bars, 1) << zone.name();
        }
    // Without this the test would pass on a scene where the filter above matches nothing.
    EXPECT_GT(zones, 3);
}

// The last three cases put a bad sixth record after five good ones, so only that record can be the
// cause of the refusal.
TEST_F(TerrainTest, BrokenAssetsAreRefusedWithAReason) {
    const std::string six = R"({"type":"A","POS":[1,2,3]},{"type":"B","POS":[1,2,3]},{"type":"C","POS":[1,2,3]},)"
                            R"({"type":"D","POS":[1,2,3]},{"type":"E","POS":[1,2,3]})";
    const struct {
        const char* what;
        std::string json;
    } cases[] = {
        {"not JSON", "{infos: ["},
        {"no list", R"({"records": []})"},
        {"no records", R"({"infos": []})"},
        {"no positions", "{\"infos\":[" + six + R"(,{"type":"F","POS":[]}]})"},
        {"unknown type", "{\"infos\":[" + six + R"(,{"type":"G","POS":[1,2,3]}]})"},
        {"text position", "{\"infos\":[" + six + R"(,{"type":"F","POS":[1,"2",3]}]})"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(TerrainInfo::Parse(c.json, error)) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
    }
    std::string error;
    // More positions than three are accepted and kept: F has four here.
    const auto ok = TerrainInfo::Parse("{\"infos\":[" + six + R"(,{"type":"F","POS":[7,8,9,10]}]})", error);
    ASSERT_TRUE(ok);
    EXPECT_EQ(ok->infos[5].type, TerrainSortType::F);
    EXPECT_EQ(ok->infos[5].POS.size(), 4u);
}

// The data says how many orders and pieces there are: two records of two pieces each, and a
// record too short for the pieces moves nothing.
TEST_F(TerrainTest, TheCountsComeFromTheData) {
    const auto dir =
        std::filesystem::temp_directory_path() / ("skimball_race_two_orders_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "resources");
    std::ofstream(dir / "resources" / "Two.json")
        << R"({"infos":[{"type":"A","POS":[10,20]},{"type":"B","POS":[20,10]},{"type":"C","POS":[5]}]})";
    eng::Resources::SetRoot(dir);
    auto& m = scene().CreateObject("TerrainManager").AddComponent<TerrainManager>();
    for (int i = 0; i < 2; ++i) m.terrains.push_back(scene().CreateObject("Piece" + std::to_string(i)).handle());
    m.infoAsset = "Two";
    // Key 2 is record B, [20,10], so piece 0 goes to z 20 and piece 1 to z 10.
    m.startKey = 2;
    m.Start();
    EXPECT_EQ(m.PosInfos.size(), 3u);
    EXPECT_EQ(At(m, 0).z, 20);
    EXPECT_EQ(At(m, 1).z, 10);
    EXPECT_EQ(m.CurrTerrainType, TerrainSortType::B);
    // Key 3 is C, with one position for two pieces, and key 4 has no record. Piece 0 still at 20
    // shows that C's 5 was not applied before the refusal.
    EXPECT_FALSE(m.PlaceArrangement(3));
    EXPECT_FALSE(m.PlaceArrangement(4));
    EXPECT_EQ(At(m, 0).z, 20);
    std::filesystem::remove_all(dir);
}

// The data is read all the same: six records are there although switch_terrain is not set.
TEST_F(TerrainTest, WithoutAWinThePiecesStayAndNothingIsLogged) {
    auto& m = Make();
    m.Start();
    EXPECT_EQ(m.PosInfos.size(), 6u);
    EXPECT_EQ(At(m, 1), (eng::Vec3{5, 1, 100}));
    EXPECT_FALSE(log->Contains("转换完成"));
}

// The test does not fix the key, so it recovers it from the one log line and compares the pieces
// with that record. Keys are single digits, so no key's text can match inside another's.
TEST_F(TerrainTest, AfterAWinOneArrangementIsPutInPlace) {
    eng::PlayerPrefs::SetInt("switch_terrain", 1);
    auto& m = Make();
    m.Start();
    ASSERT_EQ(log->Count("转换完成: "), 1u);
    int key = 0;
    for (int k = 1; k <= 6; ++k)
        if (log->Contains("转换完成: " + std::to_string(k))) key = k;
    ASSERT_NE(key, 0);
    // x and y go from 5 and 1 to 0: an arrangement replaces the whole position, not z alone.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(At(m, i), (eng::Vec3{0, 0, m.PosInfos[key][static_cast<size_t>(i)]}));
    EXPECT_EQ(m.CurrTerrainType, TerrainManager::OrderOfKey(key));
}

TEST_F(TerrainTest, KeysNameTheOrdersInTurn) {
    const TerrainSortType orders[] = {TerrainSortType::A, TerrainSortType::B, TerrainSortType::C,
                                      TerrainSortType::D, TerrainSortType::E, TerrainSortType::F};
    for (int k = 1; k <= 6; ++k) EXPECT_EQ(TerrainManager::OrderOfKey(k), orders[k - 1]);
    // D's value is not its place in the order, so key 4 cannot be cast to it; the mapping has to
    // go through OrderOfKey.
    EXPECT_EQ(static_cast<int>(TerrainSortType::D), 231);
}

TEST_F(TerrainTest, AMissingAssetKeepsThePiecesAndLogsAnError) {
    const auto dir = std::filesystem::temp_directory_path() / "skimball_race_no_terrain";
    std::filesystem::create_directories(dir / "resources");
    eng::Resources::SetRoot(dir);
    // With the switch on, Start has a reason to move the pieces, so their staying put comes from
    // the absent data.
    eng::PlayerPrefs::SetInt("switch_terrain", 1);
    auto& m = Make();
    m.Start();
    EXPECT_TRUE(log->Contains("TerrainInfo unusable", eng::LogLevel::Error));
    EXPECT_EQ(At(m, 2), (eng::Vec3{5, 1, 200}));
    m.SwitchTerrain();  // still no data: says so, moves nothing
    EXPECT_EQ(At(m, 2), (eng::Vec3{5, 1, 200}));
}

}  // namespace
