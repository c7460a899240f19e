// A kill at any write of a purchase or a collect leaves the store as before it or as after it,
// never half of it: no price without its level or skin, no skin without its price, no gold paid twice.
#include "game/OfflineEarningTimer.h"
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

TEST_F(KillTest, AModulePurchaseLandsWhole) {
    for (int writes = 0; writes <= 3; ++writes) {
        SetUp();
        KillableStore& store = *Install();
        eng::PlayerPrefs::SetInt("Coin", 1000);
        Load();
        const int price = economy::Price(game()->awardVal->affixedGolds, 1);
        const auto after = KillDuring(store, writes, [] { game()->BuySpeeding(); });
        const int coin = after->GetInt("Coin", 0), level = after->GetInt("speed_up_level", 1);
        const bool before = coin == 1000 && level == 1, bought = coin == 1000 - price && level == 2;
        EXPECT_TRUE(before || bought) << "kill after " << writes << " writes: gold " << coin << ", level " << level;
    }
}

TEST_F(KillTest, ASkinPurchaseLandsWhole) {
    for (int writes = 0; writes <= 3; ++writes) {
        SetUp();
        KillableStore& store = *Install();
        eng::PlayerPrefs::SetInt("Coin", 1000);
        Load();
        SkinItem& skin = *ShopManager::Instance->itemList[1];
        const int price = skin.skinSerial.price;
        const auto after = KillDuring(store, writes, [&] { skin.buy(); });
        const int coin = after->GetInt("Coin", 0), owned = after->GetInt("skin1", -1);
        const bool before = coin == 1000 && owned == -1, bought = coin == 1000 - price && owned == 1;
        EXPECT_TRUE(before || bought) << "kill after " << writes << " writes: gold " << coin << ", skin1 " << owned;
    }
}

TEST_F(KillTest, ACollectPaysTheRunAndSwitchesTheTerrainTogether) {
    for (int writes = 0; writes <= 2; ++writes) {
        SetUp();
        KillableStore& store = *Install();
        eng::PlayerPrefs::SetInt("Coin", 50);
        Load();
        game()->CurrentCollectedCoin = 700;
        game()->gameState = GameState::none;
        const auto after = KillDuring(store, writes, [] { game()->CollectCoinAfterWin(); });
        const int coin = after->GetInt("Coin", 0), terrain = after->GetInt("switch_terrain", -1);
        const bool before = coin == 50 && terrain == -1, paid = coin == 750 && terrain == 1;
        EXPECT_TRUE(before || paid) << "kill after " << writes << " writes: gold " << coin << ", terrain " << terrain;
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
