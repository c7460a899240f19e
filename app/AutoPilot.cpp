#include "app/AutoPilot.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdio>
#include <fstream>

#include "engine/Application.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/PrefsStore.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Widgets.h"
#include "game/GameManager.h"
#include "login/LoginManager.h"
#include "race/Pilot.h"
#include "shop/ShopManager.h"
#include "shop/SkinItem.h"
#include "game/DailySignIn.h"
#include "game/Economy.h"
#include "game/OfflineEarningTimer.h"
#include "game/UIInfoModule.h"

namespace app {

namespace {

// Counted in calls that see the collect button; 60 of them make one second at 60 frames a second.
constexpr int kReadFrames = 60;
constexpr int kRunsAtTheTop =
    5;  // the economy report plays on this long once all is bought  // a second on the result panel before collecting

constexpr int kRunsADay = 10;
// At noon UTC, a local time zone less than twelve hours away still has the same calendar date.
constexpr int64_t kFirstDayNoon = 1767614400;  // 2026-01-05 12:00 UTC

constexpr long kMaxIdleFrames = 60 * 30;  // nothing to press for this long: give up
constexpr long kMaxRunFrames = 60 * 600;  // a run longer than ten minutes is stuck
// A rewarded video plays five seconds; a double collect still open after this did nothing.
constexpr int kDoubleWaitFrames = 60 * 8;

// The unsigned char parameter matters: captions hold UTF-8, and passing a negative char to tolower
// is undefined.
std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

// Only the haystack is lowered, so the needle must be given in lower case.
bool Contains(const std::string& haystack, const char* needle) {
    return Lower(haystack).find(needle) != std::string::npos;
}

// The first active, interactable button under root whose name (or caption) fits.
template <class Fits>
eng::GameObject* FindButton(eng::GameObject* root, Fits fits) {
    // Callers pass panels that may be missing or hidden, and both simply mean that there is no
    // button.
    if (!root || !root->activeInHierarchy()) return nullptr;
    for (auto* b : root->GetComponentsInChildren<eng::Button>(false)) {
        if (!b->interactable || !b->isActiveAndEnabled()) continue;
        const auto* caption = b->gameObject().GetComponentInChildren<eng::Label>();
        if (fits(b->gameObject().name(), caption ? caption->text : std::string())) return &b->gameObject();
    }
    return nullptr;
}

// A doubling button also counts as a collect button, so the exact match on twice keeps the two
// apart: "CollectX2" is returned for true and passed over for false. The win panel is tried before
// the game over panel.
eng::GameObject* CollectButton(GameManager& gm, bool twice) {
    auto fits = [twice](const std::string& name, const std::string& caption) {
        const bool collect = Contains(name, "collect") || caption.find("领取") != std::string::npos;
        const bool doubled =
            Contains(name, "x2") || Contains(name, "double") || caption.find("双倍") != std::string::npos;
        return collect && doubled == twice;
    };
    if (auto* b = FindButton(gm.GameWinUI.get(), fits)) return b;
    return FindButton(gm.GameOverUI.get(), fits);
}

// A hidden child counts as missing, so callers need only one null check before tapping.
eng::GameObject* Child(eng::GameObject& parent, const char* name) {
    auto* t = parent.transform().Find(name);
    return t && t->gameObject().activeInHierarchy() ? &t->gameObject() : nullptr;
}

// VmRSS of this process in kB; 0 where /proc is not there.
long ResidentKb() {
    std::ifstream status("/proc/self/status");
    std::string word;
    // The label and its number are separate words in that file, so the number is the next thing to
    // read. If the file cannot be opened the loop ends at once.
    while (status >> word)
        if (word == "VmRSS:") {
            long kb = 0;
            status >> kb;
            return kb;
        }
    return 0;
}

}  // namespace

// The clock reads done_ through this, so dates follow the runs counted so far. With 23 runs done,
// 23 / 10 is 2, and the date is two days after the first.
AutoPilot::AutoPilot(int runs, Options options) : runs_(runs), options_(options) {
    // The report's player comes back every day and plays kRunsADay runs; the days start at noon
    // of a fixed date, so every run of the report sees the same calendar.
    if (options_.economy)
        DailySignIn::SetClock([this] { return kFirstDayNoon + static_cast<int64_t>(done_ / kRunsADay) * 86400; });
}

AutoPilot::~AutoPilot() {
    // The clock holds a pointer to this object and must not outlive it.
    if (options_.economy) DailySignIn::SetClock({});
}

void AutoPilot::Tap(eng::GameObject& object) {
    // What lies in a scroll view (the skin strip) is scrolled into sight first, as a player would.
    for (eng::GameObject* up = object.parent(); up; up = up->parent())
        if (auto* scroll = up->GetComponent<eng::ScrollRect>())
            if (auto* rect = object.GetComponent<eng::RectTransform>()) scroll->Reveal(*rect);
    const auto p = eng::EventSystem::ScreenCenter(object);
    if (!p) return;
    eng::Input::PointerDown(*p);
    release_ = *p;
}

void AutoPilot::GiveUp(const std::string& why) {
    eng::Log::Error("autoplay: " + why + "; stopping");
    // Lifts the finger if a drag is under way, so the stick is not left held after the last frame.
    EndFlight();
    finished_ = gaveUp_ = true;
}

void AutoPilot::EndFlight() {
    if (flying_) eng::Input::PointerUp(stickCentre_);
    flying_ = false;
}

void AutoPilot::BeforeFrame(eng::Scene& scene) {
    if (finished_) return;
    if (release_) {
        eng::Input::PointerUp(*release_);
        release_.reset();
        return;
    }
    if (scene.loadCount() != sceneLoads_) {
        sceneLoads_ = scene.loadCount();
        pilot_ = std::make_unique<Pilot>(scene);
        flying_ = false;
        shopStep_ = 0;
        doubleWaitFrames_ = -1;
    }
    GameManager* gm = GameManager::_gameManager;
    if (settling_ && scene.loadCount() != loadsAtEnd_ && gm) {
        Report(*settling_, gm->GetCoin());
        settling_.reset();
        if (done_ >= runs_) {
            finished_ = true;
            return;
        }
    }
    if (++idleFrames_ > kMaxIdleFrames) {
        GiveUp(gm ? "nothing to press for 30 s" : "no game controller in the scene");
        return;
    }
    if (!gm) return;

    // First launch: the login panel covers the menu.
    if (LoginManager* login = LoginManager::Instance; login && login->login && login->login->activeInHierarchy()) {
        if (auto* b = FindButton(login->login.get(), [](const std::string&, const std::string&) { return true; })) {
            Tap(*b);
            idleFrames_ = 0;
        }
        return;
    }
    // Offline gold waiting: collect it, as a player would, before the bar hides the menu's buttons.
    if (auto* offline = scene.FindObjectOfType<OfflineEarningTimer>(); offline && gm->gameState == GameState::Menu)
        if (auto* b = FindButton(offline->offLineBar.get(),
                                 [](const std::string& name, const std::string&) { return name == "CollectBtn"; })) {
            Tap(*b);
            idleFrames_ = 0;
            return;
        }
    // The day's sign-in, taken as it comes.
    if (auto* signIn = scene.FindObjectOfType<DailySignIn>(); signIn && signIn->isOpen()) {
        if (auto* b = scene.Find("SignInClaimBtn")) {
            Tap(*b);
            idleFrames_ = 0;
            return;
        }
    }
    switch (gm->gameState) {
        case GameState::Menu:
            // A few runs with everything bought, for the gold of a run at the top.
            if (options_.economy && allBoughtAt_ < 0 && AllBought()) allBoughtAt_ = done_;
            if (options_.economy && allBoughtAt_ >= 0 && done_ >= allBoughtAt_ + kRunsAtTheTop) {
                finished_ = true;
                return;
            }
            if ((options_.economy ? ShopCheapest(*gm) : options_.shop && Shop(*gm))) {
                idleFrames_ = 0;
                break;
            }
            if (auto* b = FindButton(gm->MenuUI.get(), [](const std::string& name, const std::string& caption) {
                    return Contains(name, "play") || Contains(name, "start") ||
                           caption.find("开始") != std::string::npos;
                })) {
                Tap(*b);
                idleFrames_ = 0;
                runFrames_ = 0;
            }
            break;
        case GameState::Playing:
            idleFrames_ = 0;
            if (++runFrames_ > kMaxRunFrames) {
                GiveUp("run " + std::to_string(done_ + 1) + " has not ended after ten minutes");
                return;
            }
            lastGold_ = gm->CurrentCollectedCoin;
            Fly(scene);
            break;
        case GameState::gameOver:
        case GameState::none:
            if (flying_ || !settling_) {
                EndFlight();
                if (!settling_) {
                    Run run;
                    // A crash turns gameOver into none within the frame it happens: the panel tells.
                    run.win = gm->GameWinUI && gm->GameWinUI->activeSelf();
                    run.affixed = gm->affixedDis;
                    run.free = gm->unAffixedDis;
                    run.rings = gm->annulusCount;
                    run.ringPointsLow = gm->affixed_annulus;
                    run.ringPointsHigh = gm->unaffixed_annulus;
                    run.goldBeforePlace = lastGold_;
                    settling_ = run;
                    loadsAtEnd_ = scene.loadCount();  // the run is settled once the scene reloads
                }
                return;
            }
            Settle(*gm, scene);
            break;
    }
}

void AutoPilot::Settle(GameManager& gm, eng::Scene& scene) {
    // Three ranges share this counter: -1 means no double collect is pending, 0 to 479 means
    // waiting for it, and from 480 on the wait is over. The equality test below lets the log line
    // appear only once.
    if (doubleWaitFrames_ >= 0) {
        // Waiting for the video's answer; the idle clock must not run out meanwhile.
        idleFrames_ = 0;
        if (++doubleWaitFrames_ < kDoubleWaitFrames) return;
        if (doubleWaitFrames_ == kDoubleWaitFrames) {
            eng::Log::Debug("autoplay: the double collect did nothing; collecting once");
            settling_->doubleIdle = true;
        }
    }
    eng::GameObject* single = CollectButton(gm, false);
    // The tap comes on the sixtieth call that sees the single button. The single one is required
    // even when the double is preferred, as it is the fallback.
    if (!single || ++collectShownFrames_ < kReadFrames) return;
    collectShownFrames_ = 0;
    // Both figures must be read before the tap, because collecting changes the coin total. With
    // 500 coins before and 620 after the reload, Report prints "paid 120".
    settling_->gold = gm.CurrentCollectedCoin;
    settling_->coinBeforeCollect = gm.GetCoin();
    loadsAtEnd_ = scene.loadCount();
    eng::GameObject* twice = options_.preferDouble && doubleWaitFrames_ < 0 ? CollectButton(gm, true) : nullptr;
    settling_->doubled = settling_->doubled || twice;
    doubleWaitFrames_ = twice ? 0 : -1;
    Tap(twice ? *twice : *single);
    idleFrames_ = 0;
}

// Opens a module's tab, buys its level, buys a skin, then wears one, with shopStep_ remembering
// the place between calls. A step with nothing to tap falls through to the next in the same call.
// A tap returns at once, so the scene can react before the following step looks at it. After the
// fourth step the answer stays false until a scene load resets the counter.
bool AutoPilot::Shop(GameManager& gm) {
    static const char* const kTabs[] = {"SpeedBtn", "GoldBtn", "EarningBtn"};
    while (shopStep_ < 4) {
        const int step = shopStep_++;
        eng::GameObject* target = nullptr;
        if (step == 0) {
            // The tabs take turns by runs done: 0 opens the first, 1 the second, 2 the third, and
            // 3 the first again.
            target = FindButton(gm.MenuUI.get(),
                                [&](const std::string& name, const std::string&) { return name == kTabs[done_ % 3]; });
        } else if (step == 1) {
            // The buy button of the module on show, unless it is greyed out for want of gold.
            for (const auto& module : gm.uIInfoModules) {
                if (!module || !module->gameObject().activeInHierarchy()) continue;
                // Colour is the sign used for an unaffordable upgrade, compared without alpha.
                const eng::Color c = module->btn ? module->btn->color : eng::Color{};
                const eng::Color g = UIInfoModule::kGray;
                const bool grey = c.r == g.r && c.g == g.g && c.b == g.b;
                if (!grey && module->btn) target = &module->btn->gameObject();
            }
        } else if (ShopManager* shop = ShopManager::Instance) {
            const int worn = eng::PlayerPrefs::GetInt(economy::kSkinIndex, -1);
            // Bought skins other than the worn one. On even done_ the last step takes entry (done_
            // / 2) % size: with three entries, 2 runs done picks index 1, 4 picks 2 and 6 picks 0.
            std::vector<SkinItem*> bought;
            for (const auto& item : shop->itemList) {
                if (!item) continue;
                const bool owned = eng::PlayerPrefs::GetInt(SkinItem::PrefsKeyOf(item->ID), -1) != -1;
                // Takes the first affordable skin in list order, not the cheapest.
                if (step == 2 && !owned && gm.GetCoin() >= item->skinSerial.price && !target)
                    target = Child(item->gameObject(), "light");
                if (owned && item->ID != worn) bought.push_back(item.get());
            }
            // Wear another bought skin now and then, so the worn one changes over the runs.
            if (step == 3 && !bought.empty() && done_ % 2 == 0)
                target = Child(bought[static_cast<size_t>(done_ / 2) % bought.size()]->gameObject(), "icon");
        }
        // Something without a screen position could not be tapped, and returning true for it would
        // claim an action that never happened.
        if (target && eng::EventSystem::ScreenCenter(*target)) {
            Tap(*target);
            return true;
        }
    }
    return false;
}

// Without a shop manager there are no skins to check, so the module levels alone decide.
bool AutoPilot::AllBought() const {
    for (const economy::ModuleInfo& m : economy::Modules())
        if (economy::Level(m.type) < economy::kMaxLevel) return false;
    if (!ShopManager::Instance) return true;
    for (size_t i = 0; i < ShopManager::Instance->skinList.size(); ++i)
        if (eng::PlayerPrefs::GetInt(economy::SkinKey(static_cast<int>(i)), -1) == -1) return false;
    return true;
}

bool AutoPilot::ShopCheapest(GameManager& gm) {
    ShopManager* shop = ShopManager::Instance;
    // Wear the owned skin that pays most.
    SkinItem* best = nullptr;
    // The lowest int lets a skin that pays nothing still be chosen when it is the only one owned.
    // On a tie the earlier skin in the list is kept.
    int bestGold = INT_MIN;
    if (shop)
        for (const auto& item : shop->itemList)
            if (item && eng::PlayerPrefs::GetInt(SkinItem::PrefsKeyOf(item->ID), -1) != -1 &&
                item->skinSerial.awardGold > bestGold) {
                best = item.get();
                bestGold = item->skinSerial.awardGold;
            }
    if (best && eng::PlayerPrefs::GetInt(economy::kSkinIndex, -1) != best->ID)
        if (auto* icon = Child(best->gameObject(), "icon")) {
            Tap(*icon);
            return true;
        }

    // The cheapest purchase left: a module level or a skin not owned yet.
    int cheapest = INT_MAX;
    eng::GameObject* target = nullptr;
    for (const economy::ModuleInfo& m : economy::Modules()) {
        const int level = economy::Level(m.type);
        const int price = economy::Price(economy::Table(gm.awardVal.get(), m.type), level);
        // Modules at the top level drop out, and the strict comparison keeps the earlier of two
        // equal prices.
        if (level >= economy::kMaxLevel || price >= cheapest) continue;
        const auto cell = gm.moduleDict.find(m.type);
        if (cell == gm.moduleDict.end() || !cell->second) continue;
        cheapest = price;
        // A module on show can be bought at once. For a hidden one the target is its tab, so the
        // purchase takes two calls: the first opens the tab, the next finds the module active and
        // taps its button.
        if (cell->second->gameObject().activeInHierarchy()) {
            target = cell->second->btn ? &cell->second->btn->gameObject() : nullptr;
        } else {
            target = FindButton(gm.MenuUI.get(),
                                [&](const std::string& name, const std::string&) { return name == m.tabName; });
        }
    }
    if (shop)
        for (const auto& item : shop->itemList)
            if (item && eng::PlayerPrefs::GetInt(SkinItem::PrefsKeyOf(item->ID), -1) == -1 &&
                item->skinSerial.price < cheapest) {
                // A skin replaces the module target only when strictly cheaper, so a tie goes to
                // the module.
                cheapest = item->skinSerial.price;
                target = Child(item->gameObject(), "light");
            }
    // If the cheapest item is out of reach nothing dearer is tried; false lets the caller start a
    // run and earn more. When everything is bought, target is still null and the answer is the
    // same.
    if (!target || gm.GetCoin() < cheapest || !eng::EventSystem::ScreenCenter(*target)) return false;
    Tap(*target);
    return true;
}

void AutoPilot::Fly(eng::Scene& scene) {
    auto* stick = scene.FindObjectOfType<eng::Joystick>();
    if (!stick) return;  // nothing to drag: the ball flies on its own
    auto* rect = stick->gameObject().GetComponent<eng::RectTransform>();
    auto* canvas = rect ? rect->canvas() : nullptr;
    if (!canvas) return;
    if (!flying_) {
        const auto c = eng::EventSystem::ScreenCenter(stick->gameObject());
        if (!c) return;
        stickCentre_ = *c;
        eng::Input::PointerDown(stickCentre_);
        flying_ = true;
        framesDown_ = 0;
        return;
    }
    // A pause lets go of the stick; once the game goes on, the finger comes down again.
    if (++framesDown_ > 10 && !stick->dragging() && !eng::Application::isPaused()) {
        eng::Input::PointerUp(stickCentre_);
        flying_ = false;
        return;
    }
    const eng::Vec2 d = pilot_ ? pilot_->Steer() : eng::Vec2{};
    const float reach = stick->radius * canvas->scaleFactor();
    // Screen y runs down, the stick's y up.
    eng::Input::PointerMove({stickCentre_.x + d.x * reach, stickCentre_.y - d.y * reach});
}

void AutoPilot::Report(const Run& run, int total) {
    // Counted before printing, so the printed runs start at 1.
    ++done_;
    if (run.win) ++wins_;
    goldEarned_ += run.gold;
    goldTotal_ = total;
    std::string place = "-";
    if (run.win && run.goldBeforePlace > 0) {
        // Recovers the place from how much the gold was multiplied, in whole numbers: 30 before
        // and 150 after gives 5, which is place 2. A loss, or a win that had no gold to multiply,
        // keeps the dash.
        const int factor = run.gold / run.goldBeforePlace;
        place = factor >= 10 ? "1" : factor >= 5 ? "2" : factor >= 2 ? "3" : "4-8";
    }
    std::printf("run %d: %s  affixed %.1f  free %.1f  rings %d  gold %d  place %s  gold total %d", done_,
                run.win ? "win " : "loss", run.affixed, run.free, run.rings, run.gold, place.c_str(), total);
    // What the collect really paid: the gold of the run, twice that after a video, never more.
    if (options_.preferDouble || options_.shop)
        std::printf("  paid %d%s", total - run.coinBeforeCollect,
                    run.doubleIdle ? " (double did nothing, collected once)"
                    : run.doubled  ? " (double)"
                                   : "");
    if (options_.economy) {
        // What the player owns when the run starts, for scripts/economy.
        std::string owned;
        const size_t skins = ShopManager::Instance ? ShopManager::Instance->skinList.size() : 0;
        // One digit per skin in list order, so "101" means the first and third are owned.
        for (size_t i = 0; i < skins; ++i)
            owned += eng::PlayerPrefs::GetInt(economy::SkinKey(static_cast<int>(i)), -1) != -1 ? '1' : '0';
        std::printf("  low-rings %d  high-rings %d  levels %d/%d/%d  skins %s  worn %d  earned %ld  signin %ld",
                    run.ringPointsLow / economy::kRingPoints, run.ringPointsHigh / economy::kRingPoints,
                    economy::Level(ModuleType::SpeedUp), economy::Level(ModuleType::GoldEarn),
                    economy::Level(ModuleType::OffEarn), owned.empty() ? "-" : owned.c_str(),
                    eng::PlayerPrefs::GetInt(economy::kSkinIndex, -1), goldEarned_, DailySignIn::paidTotal());
    }
    std::printf("\n");
    if (options_.rssEvery > 0 && done_ % options_.rssEvery == 0)
        std::printf("rss: run %d %ld kB\n", done_, ResidentKb());
    // Output to a pipe or file is buffered, and flushing lets a reader see each run as it ends.
    std::fflush(stdout);
}

// Only settled runs are counted, so one cut short appears as neither won nor lost. An economy
// report that stops early because everything is bought still returns true.
bool AutoPilot::Summarize() const {
    std::printf("autoplay: %d of %d runs, %d won, %d lost, gold earned %ld, gold total %d%s\n", done_, runs_, wins_,
                done_ - wins_, goldEarned_, goldTotal_, gaveUp_ ? " (stopped early)" : "");
    std::fflush(stdout);
    return !gaveUp_;
}

}  // namespace app
