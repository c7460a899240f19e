// prefs_journal_check DB JOURNAL [--tolerate KEY]...: after the game was killed, opens its store as the next launch
// would and holds it against the journal of writes the game saw land (--journal). Every key must
// hold its last journalled value, or the value of a write that was under way at a kill and never
// confirmed (it may have landed). A group (one transaction) must be in the store whole or not at
// all: a group whose commit was under way at a kill may have landed, but never only in part; one
// left open by a kill ends at the next launch's line and none of it may have landed. Once
// the game writes groups, a level, a skin, level_num or a sign-in mark written outside one counts as a fault too:
// it moves with the gold paid or won, and a kill between the two would split them (--tolerate KEY:
// such writes of KEY are counted apart and do not fail the check). Prints one
// summary line; exit 0 when nothing was lost and the store opened cleanly, 1 otherwise, 2 on bad
// arguments.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/JournalPrefsStore.h"
#include "engine/Log.h"
#include "engine/SqlitePrefsStore.h"

namespace {

namespace fs = std::filesystem;

struct Value {
    std::string type, value;  // type "deleted": the key is gone
    bool operator==(const Value&) const = default;
};

struct Line {
    bool pending = false;
    std::string key;
    Value value;  // for a marker: type "launch", or "begin", "commit" or "rollback" with the group's number
    bool Marker() const {
        return key.empty() &&
               (value.type == "launch" || value.type == "begin" || value.type == "commit" || value.type == "rollback");
    }
};

using Held = std::optional<Value>;  // empty: absent

// A group whose commit was under way at a kill: it may have landed, but only whole.
struct Uncertain {
    std::string name;
    std::map<std::string, Value> wrote;               // the last value it wrote to each key
    std::map<std::string, std::vector<Held>> before;  // what each key could hold before it
};

bool PairKey(const std::string& key) {
    if (key == "speed_up_level" || key == "gold_level" || key == "earning_level" || key == "level_num" ||
        key == "signin_date" || key == "signin_day")
        return true;
    return key.size() > 4 && key.rfind("skin", 0) == 0 && key.find_first_not_of("0123456789", 4) == std::string::npos;
}

Held AsHeld(const Value& v) { return v.type == "deleted" ? Held() : Held(v); }

std::optional<Line> Parse(const std::string& text) {
    Line line;
    std::string body = text;
    if (!body.empty() && body[0] == '?') {
        line.pending = true;
        body.erase(0, 1);
    }
    const auto a = body.find('\t'), b = a == std::string::npos ? a : body.find('\t', a + 1);
    if (b == std::string::npos) return std::nullopt;
    line.key = app::UnescapeJournalField(body.substr(0, a));
    line.value = {body.substr(a + 1, b - a - 1), app::UnescapeJournalField(body.substr(b + 1))};
    return line;
}

std::string Show(const std::optional<Value>& v) {
    if (!v || v->type == "deleted") return "(absent)";
    return v->value + " (" + v->type + ")";
}

bool CorruptCopyBeside(const fs::path& db) {
    std::error_code ec;
    const std::string prefix = db.filename().string() + ".corrupt-";
    for (const auto& e : fs::directory_iterator(db.parent_path().empty() ? "." : db.parent_path(), ec))
        if (e.path().filename().string().rfind(prefix, 0) == 0) return true;
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> tolerated;
    for (int i = 3; i + 1 < argc && std::string(argv[i]) == "--tolerate"; i += 2) tolerated.push_back(argv[i + 1]);
    if (argc < 3 || argc != 3 + 2 * static_cast<int>(tolerated.size())) {
        std::fprintf(stderr, "usage: prefs_journal_check DB JOURNAL [--tolerate KEY]...\n");
        return 2;
    }
    const fs::path db = argv[1];
    std::ifstream in(argv[2], std::ios::binary);
    std::stringstream buffer;
    buffer << in.rdbuf();
    const std::string journal = buffer.str();

    // A line cut short by the kill has no line feed; it never counted.
    std::map<std::string, Value> expected;
    // Writes begun and never confirmed: each was under way at some earlier kill, so the store may
    // hold any of them until the key is written again.
    std::map<std::string, std::vector<Value>> unconfirmed;
    std::optional<Line> underWay;            // the last single write, while unconfirmed
    std::optional<std::string> groupAtKill;  // the last group, while its commit is unconfirmed
    std::optional<std::vector<Line>> open;   // the writes of the group begun last
    std::string openName;
    std::vector<Uncertain> uncertain;
    size_t lines = 0, start = 0, bad = 0, groups = 0, outside = 0, outsideTolerated = 0;
    const auto touch = [&](const std::string& key) {
        for (auto& u : uncertain) {
            u.wrote.erase(key);
            u.before.erase(key);
        }
    };
    const auto could = [&](const std::string& key) {
        std::vector<Held> out;
        const auto e = expected.find(key);
        out.push_back(e == expected.end() ? Held() : AsHeld(e->second));
        if (const auto u = unconfirmed.find(key); u != unconfirmed.end())
            for (const Value& v : u->second) out.push_back(AsHeld(v));
        return out;
    };
    for (size_t end; (end = journal.find('\n', start)) != std::string::npos; start = end + 1) {
        const auto line = Parse(journal.substr(start, end - start));
        if (!line) {
            ++bad;
            continue;
        }
        ++lines;
        if (line->Marker()) {
            const std::string& what = line->value.type;
            if (what == "launch") {
                // An earlier launch ended here: a group it left open was cut off by a kill before
                // its commit, and what it had under way is not what the last kill interrupted.
                open.reset();
                groupAtKill.reset();
                underWay.reset();
            } else if (what == "begin") {
                ++groups;
                open.emplace();  // a group left open by a kill never committed: none of it landed
                openName = line->value.value;
                groupAtKill.reset();
                underWay.reset();
            } else if (what == "commit" && line->pending && open) {
                Uncertain u{openName, {}, {}};
                for (const Line& w : *open) u.wrote[w.key] = w.value;
                for (const auto& [key, v] : u.wrote) {
                    u.before[key] = could(key);
                    touch(key);
                }
                for (const auto& [key, v] : u.wrote) unconfirmed[key].push_back(v);
                uncertain.push_back(std::move(u));
                groupAtKill = openName;
                open.reset();
            } else if (what == "commit" && !line->pending && !uncertain.empty() &&
                       uncertain.back().name == line->value.value) {
                for (const auto& [key, v] : uncertain.back().wrote) {
                    expected[key] = v;
                    unconfirmed.erase(key);
                }
                uncertain.pop_back();
                groupAtKill.reset();
            } else if (what == "rollback") {
                open.reset();
            }
            continue;
        }
        touch(line->key);
        if (open && line->pending) {
            open->push_back(*line);
            continue;
        }
        if (PairKey(line->key) && line->pending)
            ++(std::find(tolerated.begin(), tolerated.end(), line->key) == tolerated.end() ? outside
                                                                                           : outsideTolerated);
        groupAtKill.reset();
        if (line->pending) {
            underWay = line;
            unconfirmed[line->key].push_back(line->value);
        } else {
            expected[line->key] = line->value;
            unconfirmed.erase(line->key);
            underWay.reset();
        }
    }

    auto capture = std::make_shared<eng::CaptureSink>();
    eng::Log::AddSink(capture);
    eng::Log::SetStderr(false);
    const auto store = eng::SqlitePrefsStore::Open(db);
    eng::Log::RemoveSink(capture);
    int problems = 0;
    for (const auto& l : capture->Lines())
        if (l.level == eng::LogLevel::Error) {
            std::printf("open: %s\n", l.text.c_str());
            ++problems;
        }
    if (!store->Saving()) {
        std::printf("prefs-check: %s does not open for writing\n", db.c_str());
        return 1;
    }
    if (CorruptCopyBeside(db)) {
        std::printf("prefs-check: a copy of %s was set aside as corrupt\n", db.c_str());
        ++problems;
    }

    std::map<std::string, Value> held;
    for (const auto& e : store->Dump()) held[e.key] = {e.type, e.value};
    const auto have = [&](const std::string& key) {
        const auto h = held.find(key);
        return h == held.end() ? Held() : Held(h->second);
    };
    std::map<std::string, bool> keys;
    for (const auto& [k, v] : expected) keys[k] = true;
    for (const auto& [k, v] : held) keys[k] = true;

    int lost = 0, phantom = 0;
    bool inFlightLanded = false;
    for (const auto& [key, unused] : keys) {
        Held want;
        if (auto e = expected.find(key); e != expected.end()) want = AsHeld(e->second);
        const Held now = have(key);
        if (want == now) continue;
        bool landed = false;
        if (auto u = unconfirmed.find(key); u != unconfirmed.end())
            for (const Value& v : u->second) landed = landed || now == AsHeld(v);
        if (landed) {
            if (underWay && underWay->key == key) inFlightLanded = true;
            continue;
        }
        (want ? lost : phantom) += 1;
        std::printf("%s: journal %s, store %s\n", key.c_str(), Show(want).c_str(), Show(now).c_str());
    }

    int split = 0;
    bool groupLanded = false;
    for (const Uncertain& u : uncertain) {
        bool all = true, none = true;
        for (const auto& [key, v] : u.wrote) {
            const Held now = have(key);
            const auto& before = u.before.at(key);
            all = all && now == AsHeld(v);
            none = none && std::find(before.begin(), before.end(), now) != before.end();
        }
        if (groupAtKill && u.name == *groupAtKill && &u == &uncertain.back()) groupLanded = all && !none;
        if (all || none) continue;
        ++split;
        std::printf("group %s landed in part:", u.name.c_str());
        for (const auto& [key, v] : u.wrote)
            std::printf(" %s wrote %s, store %s;", key.c_str(), Show(AsHeld(v)).c_str(), Show(have(key)).c_str());
        std::printf("\n");
    }
    const int ungrouped = groups ? static_cast<int>(outside) : 0;
    if (ungrouped) std::printf("prefs-check: %zu writes of levels, skins or level_num outside a group\n", outside);

    std::string atKill = "none";
    if (groupAtKill)
        atKill = "group " + *groupAtKill + (groupLanded ? " (landed)" : " (not landed)");
    else if (underWay)
        atKill = underWay->key + (inFlightLanded ? " (landed)" : " (not landed)");
    std::printf(
        "prefs-check: %zu journal lines, %zu keys, %d lost, %d unjournalled, %zu groups, %d split, "
        "%d pair writes outside a group (%zu tolerated), write under way at the kill: %s%s\n",
        lines, keys.size(), lost, phantom, groups, split, ungrouped, groups ? outsideTolerated : 0, atKill.c_str(),
        bad ? ", unreadable journal lines" : "");
    return problems || lost || phantom || bad || split || ungrouped ? 1 : 0;
}
