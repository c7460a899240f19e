/*
 * Wraps a preferences store: reads go straight through, while writes are also recorded in an
 * append-only file. Outside a transaction a write is announced, made, read back and then confirmed
 * with a sync. Inside one, writes are announced and collected, and the outermost commit confirms
 * them together after comparing them with what the store holds. Nesting is tracked by a depth
 * count, and a rollback at any level dooms the whole group. If the file fails, journalling stops
 * but the store goes on receiving every call.
 */
#include "app/JournalPrefsStore.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <map>
#include <vector>

#include "engine/Log.h"
#include "engine/PrefsValue.h"

namespace app {

namespace {

// Keeps a record on one line with its tabs free to separate fields. The backslash is escaped too,
// so a backslash followed by the letter t in the text does not come back as a tab.
std::string Escape(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        if (c == '\\')
            out += "\\\\";
        else if (c == '\t')
            out += "\\t";
        else if (c == '\n')
            out += "\\n";
        else
            out += c;
    }
    return out;
}

class JournalPrefsStore final : public eng::PrefsStore {
public:
    JournalPrefsStore(std::unique_ptr<PrefsStore> inner, int fd, std::string file)
        : inner_(std::move(inner)), fd_(fd), file_(std::move(file)) {
        // Calls the two-argument Marker, as no group number belongs to a launch.
        Append(Marker("launch", ""), false);
    }
    ~JournalPrefsStore() override { ::close(fd_); }

    int GetInt(std::string_view key, int defaultValue) const override { return inner_->GetInt(key, defaultValue); }
    float GetFloat(std::string_view key, float defaultValue) const override {
        return inner_->GetFloat(key, defaultValue);
    }
    std::string GetString(std::string_view key, std::string_view defaultValue) const override {
        return inner_->GetString(key, defaultValue);
    }
    bool HasKey(std::string_view key) const override { return inner_->HasKey(key); }
    // Dump comes from the wrapped store, and GroupLanded compares its entries with the ones Record
    // built.
    std::vector<Entry> Dump() const override { return inner_->Dump(); }
    bool Saving() const override { return inner_->Saving(); }
    void RetrySaving() override { inner_->RetrySaving(); }

    // Only the outermost scope is journalled: that is where the store commits.
    void BeginTransaction() override {
        if (depth_++ == 0) {
            ++group_;
            groupWrites_.clear();
            Append(Marker("begin"), false);
        }
        inner_->BeginTransaction();
    }
    void CommitTransaction() override {
        // A commit without a begin, or of an inner scope, is passed on without a journal line.
        // Otherwise depth_ has just reached 0 and this is the outermost commit.
        if (depth_ == 0 || --depth_ > 0) return inner_->CommitTransaction();
        if (doomed_) {
            inner_->CommitTransaction();  // rolls the whole group back
            return EndGroup("rollback");
        }
        // Must be written before the store commits: after a kill in between, the journal shows
        // that the group may have landed.
        Append(Marker("commit"), false, true);
        inner_->CommitTransaction();
        // If the group did not land, no confirming line follows and the announced commit stays
        // unconfirmed.
        if (GroupLanded()) Append(Marker("commit"), true);
        groupWrites_.clear();
    }
    void RollbackTransaction() override {
        if (depth_ == 0) return inner_->RollbackTransaction();
        // Remembered until the outermost scope ends: after an inner rollback, an outer commit is
        // journalled as a rollback and not as a commit.
        doomed_ = true;
        if (--depth_ > 0) return inner_->RollbackTransaction();
        inner_->RollbackTransaction();
        EndGroup("rollback");
    }

    void SetInt(std::string_view key, int value) override {
        Record(
            key, value, [&] { inner_->SetInt(key, value); },
            [&] { return inner_->HasKey(key) && inner_->GetInt(key, value ^ 1) == value; });
    }
    void SetFloat(std::string_view key, float value) override {
        Record(
            key, value, [&] { inner_->SetFloat(key, value); },
            [&] {
                // Compared bit by bit, since == would take -0 for 0 and would never find a NaN
                // equal to itself.
                const float stored = inner_->GetFloat(key, 0.0f);
                return inner_->HasKey(key) && std::memcmp(&stored, &value, sizeof value) == 0;
            });
    }
    void SetString(std::string_view key, std::string_view value) override {
        Record(
            key, std::string(value), [&] { inner_->SetString(key, value); },
            [&] { return inner_->HasKey(key) && inner_->GetString(key, "") == value; });
    }
    // The game never deletes keys; a delete is journalled anyway so the checker would see it.
    void DeleteKey(std::string_view key) override {
        const std::string line = Escape(key) + "\tdeleted\t\n";
        // Announced before the delete, as Record does for a write, so a kill between the two
        // leaves a trace of it.
        Append(line, false, true);
        inner_->DeleteKey(key);
        if (depth_ > 0)
            groupWrites_.push_back({std::string(key), "deleted", ""});
        else if (!inner_->HasKey(key) && inner_->Saving())
            Append(line, true);
    }
    void DeleteAll() override {
        // Dump returns its own list, so deleting keys while walking it is fine. Going through
        // DeleteKey gives each key its journal line before the store is emptied.
        for (const auto& e : inner_->Dump()) DeleteKey(e.key);
        inner_->DeleteAll();
    }

private:
    // The store's setters do not report failure: a write counts as landed when it reads back.
    // Kept in memory, a write reads back without having landed: it counts only while saving.
    // Inside a group nothing lands before the commit, which confirms the group as a whole.
    template <class Write, class Landed>
    void Record(std::string_view key, const eng::PrefsValue& value, Write write, Landed landed) {
        auto e = eng::MakePrefsEntry(std::string(key), value);
        const std::string line = Escape(e.key) + "\t" + e.type + "\t" + Escape(e.value) + "\n";
        // The order matters: announce, write, then confirm. A kill after the write but before the
        // confirming line leaves the announcement as the only sign that the value may have
        // changed.
        Append(line, false, true);
        write();
        if (depth_ > 0)
            groupWrites_.push_back(std::move(e));
        else if (landed() && inner_->Saving())
            Append(line, true);
    }

