#include "game/RunLedger.h"

#include <algorithm>
#include <deque>
#include <utility>

#include "engine/Log.h"
#include "engine/PrefsStore.h"
#include "game/Economy.h"

namespace runledger {

namespace {

// What this process knows of its runs: the one whose gold the store still owes, and the last few
// paid with what each got (a late reward can only be for one of those).
struct Book {
    static constexpr size_t kKept = 8;
    int next = 0;
    int owed = 0;
    std::deque<std::pair<int, int>> settled;  // run, paid; newest last
};

Book& B() {
    static Book b;
    return b;
}

void ClearDebt() {
    eng::PlayerPrefs::SetInt(economy::kRunGoldUnpaid, 0);
    eng::PlayerPrefs::DeleteKey(economy::kRunUnpaidLost);
}

void Settle(int paid) {
    Book& b = B();
    if (b.owed != 0) b.settled.emplace_back(b.owed, paid);
    if (b.settled.size() > Book::kKept) b.settled.pop_front();
    b.owed = 0;
}

void PayAndClear(int amount) {
    eng::PrefsTransaction tx;
    economy::Pay(amount);
    ClearDebt();
    tx.Commit();
}

}  // namespace

int Owe(int gold, bool win) {
    eng::PrefsTransaction tx;
    if (win) economy::Increment(PrefsKey::LEVEL_NUM, 0);
    eng::PlayerPrefs::SetInt(economy::kRunGoldUnpaid, gold);
    if (win)
        eng::PlayerPrefs::DeleteKey(economy::kRunUnpaidLost);
    else
        eng::PlayerPrefs::SetInt(economy::kRunUnpaidLost, 1);
    tx.Commit();
    B().owed = ++B().next;
    return B().owed;
}

void Pay(int amount, bool win) {
    // The gold, the switch and the end of the debt land together: a kill cannot pay twice or
    // drop the switch.
    eng::PrefsTransaction tx;
    economy::Pay(amount);
    eng::PlayerPrefs::SetInt(PrefsKey::SWITCH_TERRAIN, win ? 1 : 0);
    ClearDebt();
    tx.Commit();
    Settle(amount);
}

void PayOwed() {
    const int unpaid = eng::PlayerPrefs::GetInt(economy::kRunGoldUnpaid, 0);
    const bool win = eng::PlayerPrefs::GetInt(economy::kRunUnpaidLost, 0) != 1;
    if (unpaid == 0) return;
    if (unpaid < 0)
        eng::Log::Error("stored unpaid run gold " + std::to_string(unpaid) + " is negative; dropped");
    else
        eng::Log::Debug(std::string("the last ") + (win ? "won" : "lost") + " run was never collected; its " +
                        std::to_string(unpaid) + " gold is paid now");
    Pay(std::max(unpaid, 0), win);
}

void PayLate(int run, int amount, const std::string& code) {
    Book& b = B();
    const int earned = code == "1" ? amount : 0;
    const auto paid = std::find_if(b.settled.begin(), b.settled.end(), [run](const auto& s) { return s.first == run; });
    if (run != 0 && paid != b.settled.end()) {
        // The next start paid what the store owed; the video adds the rest.
        const int more = std::max(earned - paid->second, 0);
        eng::PrefsTransaction tx;
        economy::Pay(more);
        tx.Commit();
        paid->second += more;
        eng::Log::Debug("reward video ended after its run was paid at the next start; " + std::to_string(more) +
                        " more, no reload");
        return;
    }
    if (run != 0 && run != b.owed) {
        eng::Log::Debug("reward video ended for a run paid long ago; nothing more");
        return;
    }
    // As on the panel: the video's answer decides, and the debt ends with it.
    PayAndClear(earned);
    Settle(earned);
    eng::Log::Debug("reward video ended after its run's scene was gone; paid, no reload");
}

void ResetForTests() { B() = Book{}; }

}  // namespace runledger
