/*
 * Checks a preferences store that keeps its values as one JSON text under a single key of a string
 * storage. The Shelf stands for that storage and outlives the stores; Open builds a new store on
 * it, which plays a page reload. Some tests write through one store and read through another,
 * others plant a bad text under kKey and look at what was moved to kSetAsideKey. Setting full or
 * refused on the Shelf makes writes fail, to show that values stay in memory and unread text is
 * not lost.
 */
#include "engine/web/BrowserPrefsStore.h"

#include <gtest/gtest.h>

#include <climits>
#include <limits>
#include <map>
#include <set>

#include "engine/Log.h"

namespace {

using eng::web::BrowserPrefsStore;

// A storage shared between the store and the test, like the page's localStorage across reloads.
struct Shelf {
    std::map<std::string, std::string> texts;
    // Counts only writes that were accepted, so a test can tell one combined write from several.
    int writes = 0;
    // Refuses writes under every key while reads go on working; refused does the same for chosen
    // keys.
    bool full = false;
    std::set<std::string> refused;  // keys whose writes fail
};

// Holds the Shelf by reference, so the Shelf has to outlive each store opened on it. A refused
// write leaves the old text and the count as they were.
class FakeStorage : public eng::web::TextStorage {
public:
    explicit FakeStorage(Shelf& shelf) : shelf_(shelf) {}
    std::optional<std::string> Read(const std::string& key) override {
        auto it = shelf_.texts.find(key);
        if (it == shelf_.texts.end()) return std::nullopt;
        return it->second;
    }
    bool Write(const std::string& key, const std::string& text) override {
        if (shelf_.full || shelf_.refused.count(key)) return false;
        ++shelf_.writes;
        shelf_.texts[key] = text;
        return true;
    }

private:
    Shelf& shelf_;
};

// Loading happens on construction, so opening alone can set a text aside. A second store opened
// beside a living one sees what has been written to the Shelf, not what the first still holds in
// memory.
std::unique_ptr<BrowserPrefsStore> Open(Shelf& shelf) {
    return std::make_unique<BrowserPrefsStore>(std::make_unique<FakeStorage>(shelf));
}

TEST(BrowserPrefsStore, ValuesSurviveAReloadWithTheirTypes) {
    Shelf shelf;
    {
        auto store = Open(shelf);
        store->SetInt("Coin", 1234);
        store->SetInt("min", INT32_MIN);
        store->SetFloat("speed", 0.1f);
        store->SetString("name", "贴地飞球\n\"quoted\"");
        store->SetString("gone", "x");
        store->DeleteKey("gone");
    }
    auto store = Open(shelf);
    EXPECT_EQ(store->GetInt("Coin", 0), 1234);
    EXPECT_EQ(store->GetInt("min", 0), INT32_MIN);
    // Compared exactly: the decimal text has to bring back the very same float, though 0.1 has no
    // exact binary form.
    EXPECT_EQ(store->GetFloat("speed", 0), 0.1f);
    EXPECT_EQ(store->GetString("name", ""), "贴地飞球\n\"quoted\"");
    EXPECT_FALSE(store->HasKey("gone"));
    // A key read as another type yields the default, as in the other stores.
    EXPECT_EQ(store->GetInt("speed", 7), 7);
    EXPECT_EQ(store->GetString("Coin", "d"), "d");
    ASSERT_EQ(store->Dump().size(), 4u);
    EXPECT_EQ(store->Dump()[0].key, "Coin");
}

TEST(BrowserPrefsStore, UnreadableTextIsSetAsideAndTheStoreStartsFresh) {
    // Text that is not JSON and text that is valid JSON but no object, such as an array or a bare
    // number, are treated alike.
    for (const std::string bad : {"{\"Coin\": {\"int\": 5", "[1,2]", "\xff\xfe", "42", ""}) {
        Shelf shelf;
        shelf.texts[BrowserPrefsStore::kKey] = bad;
        eng::ScopedLogCapture log;
        auto store = Open(shelf);
        EXPECT_TRUE(store->Dump().empty()) << bad;
        EXPECT_EQ(shelf.texts[BrowserPrefsStore::kSetAsideKey], bad);
        EXPECT_TRUE(log->Contains("set them aside", eng::LogLevel::Error));
        EXPECT_EQ(store->SetAside(), BrowserPrefsStore::kSetAsideKey);  // the player is told too
        store->SetInt("Coin", 3);
        // The first change replaces the bad text under kKey, which is harmless by then because the
        // copy already exists.
        EXPECT_EQ(Open(shelf)->GetInt("Coin", 0), 3);
        EXPECT_EQ(Open(shelf)->SetAside(), "");
    }
}

// Read without a limit, a value nested 10,000 deep took the page's stack at every start.
TEST(BrowserPrefsStore, TextNestedDeeperThanMessagesMayIsSetAsideAsItIs) {
    for (const int depth : {33, 10'000}) {
        Shelf shelf;
        // The outer object is one level and the arrays add depth - 1, so 33 is the first depth
        // past the limit of 32. The entry before them would be readable alone, yet the whole text
        // is refused.
        const std::string deep = R"({"name":{"string":"x"},"Coin":)" +
                                 std::string(static_cast<size_t>(depth - 1), '[') +
                                 std::string(static_cast<size_t>(depth - 1), ']') + "}";
        shelf.texts[BrowserPrefsStore::kKey] = deep;
        eng::ScopedLogCapture log;
        auto store = Open(shelf);
        EXPECT_TRUE(store->Dump().empty()) << depth;
        EXPECT_EQ(shelf.texts[BrowserPrefsStore::kSetAsideKey], deep) << "byte for byte";
        EXPECT_TRUE(log->Contains("nested deeper than 32 levels", eng::LogLevel::Error)) << depth;
        store->SetInt("Coin", 3);
        EXPECT_EQ(Open(shelf)->GetInt("Coin", 0), 3);
    }
}

TEST(BrowserPrefsStore, EntriesItCannotReadAreSetAsideWholeAndTheRestKept) {
    Shelf shelf;
    // Numbers past their type are not wrapped: 2^63 and 2^64 - 1 once read as a small int. (Written
    // as the store writes JSON, so the copy set aside compares byte for byte.)
    const std::string odd =
        R"({"bare":7,"big":{"int":99999999999},"f":{"int":1.5},"huge":{"float":1e+300},)"
        R"("odd":{"double":1},"s":{"string":3},"top":{"int":18446744073709551615},"two":{"float":2,"int":1},)"
        R"("wrap":{"int":9223372036854775808}})";
    // Dropping odd's opening brace joins its entries to the two good ones in a single object. The
    // copy set aside must then equal odd itself, without Coin and level.
    shelf.texts[BrowserPrefsStore::kKey] = R"({"Coin":{"int":50},"level":{"float":2.5},)" + odd.substr(1);
    eng::ScopedLogCapture log;
    auto store = Open(shelf);
    EXPECT_EQ(store->GetInt("Coin", 0), 50);
    EXPECT_EQ(store->GetFloat("level", 0), 2.5f);
    EXPECT_EQ(store->Dump().size(), 2u);
    EXPECT_EQ(shelf.texts[BrowserPrefsStore::kSetAsideKey], odd) << "kept whole, as stored";
    size_t errors = 0;
    // The comparison adds 1 for an error line and 0 for others.
    for (const auto& line : log->Lines()) errors += line.level == eng::LogLevel::Error;
    EXPECT_EQ(errors, 1u) << "one line for all of them";
    EXPECT_TRUE(log->Contains("'wrap'"));
    store->SetInt("Coin", 60);
    EXPECT_EQ(shelf.texts[BrowserPrefsStore::kSetAsideKey], odd) << "a later write leaves them alone";
}

TEST(BrowserPrefsStore, ASetAsideTextNeverReplacesAnEarlierOne) {
    Shelf shelf;
    shelf.texts[BrowserPrefsStore::kSetAsideKey] = "first";
    // A NUL inside the stored text: the copy set aside holds all of it, past the NUL.
    const std::string withNul = std::string("{\"Coin\":{\"int\":5}") + '\0' + "tail}";
    shelf.texts[BrowserPrefsStore::kKey] = withNul;
    // The store is dropped at once; opening it is enough to move the text, and with the first key
    // taken the copy goes to the one ending in ".2".
    Open(shelf);
    EXPECT_EQ(shelf.texts[BrowserPrefsStore::kSetAsideKey], "first");
    EXPECT_EQ(shelf.texts[std::string(BrowserPrefsStore::kSetAsideKey) + ".2"], withNul);
}

// Once the keys are full, the copy under the second key is dropped, the later ones move down by
// one and the newest takes the last. Two texts too many shift twice, so key 2 ends with text 4 and
// key n with text n + 2, while key 1 keeps text 1.
TEST(BrowserPrefsStore, UnreadableTextsPastTheLastKeyKeepTheOldestAndTheNewest) {
    Shelf shelf;
    const auto text = [](int n) { return "not a store " + std::to_string(n); };
    // The first key has no number; the following ones end in ".2", ".3" and so on.
    const auto key = [](int n) {
        return n == 1 ? std::string(BrowserPrefsStore::kSetAsideKey)
                      : std::string(BrowserPrefsStore::kSetAsideKey) + "." + std::to_string(n);
    };
    eng::ScopedLogCapture log;
    for (int n = 1; n <= BrowserPrefsStore::kMaxSetAside + 2; ++n) {
        shelf.texts[BrowserPrefsStore::kKey] = text(n);
        Open(shelf)->SetInt("Coin", n);  // the game plays on after each
    }
    EXPECT_EQ(shelf.texts[key(1)], text(1)) << "the oldest stays";
    for (int n = 2; n <= BrowserPrefsStore::kMaxSetAside; ++n) EXPECT_EQ(shelf.texts[key(n)], text(n + 2)) << n;
    EXPECT_EQ(log->Count("dropping the copy under '" + key(2) + "'"), 2u) << "said each time";
    EXPECT_EQ(Open(shelf)->GetInt("Coin", 0), BrowserPrefsStore::kMaxSetAside + 2);
}

TEST(BrowserPrefsStore, AnUnreadableTextThatCannotBeSetAsideIsNotWrittenOver) {
    Shelf shelf;
    // Only the keys for copies refuse. kKey itself would accept a write, so the unread text
    // survives because the store holds back, not because the storage does.
    for (int n = 1; n <= BrowserPrefsStore::kMaxSetAside; ++n)
        shelf.refused.insert(n == 1 ? BrowserPrefsStore::kSetAsideKey
                                    : std::string(BrowserPrefsStore::kSetAsideKey) + "." + std::to_string(n));
    shelf.texts[BrowserPrefsStore::kKey] = "[1,2]";
    auto store = Open(shelf);
    store->SetInt("Coin", 5);
    EXPECT_EQ(shelf.texts[BrowserPrefsStore::kKey], "[1,2]");
    EXPECT_FALSE(store->Saving()) << "the player is told progress is not saved";
    EXPECT_EQ(store->GetInt("Coin", 0), 5);
    shelf.refused.clear();
    // The retry first makes the copy that failed before and then writes the values kept in memory,
    // so Coin 5 reaches the Shelf without costing the old text.
    store->RetrySaving();
    EXPECT_EQ(shelf.texts[BrowserPrefsStore::kSetAsideKey], "[1,2]");
    EXPECT_EQ(store->SetAside(), BrowserPrefsStore::kSetAsideKey);
    EXPECT_TRUE(store->Saving());
    EXPECT_EQ(Open(shelf)->GetInt("Coin", 0), 5);
}

TEST(BrowserPrefsStore, WhatCannotBeSetAsideStaysWhereItIs) {
    Shelf shelf;
    shelf.texts[BrowserPrefsStore::kKey] = R"({"Coin":{"int":50},"wrap":{"int":9223372036854775808}})";
    // The storage is full only while the store opens, so the copy of "wrap" fails but later writes
    // succeed.
    shelf.full = true;
    auto store = Open(shelf);
    shelf.full = false;
    store->SetInt("Coin", 70);
    // Here the rest of the text was readable, so saving goes on, and the entry that could not be
    // copied is written back beside the new Coin.
    EXPECT_NE(shelf.texts[BrowserPrefsStore::kKey].find(R"("wrap":{"int":9223372036854775808})"), std::string::npos);
    EXPECT_EQ(Open(shelf)->GetInt("Coin", 0), 70);
}

TEST(BrowserPrefsStore, ATransactionLandsInOneWriteOrNotAtAll) {
    Shelf shelf;
    auto store = Open(shelf);
    store->SetInt("Coin", 100);
    const int before = shelf.writes;
    {
        eng::PrefsTransaction outer(*store);
        store->SetInt("Coin", 40);
        {
            eng::PrefsTransaction inner(*store);
            store->SetInt("level", 2);
            inner.Commit();
        }
        EXPECT_EQ(shelf.writes, before);  // nothing lands before the outermost commit
        // A second store still reads 100 from the Shelf, while 40 exists only in the first one's
        // memory.
        EXPECT_EQ(Open(shelf)->GetInt("Coin", 0), 100);
        outer.Commit();
    }
    EXPECT_EQ(shelf.writes, before + 1);
    EXPECT_EQ(Open(shelf)->GetInt("Coin", 0), 40);
    EXPECT_EQ(Open(shelf)->GetInt("level", 0), 2);
    {
        // Leaving the scope without Commit rolls back, in memory too: Coin returns to 40 and
        // level, removed by DeleteAll, to 2.
        eng::PrefsTransaction dropped(*store);
        store->SetInt("Coin", 0);
        store->DeleteAll();
    }
    EXPECT_EQ(store->GetInt("Coin", 0), 40);
    EXPECT_EQ(Open(shelf)->GetInt("level", 0), 2);
    EXPECT_EQ(shelf.writes, before + 1);
    // An inner scope that gives up takes the whole group with it, even if the outer one commits.
    eng::ScopedLogCapture log;
    {
        eng::PrefsTransaction outer(*store);
        store->SetInt("Coin", 1);
        {
            eng::PrefsTransaction inner(*store);
            store->SetInt("level", 9);
        }
        // This commit cannot rescue the group after the inner scope ended without one: nothing is
        // written, both values go back and an error is logged.
        outer.Commit();
    }
    EXPECT_EQ(store->GetInt("Coin", 0), 40);
    EXPECT_EQ(store->GetInt("level", 0), 2);
    EXPECT_EQ(shelf.writes, before + 1);
    EXPECT_TRUE(log->Contains("given up", eng::LogLevel::Error));
}

TEST(BrowserPrefsStore, RefusedWritesAreKeptAndWrittenWithTheNextChange) {
    Shelf shelf;
    auto store = Open(shelf);
    shelf.full = true;
    eng::ScopedLogCapture log;
    store->SetInt("Coin", 10);
    store->SetInt("Coin", 11);
    EXPECT_EQ(store->GetInt("Coin", 0), 11);
    shelf.full = false;
    // Each write carries the whole set of values, so saving the name also brings the refused Coin
    // 11 to the Shelf.
    store->SetString("name", "a");
    EXPECT_EQ(Open(shelf)->GetInt("Coin", 0), 11);
    // Two writes failed in a row, but the refusal is logged once.
    EXPECT_EQ(log->Count("refused"), 1u);
}

TEST(BrowserPrefsStore, NonFiniteFloatsAndBrokenUtf8DoNotBreakTheStoredText) {
    Shelf shelf;
    auto store = Open(shelf);
    eng::ScopedLogCapture log;
    // JSON has no form for NaN or infinity, so these keys are not stored at all, not even in
    // memory.
    store->SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
    store->SetFloat("inf", std::numeric_limits<float>::infinity());
    // The byte 0xFF cannot occur in UTF-8. The key has to survive a reload; what its text becomes
    // is left open here.
    store->SetString("name", std::string("ab\xff", 3));
    store->SetInt("Coin", 9);
    EXPECT_FALSE(store->HasKey("nan"));
    EXPECT_FALSE(store->HasKey("inf"));
    auto again = Open(shelf);
    EXPECT_EQ(again->GetInt("Coin", 0), 9);
    EXPECT_TRUE(again->HasKey("name"));
}

}  // namespace