    std::string Marker(const char* what) const { return Marker(what, std::to_string(group_)); }
    static std::string Marker(const char* what, const std::string& value) {
        // The empty first field, where other records have their key, sets a marker apart. In group
        // 3 a begin reads tab, "begin", tab, "3".
        return std::string("\t") + what + "\t" + value + "\n";
    }

    void EndGroup(const char* how) {
        Append(Marker(how), false);
        // Both must be reset here: a doomed_ left set would make the next group's commit count as
        // a rollback.
        groupWrites_.clear();
        doomed_ = false;
    }

    // The store does not report a failed commit: the group landed when it is saving and holds
    // the last value the group wrote to each key.
    bool GroupLanded() const {
        if (!inner_->Saving()) return false;
        std::map<std::string, Entry> held;
        for (auto& e : inner_->Dump()) held[e.key] = e;
        std::map<std::string, const Entry*> last;
        // Later writes replace earlier ones, so a group that set a key to 1 and then to 2 needs
        // only the 2 to be held. The pointers stay good because groupWrites_ does not change
        // during this call.
        for (const auto& w : groupWrites_) last[w.key] = &w;
        for (const auto& [key, w] : last) {
            const auto h = held.find(key);
            // A deleted key must be gone; any other must be present with the same type and the
            // same value text.
            if (w->type == "deleted" ? h != held.end()
                                     : h == held.end() || h->second.type != w->type || h->second.value != w->value)
                return false;
        }
        return true;
    }

    void Append(const std::string& line, bool sync, bool pending = false) {
        if (broken_) return;
        // Built by appending: GCC 12 sees a false overlap in "?" + line at -O3.
        std::string text;
        if (pending) text += '?';
        text += line;
        size_t done = 0;
        // write may take only part of the text, so the loop goes on from the first byte not yet
        // written. An interrupted call is repeated; any other error, or no progress at all, stops
        // the journal.
        while (done < text.size()) {
            const ssize_t n = ::write(fd_, text.data() + done, text.size() - done);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) return Fail("write");
            done += static_cast<size_t>(n);
        }
        if (sync && ::fsync(fd_) != 0) Fail("fsync");
    }

    void Fail(const char* what) {
        eng::Log::Error(std::string("journal: ") + what + " " + file_ + ": " + std::strerror(errno) +
                        "; journalling stops");
        // From here on Append returns at once, so the failure is logged once and the store's own
        // writes go on.
        broken_ = true;
    }

    std::unique_ptr<PrefsStore> inner_;
    int fd_;
    std::string file_;
    bool broken_ = false;
    int depth_ = 0;
    int group_ = 0;  // numbers this launch's groups
    bool doomed_ = false;
    std::vector<Entry> groupWrites_;  // type "deleted" for a delete
};

}  // namespace

std::unique_ptr<eng::PrefsStore> MakeJournalPrefsStore(std::unique_ptr<eng::PrefsStore> inner,
                                                       const std::string& file) {
    // O_APPEND keeps the records of earlier launches and adds the new ones after them. The store
    // made below owns the descriptor and closes it.
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0) {
        eng::Log::Error("journal: cannot open " + file + ": " + std::strerror(errno) + "; playing without it");
        return inner;
    }
    return std::make_unique<JournalPrefsStore>(std::move(inner), fd, file);
}

std::string UnescapeJournalField(const std::string& field) {
    std::string out;
    out.reserve(field.size());
    for (size_t i = 0; i < field.size(); ++i) {
        // A backslash that ends the field has nothing to escape and is kept as it is.
        if (field[i] != '\\' || i + 1 == field.size()) {
            out += field[i];
            continue;
        }
        const char next = field[++i];
        // Any other escaped character stands for itself, which also turns a doubled backslash back
        // into one.
        out += next == 't' ? '\t' : next == 'n' ? '\n' : next;
    }
    return out;
}

}  // namespace app
