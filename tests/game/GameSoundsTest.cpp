// Each event of the game asks for its sound effect once, and with 音效 switched off none.
#include <functional>
#include <map>

#include "engine/Physics.h"
#include "engine/SoundEffects.h"
#include "game/GameSounds.h"
#include "race/PlayerController.h"
#include "shop/SkinItem.h"
#include "tests/game/GameSceneFixture.h"

namespace {

using S = GameSound;

// Drives the ball by calling its physics callbacks by hand, so a case decides exactly which
// contact is reported and how often, and no simulated collision has to be arranged.
class GameSoundsTest : public GameSceneTest {
protected:
    static PlayerController& Ball() { return *World().FindObjectOfType<PlayerController>(); }
    // The name or the tag is what a case varies: Point9 and Finish9 go by name with the default
    // tag, the gold zone by the Obstacle tag on a trigger.
    static eng::Collider& Other(const std::string& name, const std::string& tag = "Untagged") {
        auto& o = World().CreateObject(name);
        o.SetTag(tag);
        auto& box = o.AddComponent<eng::BoxCollider>();
        box.isTrigger = true;
        box.transform().localPosition = {0, -1000, 0};  // far from the ball: only hand-made reports
        return box;
    }
    // Starts the run without a tap on the button, which is why the run cases below expect no
    // Button sound.
    static void Run() {
        game()->PlayButton();
        World().Tick();
    }
};

TEST_F(GameSoundsTest, EachEventAsksForItsEffectOnceAndNoneWithTheEffectsOff) {
    struct Case {
        const char* name;
        int coin;
        std::function<void()> act;
        std::map<S, int> heard;
    };
    const Case cases[] = {
        {"a tab", 0, [] { Click("GoldBtn"); }, {{S::Button, 1}}},
        {"a module bought", 100000, [] { Click("BuyannuBtn (1)"); }, {{S::Button, 1}, {S::Purchase, 1}}},
        {"a module refused", 0, [] { Click("BuyannuBtn (1)"); }, {{S::Button, 1}, {S::Refused, 1}}},
        {"a skin bought", 100000, [] { ShopManager::Instance->itemList[1]->buy(); }, {{S::Purchase, 1}}},
        {"a skin refused", 0, [] { ShopManager::Instance->itemList[1]->buy(); }, {{S::Refused, 1}}},
        {"a ring",
         0,
         [] {
             Run();
             Ball().OnTriggerEnter(Other("Point9"));
         },
         {{S::Ring, 1}}},
        {"low over a gold zone for a while",
         0,
         [] {
             Run();
             auto& zone = Other("Zone", "Obstacle");
             Ball().transform().SetPosition({0, 3, 0});
             // Twenty reports, one a frame, must give a single GoldZone, so the effect belongs to
             // the stay as a whole and not to each report.
             for (int i = 0; i < 20; ++i) {
                 Ball().OnTriggerStay(zone);
                 World().Tick();
             }
         },
         {{S::GoldZone, 1}}},
        {"a crash",
         0,
         [] {
             Run();
             auto& rock = World().CreateObject("Rock");
             rock.SetTag("Obstacle");
             Ball().OnCollisionEnter(rock.AddComponent<eng::BoxCollider>());
             // The extra frames are counted too, so a loss asked for again on a later frame would
             // show as 2.
             World().RunFrames(5);
         },
         {{S::Crash, 1}, {S::Loss, 1}}},
        {"a fall",
         0,
         [] {
             Run();
             // No callback is made here: a height below zero has to be noticed by the frames that
             // follow.
             Ball().transform().SetPosition({0, -1, 0});
             World().RunFrames(5);
         },
         {{S::Fall, 1}, {S::Loss, 1}}},
        {"the finish",
         0,
         [] {
             Run();
             Ball().OnTriggerEnter(Other("Finish9"));
             World().RunFrames(5);
         },
         {{S::Win, 1}}},
    };
    // 音效 alone decides (unset: on); the music switch changes nothing.
    const struct {
        int music, sound;  // -1: unset
    } switches[] = {{1, -1}, {0, -1}, {1, 0}, {0, 1}};
    for (const auto sw : switches)
        for (const Case& c : cases) {
            SetUp();
            eng::PlayerPrefs::SetInt("Coin", c.coin);
            eng::PlayerPrefs::SetInt("Music", sw.music);
            // Left unwritten for -1, so the default is what gets tested.
            if (sw.sound >= 0) eng::PlayerPrefs::SetInt("Sound", sw.sound);
            Load();
            // Cleared after the load, so the counts hold just what the act asked for.
            eng::SoundEffects::ResetForTests();
            c.act();
            // Goes through the effects and not through heard, so an unexpected one fails as well.
            for (const S s :
                 {S::Ring, S::GoldZone, S::Crash, S::Fall, S::Win, S::Loss, S::Purchase, S::Refused, S::Button}) {
                const auto it = c.heard.find(s);
                // With sound -1 or 1 a bought module wants Purchase 1 and Ring 0; with sound 0
                // both want 0.
                const int want = sw.sound != 0 && it != c.heard.end() ? it->second : 0;
                EXPECT_EQ(eng::SoundEffects::playCount(GameSounds::Name(s)), want)
                    << c.name << ", music " << sw.music << ", sound " << sw.sound << ": " << GameSounds::Name(s);
            }
        }
}

}  // namespace
