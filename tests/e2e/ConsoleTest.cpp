// What the executable writes where: the log file under the state folder, the console, and a
// preference dump that only reads.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/e2e/Play.h"

namespace {

namespace fs = std::filesystem;
using e2e::Player;
using e2e::ReadText;

// Runs the executable with these arguments; stdout and stderr land in the player's folder.
int Exec(const Player& p, const std::string& env, const std::string& args) {
    const std::string cmd = env + " SDL_AUDIODRIVER=dummy '" + std::string(SKIMBALL_EXE) + "' " + args + " > '" +
                            (p.dir() / "out.txt").string() + "' 2> '" + (p.dir() / "err.txt").string() + "'";
    const int raw = std::system(cmd.c_str());
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

TEST(Console, DebugLinesGoToTheStateFolderAndOnlyErrorsToTheConsole) {
    Player p;
    const fs::path state = p.dir() / "state";
    const std::string env = "XDG_STATE_HOME='" + state.string() + "'";
    const std::string args =
        "--headless --sdk default --frames 30 --no-such-option --prefs '" + p.prefs().string() + "'";
    ASSERT_EQ(Exec(p, env, args), 0);
    const std::string err = ReadText(p.dir() / "err.txt");
    EXPECT_NE(err.find("[error] unknown option --no-such-option"), std::string::npos) << err;
    EXPECT_EQ(err.find("[debug]"), std::string::npos) << err;
    const fs::path log = state / "skimball" / "skimball.log";
    EXPECT_NE(ReadText(log).find("[debug] prefs: "), std::string::npos);
    EXPECT_NE(ReadText(log).find("[error] unknown option"), std::string::npos);

    ASSERT_EQ(Exec(p, env, args + " --verbose"), 0);  // shows it all
    EXPECT_NE(ReadText(p.dir() / "err.txt").find("[debug] prefs: "), std::string::npos);
}

// The save code from the command line: the export prints it, the import takes it into another
// store and says what it took; a code that cannot be read changes nothing and fails.
TEST(Console, TheSaveCodeMovesProgressFromOneStoreToAnother) {
    Player p;
    ASSERT_EQ(p.Run({"--headless", "--sdk", "default", "--dev", "--autoplay", "1", "--autoplay-shop"}).status, 0);
    const std::string prefs = " --prefs '" + p.prefs().string() + "'";
    ASSERT_EQ(Exec(p, "", "--export-save" + prefs), 0);
    std::string code = ReadText(p.dir() / "out.txt");
    ASSERT_FALSE(code.empty());
    code.pop_back();  // the line end
    EXPECT_EQ(code.find_first_not_of("23456789ABCDEFGHJKLMNPQRSTUVWXYZ-"), std::string::npos) << code;

    const fs::path other = p.dir() / "other.db";
    const std::string to = " --prefs '" + other.string() + "'";
    for (const std::string& bad : {code.substr(0, code.size() - 2), std::string("3") + code, std::string("nonsense")}) {
        EXPECT_EQ(Exec(p, "", "--import-save '" + bad + "'" + to), 1) << bad;
        EXPECT_NE(ReadText(p.dir() / "err.txt").find("存档码无效"), std::string::npos) << bad;
        EXPECT_FALSE(fs::exists(other)) << "a refused code opens no store";
    }
    ASSERT_EQ(Exec(p, "", "--import-save '" + code + "'" + to), 0) << ReadText(p.dir() / "err.txt");
    EXPECT_EQ(ReadText(p.dir() / "out.txt").rfind("imported: 金币 ", 0), 0u) << ReadText(p.dir() / "out.txt");
    ASSERT_EQ(Exec(p, "", "--export-save" + to), 0);
    EXPECT_EQ(ReadText(p.dir() / "out.txt"), code + "\n");
    // No store there: nothing to export.
    EXPECT_EQ(Exec(p, "", "--export-save --prefs '" + (p.dir() / "none.db").string() + "'"), 1);
}

// Each launch starts its log afresh and keeps the one before as FILE.1, in the state folder and
// wherever --log puts it.
TEST(Console, EachLaunchStartsTheLogAfreshAndKeepsThePreviousOne) {
    Player p;
    const fs::path state = p.dir() / "state";
    const std::string env = "XDG_STATE_HOME='" + state.string() + "'";
    const std::string args = "--headless --sdk default --frames 30 --prefs '" + p.prefs().string() + "'";
    const fs::path chosen = p.dir() / "chosen.log";
    for (const auto& [log, more] : {std::pair{state / "skimball" / "skimball.log", std::string()},
                                    std::pair{chosen, " --log '" + chosen.string() + "'"}}) {
        SCOPED_TRACE(log.string());
        for (int launch = 1; launch <= 3; ++launch) ASSERT_EQ(Exec(p, env, args + more + " --verbose"), 0);
        const std::string text = ReadText(log);
        EXPECT_NE(text.find("[debug] prefs:"), std::string::npos);
        EXPECT_EQ(text.find("[debug] prefs:"), text.rfind("[debug] prefs:")) << "more than one launch in it";
        const std::string previous = ReadText(log.string() + ".1");
        EXPECT_NE(previous.find("[debug] prefs:"), std::string::npos);
        EXPECT_EQ(previous.find("[debug] prefs:"), previous.rfind("[debug] prefs:"));
    }
}

// A file size limit (ulimit -f) refuses writes past it. Below the store's size the game plays on,
// says so, and keeps the earnings in memory; above it the store makes room and saves everything.
TEST(Console, AFileSizeLimitRefusesWritesAndTheGamePlaysOn) {
    for (const bool room : {false, true}) {
        Player p;
        ASSERT_EQ(p.Run({"--headless", "--sdk", "default", "--autoplay", "1"}).status, 0);
        // Bytes; the store is 12 KiB and its shared index 32 KiB.
        const std::string limit = room ? "--fsize=40960" : "--fsize=8192";
        const e2e::Launch limited =
            p.Run({"--headless", "--sdk", "default", "--autoplay", "3"}, "SDL_AUDIODRIVER=dummy prlimit " + limit);
        ASSERT_EQ(limited.status, 0) << ReadText(p.dir() / "stderr.txt");
        EXPECT_NE(limited.out.find("autoplay: 3 of 3 runs"), std::string::npos) << limited.out;
        const size_t total = limited.out.rfind("gold total ");
        ASSERT_NE(total, std::string::npos);
        const int earned = std::stoi(limited.out.substr(total + 11));
        EXPECT_EQ(limited.Int("Coin"), earned) << limited.out;
        EXPECT_EQ(limited.Logged("progress is kept in memory"), !room) << limited.command;
        if (room) {
            EXPECT_EQ(p.Run({}).Int("Coin"), earned) << "not in the file";
        }
    }
}

TEST(Console, DumpPrefsAloneReadsTheStoreAtOnceAndChangesNothing) {
    Player p;
    const e2e::Launch played = p.Play(p.Script("login_confirm.txt"));
    ASSERT_TRUE(played.Has("player_name"));
    const std::string before = ReadText(p.prefs());

    const e2e::Launch dumped = p.Run({});
    EXPECT_EQ(dumped.status, 0);
    EXPECT_EQ(dumped.prefs, played.prefs);
    EXPECT_FALSE(dumped.Logged("BaokCK.txt")) << "the game was started";
    EXPECT_EQ(ReadText(p.prefs()), before);

    // No store: said so, and none is made.
    const fs::path none = p.dir() / "none.db";
    EXPECT_EQ(Exec(p, "", "--dump-prefs --prefs '" + none.string() + "' --log '" + (p.dir() / "l.txt").string() + "'"),
              1);
    EXPECT_NE(ReadText(p.dir() / "err.txt").find("no store at"), std::string::npos);
    EXPECT_FALSE(fs::exists(none));
}

}  // namespace
