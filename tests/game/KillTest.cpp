// A kill at any write of a purchase or a collect leaves the store as before it or as after it,
// never half of it: no price without its level or skin, no skin without its price, no gold paid twice,
// no sign-in gold without the day's claimed mark.
#include <functional>

#include "game/DailySignIn.h"
#include "game/OfflineEarningTimer.h"
#include "game/SaveTransfer.h"
#include "shop/SkinItem.h"
#include "tests/game/GameSceneFixture.h"
#include "tests/game/KillableStore.h"

namespace {

class KillTest : public GameSceneTest {
protected:
    KillableStore* Install() {
        auto store = std::make_unique<KillableStore>();
        KillableStore* raw = store.get();
        eng::PlayerPrefs::Install(std::move(store));
        eng::PlayerPrefs::SetInt("fly_gaming", 1);
        return raw;
    }
    // Runs `step` with a kill after `writes` writes; the durable store then, or null when it ran through.
    template <class Step>
    std::unique_ptr<eng::PrefsStore> KillDuring(KillableStore& store, int writes, Step step) {
        store.KillAfter(writes);
        try {
            step();
        } catch (const KillableStore::Killed&) {
            return store.Durable();
        }
        store.KillAfter(-1);
        return store.Durable();
    }
};

TEST_F(KillTest, APurchaseOrACollectLandsWhole) {
    struct Case {
        const char* name;
        std::function<void()> step;
        // (gold, the key the step writes besides the gold) before and after the step
        const char* key;
        int keyBefore, keyAfter;
        std::function<int()> goldAfter;
    };
    const Case cases[] = {
        {"module", [] { game()->BuySpeeding(); }, "speed_up_level", 1, 2,
         [] { return 1000 - economy::Price(game()->awardVal->affixedGolds, 1); }},
        {"skin", [] { ShopManager::Instance->itemList[1]->buy(); }, "skin1", -1, 1,
         [] { return 1000 - ShopManager::Instance->skinList[1].price; }},
        {"collect",
         [] {
             game()->CurrentCollectedCoin = 700;
             game()->flow.SetForTests(GameState::none);
             game()->CollectCoinAfterWin();
         },
         "switch_terrain", -1, 1, [] { return 1700; }},
        {"sign-in",
         [] {
             DailySignIn::SetEnabled(true);
             World().Tick();
             World().FindObjectOfType<DailySignIn>()->Claim();
         },
         DailySignIn::kDayKey, -1, 1, [] { return 1000 + DailySignIn::Reward(1); }},
    };
    for (const Case& c : cases)
        for (int writes = 0; writes <= 3; ++writes) {
            SetUp();
            KillableStore& store = *Install();
            eng::PlayerPrefs::SetInt("Coin", 1000);
            Load();
            const int goldAfter = c.goldAfter();
            const auto after = KillDuring(store, writes, c.step);
            const int coin = after->GetInt("Coin", 0), value = after->GetInt(c.key, c.keyBefore);
            const bool before = coin == 1000 && value == c.keyBefore, done = coin == goldAfter && value == c.keyAfter;
            EXPECT_TRUE(before || done) << c.name << ", kill after " << writes << " writes: gold " << coin << ", "
                                        << c.key << " " << value;
        }
}

TEST_F(KillTest, AnImportOrItsUndoLandsWholeWhateverTheKill) {
    SaveProgress code;
    code.coin = 52'000;
    code.levels = {7, 5, 3};
    code.raceLevel = 40;
    code.skins = 0b110;
    code.worn = 2;
    code.signInDay = 4;
    code.signInDate = 20'800;
    code.switches = {0, 1, 0};
    code.leftAt = 1'800'000'000;
    code.offlineGold = 300;
    for (const bool undo : {false, true})
        for (int writes = 0;; ++writes) {
            SetUp();
            KillableStore& store = *Install();
            eng::PlayerPrefs::SetInt("Coin", 1000);
            eng::PlayerPrefs::SetInt("skin0", 1);
            eng::PlayerPrefs::SetInt("speed_up_level", 2);
            const SaveProgress old = SaveTransfer::Read();
            if (undo) SaveTransfer::Import(code);
            bool ranThrough = false;
            auto after = KillDuring(store, writes, [&] {
                undo ? SaveTransfer::Undo() : (SaveTransfer::Import(code), true);
                ranThrough = true;
            });
            eng::PlayerPrefs::Install(std::move(after));
            const SaveProgress now = SaveTransfer::Read();
            const SaveProgress& from = undo ? code : old;
            const SaveProgress& to = undo ? old : code;
            EXPECT_TRUE(now == from || now == to)
                << (undo ? "undo" : "import") << ", kill after " << writes << " writes: " << SaveTransfer::Summary(now);
            // The progress kept for the undo lands with the import, never without it.
            if (!undo && now == code) {
                ASSERT_TRUE(SaveTransfer::KeptAside());
                EXPECT_EQ(*SaveTransfer::KeptAside(), old);
            }
            if (ranThrough) break;
            ASSERT_LT(writes, 200);
        }
}

TEST_F(KillTest, OfflineGoldIsPaidAtMostOnceWhateverTheKill) {
    for (int writes = 0; writes <= 2; ++writes) {
        SetUp();
        KillableStore& store = *Install();
        eng::PlayerPrefs::SetInt("offline_gold", 500);
        Load();
        auto* bar = World().FindObjectOfType<OfflineEarningTimer>();
        ASSERT_NE(bar, nullptr);
        auto after = KillDuring(store, writes, [&] { bar->CollectHandle(); });

        // The game starts again on what survived and the player collects whatever the bar offers.
        ResetWorld();
        eng::PlayerPrefs::Install(std::move(after));
        eng::PlayerPrefs::SetInt("fly_gaming", 1);
        Load();
        if (auto* again = World().FindObjectOfType<OfflineEarningTimer>()) again->CollectHandle();
        EXPECT_EQ(Coin(), 500) << "kill after " << writes << " writes";
    }
}

}  // namespace
