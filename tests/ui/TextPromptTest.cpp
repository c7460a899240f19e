/*
 * Plays toasts and store notices in a simulated scene and checks where the toast is, what it says
 * and how visible it is. SetUp builds a fresh scene for each test; a test then calls ShowText, or
 * installs a preferences store that is in trouble, and steps time with Run before reading the
 * label and its rect. Notices need a tick after the store is installed, because the toast picks
 * them up from a running scene. Scene, tweens, time, host panel and installed store are shared by
 * the whole process, so SetUp resets the first four and the store tests put a memory store back
 * themselves.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/PrefsStore.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Widgets.h"
#include "game/MenuQueue.h"
#include "ui/TextPrompt.h"

namespace {

// A canvas with two anchors and the toast label, as the menu has them.
class TextPromptTest : public ::testing::Test {
protected:
    // Two tests also call this from inside their loops to begin each pass with a new scene, so it
    // has to work when a scene, running tweens and a covered screen are left over from before.
    void SetUp() override {
        eng::Scene::ResetForTests();
        eng::Tweens::Reset();
        eng::Time::ResetForTests();
        // The static outlives a scene, so it is cleared before the new toast wakes; the first test
        // checks that it then names this toast.
        TextPrompt::Instance = nullptr;
        MenuQueue::SetHostPanel(false);
        eng::Scene& scene = eng::Scene::Current();
        canvas = &scene.CreateObject("Canvas");
        canvas->AddComponent<eng::RectTransform>();
        canvas->AddComponent<eng::Canvas>();
        left = &Anchor("Left", {0, 0}, {200, 300});
        right = &Anchor("Right", {1, 1}, {-150, -400});
        auto& toastObject = scene.CreateObject("TextPrompt", canvas);
        toastObject.AddComponent<eng::RectTransform>().sizeDelta = {600, 90};
        label = &toastObject.AddComponent<eng::Label>();
        // Starting fully transparent gives the fade-in a known beginning; the tests that follow
        // the alpha count on it.
        label->color.a = 0;
        toast = &toastObject.AddComponent<TextPrompt>();
        rect = toastObject.GetComponent<eng::RectTransform>();
        scene.Tick();  // Awake and Start
    }

    // Needs canvas to be set, since the new object is made its child. The position is counted from
    // the given corner: {1, 1} with negative offsets reaches inwards from the top right.
    eng::GameObject& Anchor(const char* name, eng::Vec2 anchor, eng::Vec2 pos) {
        auto& o = eng::Scene::Current().CreateObject(name, canvas);
        o.AddComponent<eng::RectTransform>().Place(anchor, pos, {200, 120});
        return o;
    }
    static void Run(float seconds) { eng::Scene::Current().RunSeconds(seconds); }
    // Comparable with kLeft and kRight because the toast's position is counted from the canvas
    // centre.
    eng::Vec2 at() const { return rect->anchoredPosition; }

    eng::GameObject* canvas = nullptr;
    eng::GameObject *left = nullptr, *right = nullptr;
    eng::Label* label = nullptr;
    TextPrompt* toast = nullptr;
    eng::RectTransform* rect = nullptr;
};

// Canvas centre is (540, 960): "Left" sits at (200, 300) from the bottom left.
constexpr eng::Vec2 kLeft{200 - 540, 300 - 960};
// "Right" is 150 in from the right and 400 down from the top of a 1080 by 1920 canvas: (930, 1520)
// from the bottom left, so (390, 560) from the centre.
constexpr eng::Vec2 kRight{1080 - 150 - 540, 1920 - 400 - 960};

TEST_F(TextPromptTest, RestsFarBelowUntilAsked) {
    EXPECT_EQ(TextPrompt::Instance, toast);
    EXPECT_EQ(at(), TextPrompt::kRest);
}

// The rise is steady, 100 units a second: 50 after 0.5 s, 195 after 1.95 s. The fade-in is over by
// 0.5 s and the fade-out takes up the rest of the two seconds.
TEST_F(TextPromptTest, RisesTwoHundredUnitsInTwoSecondsAndFades) {
    toast->ShowText(left, "金币不足");
    EXPECT_EQ(label->text, "金币不足");
    EXPECT_EQ(at(), kLeft);
    Run(0.5f);
    EXPECT_NEAR(label->color.a, 1, 0.02f);  // the fade-out has taken its first step
    EXPECT_NEAR(at().y, kLeft.y + 50, 0.5f);
    Run(1.45f);
    EXPECT_NEAR(at().y, kLeft.y + 195, 0.5f);
    EXPECT_FLOAT_EQ(at().x, kLeft.x);
    EXPECT_GT(label->color.a, 0);
    Run(0.1f);
    // A finished toast is left at the canvas centre, not back at kRest, and the null anchor test
    // below depends on that.
    EXPECT_EQ(at(), (eng::Vec2{0, 0}));
    EXPECT_NEAR(label->color.a, 0, 1e-3);
    EXPECT_EQ(eng::Tweens::ActiveCount(), 0);
}

TEST_F(TextPromptTest, ANewToastCutsTheOldOneShort) {
    toast->ShowText(left, "first");
    Run(0.3f);
    // Taken before the second call, in the middle of the fade-in, to show that a new toast does
    // not restart the alpha from 0.
    const float reached = label->color.a;
    toast->ShowText(right, "second");
    EXPECT_EQ(label->text, "second");
    EXPECT_EQ(at(), kRight);
    EXPECT_EQ(eng::Tweens::ActiveCount(), 2);    // the first one's move and fade are gone
    EXPECT_NEAR(label->color.a, reached, 1e-6);  // the fade-in goes on from where it was
    // 0.3 + 1.8 is 2.1 s after the first toast began. Had its tweens survived, their end would
    // have moved the label to the centre; instead the second one is 180 units up.
    Run(1.8f);                                   // past the moment the first toast would have ended
    EXPECT_NEAR(at().y, kRight.y + 180, 0.5f);
    Run(0.25f);
    EXPECT_EQ(at(), (eng::Vec2{0, 0}));
    EXPECT_NEAR(label->color.a, 0, 1e-3);
}

TEST_F(TextPromptTest, NullAnchorRisesFromWhereTheToastIs) {
    toast->ShowText(nullptr, "hidden");
    EXPECT_EQ(at(), TextPrompt::kRest);
    // Lets the first toast finish, which leaves it at (0, 0), so the next null anchor starts from
    // there and not from kRest.
    Run(2.1f);
    toast->ShowText(nullptr, "centre");
    EXPECT_EQ(at(), (eng::Vec2{0, 0}));
    Run(1);
    EXPECT_NEAR(at().y, 100, 0.5f);
}

TEST_F(TextPromptTest, WithoutACanvasTheToastStaysPut) {
    toast->ShowText(left, "first");
    Run(0.2f);
    // The canvas is looked up by its name, so renaming it is enough to make the lookup fail while
    // the objects stay alive.
    canvas->SetName("NotTheCanvas");
    const eng::Vec2 before = at();
    eng::ScopedLogCapture log;
    toast->ShowText(left, "second");
    EXPECT_TRUE(log->Contains("Canvas", eng::LogLevel::Error));
    EXPECT_EQ(label->text, "second");
    Run(0.5f);
    // The text changes even though the position cannot be worked out, and the first toast's tweens
    // are stopped, so the label stays about 20 units up where the call caught it.
    EXPECT_EQ(at(), before);
    EXPECT_EQ(eng::Tweens::ActiveCount(), 0);
}

TEST_F(TextPromptTest, AToastAtAControlByTheEdgeStaysWhollyOnTheCanvasAndIsAsWideAsItsText) {
    // Its centre is at (520, 940) from the canvas centre, only 20 units from both edges, so a
    // toast centred on it would stick out.
    auto& corner = Anchor("Corner", {1, 1}, {-20, -20});
    toast->ShowText(&corner, "金币不足");
    const float width = rect->sizeDelta.x;
    // Four full-width characters take one font size each, with padding on both sides.
    EXPECT_NEAR(width, 4 * label->fontSize + 2 * TextPrompt::kPadding, 1);
    // The right end of the toast touches the canvas edge at 540, so its centre is half a width
    // further in.
    EXPECT_FLOAT_EQ(at().x, 540 - width / 2);
    // The height limit holds for the end of the rise, not its start: half of the 90 high toast and
    // the whole rise are taken off the top edge at 960.
    EXPECT_FLOAT_EQ(at().y, 960 - 90 / 2.0f - TextPrompt::kRise);
    Run(2);
    EXPECT_LE(rect->CanvasRect().y + rect->CanvasRect().height, 1920);
}

TEST_F(TextPromptTest, ThePlateFadesWithTheText) {
    auto& plate = toast->gameObject().AddComponent<eng::Image>();
    // SetUp makes a toast without a plate, so this test adds one and hands it over before the
    // first ShowText.
    toast->backing = plate.handle<eng::Image>();
    toast->ShowText(left, "金币不足");
    Run(0.5f);
    // It follows the label a frame behind at most.
    EXPECT_FLOAT_EQ(plate.color.a, 1);
    // At 1.7 s the fade-out is well under way but not over, so both alphas lie between their ends
    // and can be compared.
    Run(1.2f);
    EXPECT_NEAR(plate.color.a, label->color.a * TextPrompt::kBackingAlpha, 0.05f);
    EXPECT_LT(plate.color.a, 1);
    Run(0.8f);
    EXPECT_NEAR(plate.color.a, 0, 0.01f);
}

TEST_F(TextPromptTest, CreateTextBuildsALabelUnderTheCanvas) {
    eng::Transform& made = TextPrompt::CreateText();
    EXPECT_EQ(made.gameObject().name(), "TextPrompt");
    EXPECT_EQ(made.gameObject().parent(), canvas);
    const auto* madeLabel = made.gameObject().GetComponent<eng::Label>();
    ASSERT_NE(madeLabel, nullptr);
    EXPECT_EQ(madeLabel->fontSize, 30);
    EXPECT_EQ(made.gameObject().GetComponent<eng::RectTransform>()->sizeDelta, (eng::Vec2{200, 40}));
}

}  // namespace

namespace {

// The player hears once that progress cannot be saved, in the toast, over the middle of the canvas.
TEST_F(TextPromptTest, SaysOnceThatProgressCannotBeSaved) {
    // The process id keeps test processes running at the same time out of each other's folders.
    const auto dir = std::filesystem::temp_directory_path() / ("skimball-toast-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "prefs.db");  // a folder where the file should be
    {
        eng::ScopedLogCapture log;
        eng::PlayerPrefs::Install(eng::OpenSqlitePrefsStore(dir / "prefs.db"));
    }
    eng::Scene::Current().Tick();
    EXPECT_EQ(label->text, TextPrompt::kCannotSave);
    EXPECT_EQ(std::string(TextPrompt::kCannotSave), "存储空间不可用，进度暂时无法保存");
    // With the label emptied, a notice shown a second time during the next five seconds would be
    // seen as new text.
    label->text.clear();
    Run(5);
    EXPECT_EQ(label->text, "");
    // The memory store goes in before the folder is deleted, so the broken store is no longer the
    // installed one when its path vanishes or when the next test starts.
    eng::PlayerPrefs::Install(eng::MakeMemoryPrefsStore());
    std::filesystem::remove_all(dir);
}

// Stored progress that could not be read is set aside (the log says where); the player hears of
// it once. A store that then cannot save either says that after it, not over it.
TEST_F(TextPromptTest, SaysOnceThatTheSavedProgressWasSetAside) {
    const auto dir = std::filesystem::temp_directory_path() / ("skimball-aside-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    // The stream is a temporary, closed and flushed at the end of this statement, so the store
    // opens a complete file whose start is not an SQLite header.
    std::ofstream(dir / "prefs.db") << "not a database" << std::string(600, '#');
    {
        eng::ScopedLogCapture log;
        eng::PlayerPrefs::Install(eng::OpenSqlitePrefsStore(dir / "prefs.db"));
        EXPECT_TRUE(log->Contains("moved it to " + (dir / "prefs.db.corrupt-").string(), eng::LogLevel::Error));
    }
    eng::Scene::Current().Tick();
    EXPECT_EQ(label->text, TextPrompt::kCannotRead);
    EXPECT_EQ(std::string(TextPrompt::kCannotRead), "存档无法读取，原档已另存备份");
    label->text.clear();
    Run(5);
    EXPECT_EQ(label->text, "");

    // Reports both troubles at once, which makes the toast put two notices in order. Values pass
    // through to a memory store, so reads and writes still work; the transaction calls do nothing,
    // so writes inside one take effect at once.
    struct Refusing : eng::PrefsStore {
        std::unique_ptr<eng::PrefsStore> values = eng::MakeMemoryPrefsStore();
        int GetInt(std::string_view k, int d) const override { return values->GetInt(k, d); }
        float GetFloat(std::string_view k, float d) const override { return values->GetFloat(k, d); }
        std::string GetString(std::string_view k, std::string_view d) const override { return values->GetString(k, d); }
        void SetInt(std::string_view k, int v) override { values->SetInt(k, v); }
        void SetFloat(std::string_view k, float v) override { values->SetFloat(k, v); }
        void SetString(std::string_view k, std::string_view v) override { values->SetString(k, v); }
        bool HasKey(std::string_view k) const override { return values->HasKey(k); }
        void DeleteKey(std::string_view k) override { values->DeleteKey(k); }
        void DeleteAll() override { values->DeleteAll(); }
        std::vector<Entry> Dump() const override { return values->Dump(); }
        void BeginTransaction() override {}
        void CommitTransaction() override {}
        void RollbackTransaction() override {}
        bool Saving() const override { return false; }
        std::string SetAside() const override { return "elsewhere"; }
    };
    // A newly installed store is reported on its own account, so the same text appears again
    // although the earlier store's notice was already shown.
    eng::PlayerPrefs::Install(std::make_unique<Refusing>());
    eng::Scene::Current().Tick();
    EXPECT_EQ(label->text, TextPrompt::kCannotRead);
    Run(1);
    EXPECT_EQ(label->text, TextPrompt::kCannotRead) << "the first notice is still up";
    // Five seconds in all are enough for the first notice to hold and fade, after which the second
    // takes the label.
    Run(4);
    EXPECT_EQ(label->text, TextPrompt::kCannotSave);
    eng::PlayerPrefs::Install(eng::MakeMemoryPrefsStore());
    std::filesystem::remove_all(dir);
}

// A store notice is read before it goes: three seconds at full strength, or until a tap once it
// has faded in; then it fades, and adverts wait while it is up.
TEST_F(TextPromptTest, ANoticeStaysThreeSecondsOrUntilATap) {
    const auto dir = std::filesystem::temp_directory_path() / ("skimball-notice-" + std::to_string(::getpid()));
    for (const bool tap : {false, true}) {
        SCOPED_TRACE(tap ? "tapped" : "left alone");
        // Google Test has already run SetUp before the body; calling it again keeps the first
        // pass's toast and clock out of the second.
        SetUp();
        std::filesystem::create_directories(dir / "prefs.db");  // a folder where the file should be
        {
            eng::ScopedLogCapture log;
            eng::PlayerPrefs::Install(eng::OpenSqlitePrefsStore(dir / "prefs.db"));
        }
        eng::Scene::Current().Tick();
        ASSERT_EQ(label->text, TextPrompt::kCannotSave);
        EXPECT_TRUE(toast->NoticeUp());
        Run(1);
        if (tap) {
            // Press, one frame, release: the tick between them lets the scene see the pointer
            // down. The tap comes at 1 s, after the fade-in.
            eng::Input::PointerDown({540, 960});
            eng::Scene::Current().Tick();
            eng::Input::PointerUp({540, 960});
            Run(1.6f);
            EXPECT_NEAR(label->color.a, 0, 1e-3) << "a tap lets it go";
            EXPECT_FALSE(toast->NoticeUp());
        } else {
            // 1 + 1.8 is 2.8 s, just short of the three seconds; another 1.8 s makes 4.6 s, past
            // the end of the fade that follows.
            Run(1.8f);
            EXPECT_NEAR(label->color.a, 1, 1e-3) << "still at full strength";
            EXPECT_TRUE(toast->NoticeUp());
            Run(1.8f);
            EXPECT_NEAR(label->color.a, 0, 1e-3);
            EXPECT_FALSE(toast->NoticeUp());
        }
        eng::PlayerPrefs::Install(eng::MakeMemoryPrefsStore());
        std::filesystem::remove_all(dir);
    }
}

// The host's consent step covers the screen on a first launch, when a broken store is found: the
// notice waits for it to go, then has its three seconds; one already up holds beneath it.
TEST_F(TextPromptTest, ANoticeWaitsForTheConsentStepAndHoldsUnderIt) {
    const auto dir = std::filesystem::temp_directory_path() / ("skimball-consent-" + std::to_string(::getpid()));
    for (const bool upFirst : {true, false}) {
        SCOPED_TRACE(upFirst ? "found under the step" : "up when the step comes");
        SetUp();
        std::filesystem::create_directories(dir);
        std::ofstream(dir / "prefs.db") << "not a database" << std::string(600, '#');
        // Covering the screen before the store is installed means the notice is found while it
        // cannot be read.
        if (upFirst) MenuQueue::SetHostPanel(true);
        {
            eng::ScopedLogCapture log;
            eng::PlayerPrefs::Install(eng::OpenSqlitePrefsStore(dir / "prefs.db"));
        }
        eng::Scene::Current().Tick();
        if (upFirst) {
            Run(10);
            EXPECT_FALSE(toast->NoticeUp()) << "shown where it cannot be read";
            EXPECT_NE(label->text, TextPrompt::kCannotRead);
        } else {
            Run(1);
            MenuQueue::SetHostPanel(true);
            eng::Input::PointerDown({540, 960});  // the tap is the step's
            eng::Scene::Current().Tick();
            eng::Input::PointerUp({540, 960});
            Run(10);
            EXPECT_TRUE(toast->NoticeUp()) << "it went while covered";
            EXPECT_NEAR(label->color.a, 1, 1e-3);
        }
        MenuQueue::SetHostPanel(false);
        eng::Scene::Current().Tick();
        // Both passes reach 2.8 s of uncovered time here. A notice found under the step starts
        // now; the other had 1 s before it was covered, and the ten seconds beneath do not count.
        Run(upFirst ? 2.8f : 1.8f);
        EXPECT_EQ(label->text, TextPrompt::kCannotRead);
        EXPECT_NEAR(label->color.a, 1, 1e-3) << "three seconds at full strength once it can be read";
        EXPECT_TRUE(toast->NoticeUp());
        Run(2);
        EXPECT_FALSE(toast->NoticeUp());
        eng::PlayerPrefs::Install(eng::MakeMemoryPrefsStore());
        std::filesystem::remove_all(dir);
    }
}

}  // namespace
