/*
 * Checks the settings switches, the settings dialog, the policy and contact panels and the login
 * cover in the real game scene. Taps and client events go in; what is shown, the sprites and the
 * stored preferences are read back. Most tests go through StartGame, which leaves the menu free of
 * the login panel, and some then open the settings page through its object instead of its tab. The
 * publisher text test needs no scene: it damages copied files, calls the loader and reads the
 * static texts and heights it fills.
 */
#include <fstream>

#include "engine/ui/RectTransform.h"
#include "tests/shop/GameSceneFixture.h"
#include "ui/HelperPanel.h"
#include "ui/PrivacyPolicyTool.h"
#include "ui/UICompatibility.h"

namespace {

// SetUp selects the default SDK and leaves loading to the tests, so that one can store preferences
// before the scene reads them.
class PanelsTest : public GameSceneFixture {
protected:
    void SetUp() override {
        GameSceneFixture::SetUp();
        NimboSDKInterface::UseDefault();
    }
    // Stored values the game should start from must be set before this call. The login has to be
    // confirmed here because its panel covers the menu's buttons and a tap on them would not get
    // through.
    void StartGame() {
        LoadGame();
        World().Tick();
        ConfirmLogin();
    }
    // EXPECT and not ASSERT, since a fatal assertion can only stand in a function returning void.
    static eng::GameObject& SettingsPage() {
        auto* game = GameManager::_gameManager;
        EXPECT_NE(game, nullptr);
        return *game->SettingPage;
    }
    // The settings tab's page, shown the way its tab would show it.
    static eng::GameObject& OpenSettingsPage() {
        auto& page = SettingsPage();
        page.SetActive(true);
        World().Tick();
        return page;
    }
    // The path is relative to the page, so the same switch can be read on the page of a reloaded
    // scene.
    static std::string Sprite(eng::GameObject& page, const char* path) {
        return Under(&page, path)->GetComponent<eng::Image>()->sprite;
    }
};

TEST_F(PanelsTest, SwitchesStoreAndShowAsTapped) {
    StartGame();
    auto& page = OpenSettingsPage();
    // Nothing stored: all on.
    EXPECT_EQ(Sprite(page, "Setting/MusicSwitch"), "ui_music_on");
    EXPECT_EQ(Sprite(page, "Setting/ShockSwitch"), "ui_shock_on");
    EXPECT_EQ(Sprite(page, "Setting/SoundSwitch"), "ui_sound_on");

    struct Step {
        const char* key;
        const char* path;
        int stored;
        const char* sprite;
    };
    // The toggle reads an unset key as off, so the first tap turns it on.
    const Step steps[] = {
        {"Music", "Setting/MusicSwitch", 1, "ui_music_on"},
        {"Music", "Setting/MusicSwitch", 0, "ui_music_off"},
        {"Music", "Setting/MusicSwitch", 1, "ui_music_on"},
        {"Shock", "Setting/ShockSwitch", 1, "ui_shock_on"},
        {"Shock", "Setting/ShockSwitch", 0, "ui_shock_off"},
        // 音效 shows what it stores: unset is on, so its first tap turns the effects off.
        {"Sound", "Setting/SoundSwitch", 0, "ui_sound_off"},
        {"Sound", "Setting/SoundSwitch", 1, "ui_sound_on"},
        {"Sound", "Setting/SoundSwitch", 0, "ui_sound_off"},
    };
    // The steps build on each other, so their order matters. Music starts unset and shows on: the
    // first tap stores 1 and the picture stays, the second stores 0 and turns it off. The default
    // -7 is a value no step expects, so a key that was not written cannot pass for a 0 or a 1.
    for (const auto& s : steps) {
        Tap(*Under(&page, s.path));
        EXPECT_EQ(eng::PlayerPrefs::GetInt(s.key, -7), s.stored) << s.key;
        EXPECT_EQ(Sprite(page, s.path), s.sprite) << s.key;
    }

    // Shown again after a reload: the stored values.
    Reload();
    // Fetched anew, because the earlier reference belongs to the scene before the reload. The
    // expected pictures follow the last step of each key: Music 1, Shock 0, Sound 0.
    auto& again = OpenSettingsPage();
    EXPECT_EQ(Sprite(again, "Setting/MusicSwitch"), "ui_music_on");
    EXPECT_EQ(Sprite(again, "Setting/ShockSwitch"), "ui_shock_off");
    EXPECT_EQ(Sprite(again, "Setting/SoundSwitch"), "ui_sound_off");
    EXPECT_EQ(eng::PlayerPrefs::GetInt("Music", -7), 1);  // 音效 left the music alone
}

TEST_F(PanelsTest, OddStoredSwitchValuesShowAsOn) {
    eng::PlayerPrefs::SetInt("Music", 7);
    eng::PlayerPrefs::SetInt("Shock", -1);
    StartGame();
    // The capture has to be in place before the page opens, as the error about the odd value is
    // expected from there on.
    eng::ScopedLogCapture log;
    auto& page = OpenSettingsPage();
    EXPECT_EQ(Sprite(page, "Setting/MusicSwitch"), "ui_music_on");
    EXPECT_EQ(Sprite(page, "Setting/ShockSwitch"), "ui_shock_on");
    EXPECT_TRUE(log->Contains("stored Music is 7", eng::LogLevel::Error));
    // Although 7 shows as on, the tap stores 1 and not 0: the toggle treats it like an unset key.
    Tap(*Under(&page, "Setting/MusicSwitch"));
    EXPECT_EQ(eng::PlayerPrefs::GetInt("Music", -7), 1);
}

TEST_F(PanelsTest, SettingsPanelOpensFromItsButtonAndClosesOnce) {
    StartGame();
    EXPECT_FALSE(Shown("SettingPanel"));
    Tap("Canvas/MenuUI/BtnSetting");
    EXPECT_TRUE(Shown("SettingPanel"));
    // A second request while the dialog is open must not stack: the single close below has to be
    // enough.
    ClientEventManager::Instance()->DispatchClientEvent(ClientEventType::OpenSettingPanel, {});
    EXPECT_TRUE(Shown("SettingPanel"));
    Tap("CloseButton_SettingPanel");
    EXPECT_FALSE(Shown("SettingPanel"));

    ClientEventManager::Instance()->DispatchClientEvent(ClientEventType::HidenSetingBtn, {});
    EXPECT_FALSE(Shown("BtnSetting"));
    ClientEventManager::Instance()->DispatchClientEvent(ClientEventType::ShowSettingBtn, {});
    EXPECT_TRUE(Shown("BtnSetting"));
}

TEST_F(PanelsTest, PolicyPanelsOpenFromTheirButtonsWithTheirTextsAndClose) {
    struct Case {
        const char* button;
        const char* panel;
        const char* label;
        const char* close;
        // A pointer, because this table is filled before StartGame: the comparison then reads the
        // text as it stands at the check, not a copy taken earlier.
        const std::string* text;
        float height;
    };
    const Case cases[] = {
        {"Canvas/SettingPanel/Dialog/Buttons/PrivacyPolicyButton", "PrivacyPolicyPanel", "UserContent_PrivacyPolicy",
         "CloseButton_PrivacyPolicy", &PrivacyPolicyTool::PrivacyPolicyContent, 18100},
        {"Canvas/SettingPanel/Dialog/Buttons/UserAgreementButton", "UserAgreementPanel", "UserContent_UserAgreement",
         "CloseButton_UserAgreement", &PrivacyPolicyTool::UserAgreementContent, 16300},
    };
    StartGame();
    for (const auto& c : cases) {
        Tap("Canvas/MenuUI/BtnSetting");
        EXPECT_FALSE(Shown(c.panel));
        Tap(c.button);
        ASSERT_TRUE(Shown(c.panel)) << c.panel;
        auto* label = World().Find(c.label);
        ASSERT_NE(label, nullptr);
        EXPECT_FALSE(c.text->empty());
        EXPECT_EQ(label->GetComponent<eng::Label>()->text, *c.text);
        // The label and its parent must both have the full height of the text, 18100 for the
        // policy and 16300 for the agreement.
        const auto size = label->GetComponent<eng::RectTransform>()->sizeDelta;
        EXPECT_FLOAT_EQ(size.x, 524);
        EXPECT_FLOAT_EQ(size.y, c.height);
        const auto parent = label->parent()->GetComponent<eng::RectTransform>()->sizeDelta;
        EXPECT_FLOAT_EQ(parent.x, 0);
        EXPECT_FLOAT_EQ(parent.y, c.height);

        Tap(c.close);
        EXPECT_FALSE(Shown(c.panel)) << c.panel;
        // The settings dialog is closed too, so the next round can start from the menu's button
        // again.
        Tap("CloseButton_SettingPanel");
    }

    // The settings page has the same two buttons.
    auto& page = OpenSettingsPage();
    Tap(*Under(&page, "Setting/UserAgreementButton"));
    EXPECT_TRUE(Shown("UserAgreementPanel"));
    ClientEventManager::Instance()->DispatchClientEvent(ClientEventType::OpenUserAgreementPanel, {});
    EXPECT_TRUE(Shown("UserAgreementPanel"));
    Tap("CloseButton_UserAgreement");
    EXPECT_FALSE(Shown("UserAgreementPanel"));
}

// A publisher text that cannot be shown counts as missing: one error line naming it, and it and
// everything loaded after it keep their old values.
TEST_F(PanelsTest, BadPublisherTextsAreRefusedLikeMissingOnes) {
    using namespace std::string_literals;
    namespace fs = std::filesystem;
    const fs::path dir = CopyAssets() / "resources";
    // Only read from, to put intact texts back; the damage is done in the copy.
    const fs::path source = fs::path(SKIMBALL_ASSETS_DIR) / "resources";
    const struct {
        const char* file;
        // The s suffix keeps the zero bytes inside a literal, where a plain one would end at the
        // first. The literal with 0x7F is split because the E and F after it would be read as more
        // hex digits.
        std::string bytes;  // empty with huge: a sparse 1 MB file
        bool huge;
        const char* says;
    } cases[] = {
        {"用户协议_Varlo.txt", "\xFF\xFEp\0o\0l\0"s, false, "not UTF-8 at byte 0"},  // UTF-16
        {"隐私政策_Varlo.txt", "", false, "holds no text"},
        {"隐私政策_Varlo.txt", " \r\n\t", false, "holds no text"},
        {"隐私政策_Varlo.txt",
         "\x7F"
         "ELF\x02\x01\x01\0\0"s,
         false, "control character 0x7F"},
        {"用户协议_Varlo.txt", "", true, "too large"},
    };
    for (const auto& c : cases) {
        // Both files are restored each round, so the one damaged next is the only bad one.
        for (const char* f : {"用户协议_Varlo.txt", "隐私政策_Varlo.txt"})
            fs::copy_file(source / f, dir / f, fs::copy_options::overwrite_existing);
        // The stream is a temporary and closes at the end of this statement, so the bytes are on
        // disk before the resize and the load.
        std::ofstream(dir / c.file, std::ios::binary | std::ios::trunc) << c.bytes;
        if (c.huge) fs::resize_file(dir / c.file, 1u << 20);
        // Marker values: whatever the loader leaves alone can be recognised afterwards.
        PrivacyPolicyTool::PrivacyPolicyContent = "old policy";
        PrivacyPolicyTool::UserAgreementContent = "old agreement";
        PrivacyPolicyTool::UserAgreementHeight = PrivacyPolicyTool::PrivacyPolicyHeight = 7;

        eng::ScopedLogCapture log;
        PrivacyPolicyTool::LoadVarloContent();
        const auto lines = log->Lines();
        ASSERT_EQ(lines.size(), 1u) << c.says;
        EXPECT_EQ(lines[0].level, eng::LogLevel::Error);
        EXPECT_NE(lines[0].text.find(fs::path(c.file).stem().string()), std::string::npos) << lines[0].text;
        EXPECT_NE(lines[0].text.find(c.says), std::string::npos) << lines[0].text;
        // The policy is loaded first. A bad policy leaves both texts old; a bad agreement comes
        // after the policy was replaced, so only the agreement stays old. The heights come after
        // both texts and keep their 7 in every case.
        const bool policyBad = std::string(c.file).starts_with("隐私政策");
        EXPECT_EQ(PrivacyPolicyTool::PrivacyPolicyContent == "old policy", policyBad) << c.says;
        EXPECT_EQ(PrivacyPolicyTool::UserAgreementContent, "old agreement") << c.says;
        EXPECT_EQ(PrivacyPolicyTool::UserAgreementHeight, 7);
        EXPECT_EQ(PrivacyPolicyTool::PrivacyPolicyHeight, 7);
    }
}

TEST_F(PanelsTest, ContactAndHelpStayOffOnThisChannel) {
    StartGame();
    EXPECT_FALSE(Shown("EmailButton"));
    EXPECT_FALSE(Shown("EmailPanel"));
    // The panel itself still works when asked for.
    ClientEventManager::Instance()->DispatchClientEvent(ClientEventType::OpenEmailPanel, {});
    EXPECT_TRUE(Shown("EmailPanel"));
    Tap("Btn_Close_UserPanel");
    EXPECT_FALSE(Shown("EmailPanel"));

    // The panel is switched off, so it is looked up among the inactive objects as well.
    auto* help = World().FindIncludingInactive("HelperPanel");
    ASSERT_NE(help, nullptr);
    EXPECT_FALSE(help->activeSelf());
    auto* component = help->GetComponent<HelperPanel>();
    ASSERT_NE(component, nullptr);
    EXPECT_FALSE(component->m_btnHelp) << "children are never looked up";
    EXPECT_FALSE(component->m_objPanel);
}

TEST_F(PanelsTest, TheSettingsDialogClosesUpOverTheHiddenContactButton) {
    StartGame();
    ClientEventManager::Instance()->DispatchClientEvent(ClientEventType::OpenSettingPanel, {});
    World().Tick();
    ASSERT_TRUE(Shown("SettingPanel"));
    // Top to bottom: the title, the buttons shown, 关闭; the space between any two is the same
    // few tens of units, none the height of the button that is not there.
    eng::GameObject& panel = *World().Find("Canvas/SettingPanel");
    // Filled in the order of the names, which must be top to bottom for the gaps below. Inactive
    // objects are left out, so the five names give four rectangles, with none for EmailButton.
    std::vector<eng::Rect> shown;
    for (const char* name :
         {"Title", "PrivacyPolicyButton", "UserAgreementButton", "EmailButton", "CloseButton_SettingPanel"})
        for (const auto* rect : panel.GetComponentsInChildren<eng::RectTransform>(false))
            if (rect->gameObject().name() == name) shown.push_back(rect->CanvasRect());
    ASSERT_EQ(shown.size(), 4u);
    // A rectangle's y is its lower edge, so the gap is the upper row's y less the top of the row
    // under it. With an upper y of 300 and a lower row at 100 with height 100, the gap is 100 and
    // passes.
    for (size_t i = 1; i < shown.size(); ++i)
        EXPECT_LT(shown[i - 1].y - (shown[i].y + shown[i].height), 120.0f) << "between rows " << i - 1 << " and " << i;
}

TEST_F(PanelsTest, CompatibilitySwitchReachesTheGestureFacility) {
    StartGame();
    auto* gesture = World().FindObjectOfType<eng::TouchGesture>(true);
    auto* compatibility = World().FindObjectOfType<UICompatibility>(true);
    ASSERT_NE(gesture, nullptr);
    ASSERT_NE(compatibility, nullptr);
    // Set both ways, so a uiMode that merely started out right cannot pass.
    compatibility->SetCompatibility(true);
    EXPECT_TRUE(gesture->uiMode);
    compatibility->SetCompatibility(false);
    EXPECT_FALSE(gesture->uiMode);
}

// Leaves out StartGame on purpose: the login stays unconfirmed, and the tap on the button beneath
// it must open nothing.
TEST_F(PanelsTest, LoginPanelCoversThePanelsButtons) {
    LoadGame();
    World().Tick();
    Tap("Canvas/MenuUI/BtnSetting");
    EXPECT_FALSE(Shown("SettingPanel"));
}

}  // namespace
