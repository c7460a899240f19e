#pragma once
// Runs the real executable as a player's launch would: a fresh folder per test, its own
// preference file, a script, the dumped preferences and the log read back.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace e2e {

namespace fs = std::filesystem;

inline std::string ReadText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

inline std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    return lines;
}

// One launch: exit status, what --dump-prefs printed, and the debug lines of the log.
struct Launch {
    int status = -1;
    std::string command, out;
    std::map<std::string, std::string> prefs;
    std::vector<std::string> log;  // "[debug] " and "[error] " lines as written

    bool Has(const std::string& key) const { return prefs.count(key) != 0; }
    int Int(const std::string& key) const {
        auto it = prefs.find(key);
        return it == prefs.end() ? 0 : std::stoi(it->second);
    }
    std::string Text(const std::string& key) const {
        auto it = prefs.find(key);
        return it == prefs.end() ? std::string() : it->second;
    }
    bool Logged(const std::string& text) const {
        for (const auto& l : log)
            if (l.find(text) != std::string::npos) return true;
        return false;
    }
    // Script lines that were skipped or could not act (an untappable object, a typo).
    std::vector<std::string> ScriptErrors() const {
        std::vector<std::string> errors;
        for (const auto& l : log)
            if (l.rfind("[error] script", 0) == 0) errors.push_back(l);
        return errors;
    }
};

class Player {
public:
    // A private folder under the temporary one, named by the running test.
    Player() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "_" + info->name();
        for (char& c : name)
            if (c == '/') c = '_';
        dir_ = fs::temp_directory_path() / ("skimball_e2e_" + name + "_" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    ~Player() {
        if (!::testing::Test::HasFailure()) fs::remove_all(dir_);
    }

    const fs::path& dir() const { return dir_; }
    fs::path prefs() const { return dir_ / "prefs.db"; }

    // A script of tests/e2e/scripts with its @NAME@ marks filled in, written next to the prefs.
    fs::path Script(const std::string& name, const std::map<std::string, std::string>& fill = {}) {
        std::string text = ReadText(fs::path(SKIMBALL_E2E_SCRIPTS) / name);
        EXPECT_FALSE(text.empty()) << "no script " << name;
        for (const auto& [mark, value] : fill)
            for (size_t at; (at = text.find(mark)) != std::string::npos;) text.replace(at, mark.size(), value);
        const fs::path file = dir_ / ("script" + std::to_string(++launches_) + ".txt");
        std::ofstream(file, std::ios::binary) << text;
        return file;
    }

    // The executable with these arguments plus the prefs file, the dump and a log; `env` goes
    // before it on the shell line.
    // The exit status is the caller's to judge.
    Launch Run(const std::vector<std::string>& args, const std::string& env = "SDL_AUDIODRIVER=dummy") {
        const fs::path log = dir_ / ("log" + std::to_string(++launches_) + ".txt");
        const fs::path out = dir_ / ("out" + std::to_string(launches_) + ".txt");
        std::string cmd = env + " '" + std::string(SKIMBALL_EXE) + "' --prefs '" + prefs().string() +
                          "' --dump-prefs --log '" + log.string() + "'";
        for (const auto& a : args) cmd += " '" + a + "'";
        cmd += " > '" + out.string() + "' 2> '" + (dir_ / "stderr.txt").string() + "'";
        Launch l;
        const int raw = std::system(cmd.c_str());
        l.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        l.out = ReadText(out);
        static const std::regex entry(R"(^(\S+) \((\w+)\) = (.*)$)");
        for (const auto& line : Lines(l.out))
            if (std::smatch m; std::regex_match(line, m, entry)) l.prefs[m[1]] = m[3];
        l.log = Lines(ReadText(log));
        l.command = cmd;
        return l;
    }

    // Headless, the simulated channel, a fixed seed and a script.
    Launch Play(const fs::path& script, const std::vector<std::string>& more = {}) {
        std::vector<std::string> args{"--headless", "--sdk", "sim", "--seed", "7", "--script", script.string()};
        args.insert(args.end(), more.begin(), more.end());
        Launch l = Run(args);
        EXPECT_EQ(l.status, 0) << l.command << "\n" << ReadText(dir_ / "stderr.txt");
        return l;
    }

private:
    fs::path dir_;
    int launches_ = 0;
};

}  // namespace e2e
