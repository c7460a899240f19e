// prefs_journal_check DB JOURNAL: after the game was killed, opens its store as the next launch
// would and holds it against the journal of writes the game saw land (--journal). Every key must
// hold its last journalled value, or the value of a write that was under way at a kill and never
// confirmed (it may have landed). Prints one summary line; exit 0 when nothing was lost and the store opened
// cleanly, 1 otherwise, 2 on bad arguments.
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
    Value value;
};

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
    if (argc != 3) {
        std::fprintf(stderr, "usage: prefs_journal_check DB JOURNAL\n");
        return 2;
    }
    const fs::path db = argv[1];
    std::ifstream in(argv[2], std::ios::binary);
    std::stringstream buffer;
    buffer << in.rdbuf();
    const std::string journal = buffer.str();

    // A line cut short by the kill has no line feed; it never counted.
    std::map<std::string, Value> expected;
    std::optional<Line> underWay;
    // Writes begun and never confirmed: each was under way at some earlier kill, so the store may
    // hold any of them until the key is written again.
    std::map<std::string, std::vector<Value>> unconfirmed;
    size_t lines = 0, start = 0, bad = 0;
    for (size_t end; (end = journal.find('\n', start)) != std::string::npos; start = end + 1) {
        const auto line = Parse(journal.substr(start, end - start));
        if (!line) {
            ++bad;
            continue;
        }
        ++lines;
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
    if (!store) {
        std::printf("prefs-check: %s does not open\n", db.c_str());
        return 1;
    }
    if (CorruptCopyBeside(db)) {
        std::printf("prefs-check: a copy of %s was set aside as corrupt\n", db.c_str());
        ++problems;
    }

    std::map<std::string, Value> held;
    for (const auto& e : store->Dump()) held[e.key] = {e.type, e.value};
    std::map<std::string, bool> keys;
    for (const auto& [k, v] : expected) keys[k] = true;
    for (const auto& [k, v] : held) keys[k] = true;

    int lost = 0, phantom = 0;
    bool inFlightLanded = false;
    for (const auto& [key, unused] : keys) {
        std::optional<Value> want, have;
        if (auto e = expected.find(key); e != expected.end() && e->second.type != "deleted") want = e->second;
        if (auto h = held.find(key); h != held.end()) have = h->second;
        if (want == have) continue;
        bool landed = false;
        if (auto u = unconfirmed.find(key); u != unconfirmed.end())
            for (const Value& v : u->second) {
                const std::optional<Value> next = v.type == "deleted" ? std::nullopt : std::optional<Value>(v);
                landed = landed || have == next;
            }
        if (landed) {
            if (underWay && underWay->key == key) inFlightLanded = true;
            continue;
        }
        (want ? lost : phantom) += 1;
        std::printf("%s: journal %s, store %s\n", key.c_str(), Show(want).c_str(), Show(have).c_str());
    }
    std::printf("prefs-check: %zu journal lines, %zu keys, %d lost, %d unjournalled, write under way at the kill: %s%s\n",
                lines, keys.size(), lost, phantom,
                underWay ? (underWay->key + (inFlightLanded ? " (landed)" : " (not landed)")).c_str() : "none",
                bad ? ", unreadable journal lines" : "");
    return problems || lost || phantom || bad ? 1 : 0;
}
