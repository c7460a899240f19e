/*
 * Exercises the engine's log, random numbers and resource loading through their static calls, with
 * real files in temporary folders. The log and random tests stand alone. The resource tests share
 * a fixture that points the engine's one resource root at a small tree made for the test, then
 * puts the former root back. The last test runs without that fixture, because it has to see the
 * root the program starts with.
 */
#include <gmock/gmock.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <cmath>
#include <iterator>
#include <set>

#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Resources.h"

namespace enginetest {
namespace {

namespace fs = std::filesystem;

// The process id keeps test programs running at the same time out of each other's folders. A
// leftover folder is wiped first, so a second call with the same name in one process empties the
// folder the first call returned.
fs::path FreshFolder(const std::string& what) {
    const fs::path dir = fs::temp_directory_path() / ("skimball-engine-" + what + "-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

void WriteFile(const fs::path& file, const std::string& text) {
    // An output stream creates a missing file but not a missing folder, so the parents come first.
    fs::create_directories(file.parent_path());
    // The stream is a temporary that closes at the end of this statement, so the text is on disk
    // before the function returns. Binary mode keeps the byte count exact, which the limit tests
    // count on.
    std::ofstream(file, std::ios::binary) << text;
}

std::string ReadAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    // The default-made iterator marks the end of the stream. A file that cannot be opened gives an
    // empty string.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(LogTest, CaptureKeepsLevelsAndTheFileSinkWritesEveryLine) {
    eng::ScopedLogCapture capture;
    const fs::path dir = FreshFolder("log");
    ASSERT_TRUE(eng::Log::AddFileSink((dir / "game.log").string()));
    // The folder "missing" was never made, so the sink cannot open its file and must report that.
    EXPECT_FALSE(eng::Log::AddFileSink((dir / "missing" / "game.log").string()));

    eng::Log::Debug("金币 +10");
    eng::Log::Error("no scene named Foo");
    eng::Log::Debug("金币 +20");
    EXPECT_TRUE(capture->Contains("scene named", eng::LogLevel::Error));
    // The text was logged, but at Error: a level given to Contains has to match on the same line
    // as the text.
    EXPECT_FALSE(capture->Contains("scene named", eng::LogLevel::Debug));
    EXPECT_TRUE(capture->Contains("金币"));
    EXPECT_EQ(capture->Count("金币"), 2u);
    ASSERT_EQ(capture->Lines().size(), 3u);
    EXPECT_EQ(capture->Lines()[1].level, eng::LogLevel::Error);

    // The sink is still attached here, so the lines must have reached the file without waiting for
    // it to close.
    const std::string written = ReadAll(dir / "game.log");
    EXPECT_THAT(written, ::testing::HasSubstr("[debug] 金币 +10\n[error] no scene named Foo\n[debug] 金币 +20\n"));
    capture->Clear();
    EXPECT_TRUE(capture->Lines().empty());
}

TEST(RandomTest, SeededSequencesRepeat) {
    // Whole and fractional draws alternate, so a repeat proves that one seed fixes both kinds in
    // their order.
    auto draw = [] {
        std::vector<float> out;
        for (int i = 0; i < 20; ++i) {
            out.push_back(static_cast<float>(eng::Random::Range(0, 1000)));
            out.push_back(eng::Random::Range(0.0f, 1.0f));
        }
        return out;
    };
    eng::Random::InitState(42);
    const auto first = draw();
    eng::Random::InitState(42);
    EXPECT_EQ(draw(), first);
    eng::Random::InitState(43);
    EXPECT_NE(draw(), first);
}

TEST(RandomTest, IntTopIsExclusiveFloatTopIsInclusive) {
    eng::Random::InitState(7);
    std::set<int> seen;
    // Two thousand draws over three values leave practically no chance of missing one, and the
    // fixed seed gives the same draws on each run.
    for (int i = 0; i < 2000; ++i) seen.insert(eng::Random::Range(-1, 2));
    EXPECT_EQ(seen, (std::set<int>{-1, 0, 1}));
    EXPECT_EQ(eng::Random::Range(5, 5), 5);
    // A range with its top at or below its bottom returns the bottom.
    EXPECT_EQ(eng::Random::Range(5, 3), 5);

    for (int i = 0; i < 2000; ++i) {
        const float f = eng::Random::Range(-2.0f, 3.0f);
        ASSERT_GE(f, -2.0f);
        ASSERT_LE(f, 3.0f);
    }
    // Over a range one float wide both ends come out, which a half-open draw never gives.
    const float low = 1.0f, high = std::nextafter(1.0f, 2.0f);
    // The two bounds are neighbouring floats with nothing between them, so a draw within the range
    // has to be one or the other.
    std::set<float> ends;
    for (int i = 0; i < 200; ++i) ends.insert(eng::Random::Range(low, high));
    EXPECT_EQ(ends, (std::set<float>{low, high}));
    EXPECT_EQ(eng::Random::Range(2.5f, 2.5f), 2.5f);
}

class ResourcesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The former root must be read before SetRoot replaces it, or TearDown would have nothing
        // to put back.
        saved = eng::Resources::Root();
        root = FreshFolder("assets");
        WriteFile(root / "resources" / "datas" / "AffixedGolds.txt", "100,200");
        WriteFile(root / "resources" / "TerrainInfo.json", "{\"terrains\":[]}");
        WriteFile(root / "package" / "BaokCK.txt", "词表");
        // Lies beside the resources and package folders, so a path that climbs one level out of
        // either would find a real file.
        WriteFile(root / "secret.txt", "outside");
        eng::Resources::SetRoot(root);
    }
    void TearDown() override {
        // The root is static and outlives the test, so it is put back before the folder it names
        // is deleted.
        eng::Resources::SetRoot(saved);
        fs::remove_all(root);
    }
    fs::path saved, root;
};

TEST_F(ResourcesTest, ReadsTextsDataAssetsAndPackageFiles) {
    // The name is relative to the resources folder and leaves off the extension: .txt here, .json
    // for a data asset.
    EXPECT_EQ(eng::Resources::LoadText("datas/AffixedGolds"), "100,200");
    EXPECT_EQ(eng::Resources::LoadDataAsset("TerrainInfo"), "{\"terrains\":[]}");

    const std::string url = eng::Resources::PackagePath("BaokCK.txt");
    EXPECT_EQ(url, "jar:file://" + eng::Resources::DataPath() + "!/assets/BaokCK.txt");
    EXPECT_EQ(eng::Resources::ReadPackageFile(url), "词表");
    // The game builds its URL with a doubled slash.
    const std::string doubled = "jar:file://" + eng::Resources::DataPath() + "!/assets//BaokCK.txt";
    EXPECT_EQ(eng::Resources::ResolvePackageFile(doubled), root / "package" / "BaokCK.txt");
    EXPECT_EQ(eng::Resources::ReadPackageFile(doubled), "词表");
}

TEST_F(ResourcesTest, RejectsClimbingForeignAndMissingPaths) {
    const std::string prefix = "jar:file://" + eng::Resources::DataPath() + "!/assets/";
    // In order: a direct climb, a climb hidden behind a folder name, no file name at all, another
    // archive's path, and a file that does not exist.
    for (const std::string& url : {prefix + "../secret.txt", prefix + "a/../../secret.txt", prefix + "",
                                   std::string("jar:file:///elsewhere.apk!/assets/BaokCK.txt"), prefix + "Missing.txt"})
        EXPECT_THROW(eng::Resources::ReadPackageFile(url), eng::ResourceError) << url;
    for (const char* path : {"../secret", "datas/Missing", "", "/etc/passwd"})
        EXPECT_THROW(eng::Resources::LoadText(path), eng::ResourceError) << path;
    EXPECT_THROW(eng::Resources::LoadDataAsset("../TerrainInfo"), eng::ResourceError);
}

// Each read names the file in its refusal; callers log it and fall back.
TEST_F(ResourcesTest, RefusesFilesOverTheirLimit) {
    // Gives the refusal's message, or "read" if nothing was thrown. None of the texts searched for
    // below occurs in "read", so a read that goes through fails the check.
    const auto refusal = [](auto&& read) {
        try {
            read();
        } catch (const eng::ResourceError& e) {
            return std::string(e.what());
        }
        return std::string("read");
    };
    // 100 MB on disk but sparse: the size alone refuses it under the default limit.
    const fs::path huge = root / "resources" / "datas" / "huge.txt";
    WriteFile(huge, "");
    // resize_file needs an existing file, hence the empty write before it.
    fs::resize_file(huge, 100u << 20);
    const std::string why = refusal([] { eng::Resources::LoadText("datas/huge"); });
    EXPECT_NE(why.find("too large"), std::string::npos) << why;
    EXPECT_NE(why.find(huge.string()), std::string::npos) << why;

    // "100,200" is 7 bytes: a limit of 7 lets it through and a limit of 6 refuses it.
    EXPECT_EQ(eng::Resources::LoadText("datas/AffixedGolds", 7), "100,200");  // exactly the limit
    EXPECT_NE(refusal([] { eng::Resources::LoadText("datas/AffixedGolds", 6); }).find("too large"), std::string::npos);
    EXPECT_NE(refusal([] { eng::Resources::LoadDataAsset("TerrainInfo", 5); }).find("too large"), std::string::npos);
    const std::string url = eng::Resources::PackagePath("BaokCK.txt");
    // The two characters in this file take three bytes each in UTF-8, 6 in all, one over the
    // limit.
    EXPECT_NE(refusal([&] { eng::Resources::ReadPackageFile(url, 5); }).find("BaokCK.txt"), std::string::npos);
    // No size on disk, and no end: the read stops at the limit.
    EXPECT_NE(refusal([] { eng::Resources::ReadFile("/dev/zero", 4096); }).find("/dev/zero"), std::string::npos);
    EXPECT_THROW(eng::Resources::ReadFile(root), eng::ResourceError);  // a folder is no file
}

TEST(ResourcesDefaultTest, TheBuildsAssetsFolderHoldsTheGamesFiles) {
    // A plain TEST rather than TEST_F, so the root is not the temporary folder.
    EXPECT_FALSE(eng::Resources::LoadText("datas/AffixedGolds").empty());
    EXPECT_FALSE(eng::Resources::ReadPackageFile(eng::Resources::PackagePath("BaokCK.txt")).empty());
}

}  // namespace
}  // namespace enginetest
