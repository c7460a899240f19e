// The 存档 panel as a player meets it: from the settings page, the export copies the code, the
// import shows what a code holds beside what the player has and replaces nothing before 确认导入,
// a code that cannot be read says 存档码无效, and 撤销 brings the old progress back.
#include "engine/Clipboard.h"
#include "game/SaveTransfer.h"
#include "tests/game/GameSceneFixture.h"
#include "ui/SavePanel.h"

namespace {

class SavePanelTest : public GameSceneTest {
protected:
    void SetUp() override {
        GameSceneTest::SetUp();
        eng::Clipboard::Install(nullptr);
        eng::Clipboard::kept().clear();
    }
    static SavePanel& Panel() { return *World().FindObjectOfType<SavePanel>(true); }
    static std::string Text(const eng::Handle<eng::Label>& label) { return label ? label->text : "<unwired>"; }
    static bool Up(const eng::Handle<eng::GameObject>& o) { return o && o->activeInHierarchy(); }
    void OpenPanel() {
        Click("SettingBtn");
        Click("SaveBtn");
        ASSERT_TRUE(Panel().isOpen());
    }
    // What a player types or pastes lands in the field as the host's text input delivers it.
    static void Enter(const std::string& text) {
        Click("CodeField");
        Panel().field->Type(text);
        World().Tick();
    }
    static SaveProgress Other() {
        SaveProgress p;
        p.coin = 48'000;
        p.levels = {9, 6, 4};
        p.raceLevel = 77;
        p.skins = 0b1011;
        p.worn = 3;
        return p;
    }
};

TEST_F(SavePanelTest, TheExportShowsTheCodeAndCopiesIt) {
    eng::PlayerPrefs::SetInt("Coin", 4200);
    Load();
    OpenPanel();
    Click("ExportBtn");
    const std::string code = SaveTransfer::ExportCode();
    EXPECT_EQ(eng::Clipboard::kept(), code);
    EXPECT_EQ(Text(Panel().copyText), SavePanel::kCopied);
    EXPECT_EQ(Text(Panel().codeText), SavePanel::InLines(code));
    // What is shown, read back by hand, is the code.
    EXPECT_EQ(*SaveCode::Decode(Text(Panel().codeText)).progress, SaveTransfer::Read());

    // A host that cannot copy says how to copy by hand.
    struct NoClipboard : eng::ClipboardHost {
        void Copy(const std::string&, std::function<void(bool)> done) override { done(false); }
        void Paste(std::function<void(const std::string&)> done) override { done(""); }
    };
    eng::Clipboard::Install(std::make_unique<NoClipboard>());
    Click("CopyBtn");
    EXPECT_EQ(Text(Panel().copyText), SavePanel::kCopyByHand);
    eng::Clipboard::Install(nullptr);
}

TEST_F(SavePanelTest, AnImportShowsTheCodeBesideNowAndChangesNothingBeforeTheConfirm) {
    eng::PlayerPrefs::SetInt("Coin", 300);
    Load();
    const SaveProgress before = SaveTransfer::Read();
    OpenPanel();
    Click("ImportBtn");
    EXPECT_FALSE(Up(Panel().confirmBtn));
    EXPECT_FALSE(Up(Panel().undoBtn));

    // Refused, whatever is wrong with it: one message, no confirm, nothing changed.
    const std::string code = SaveCode::Encode(Other());
    for (const std::string& bad : {std::string("hello"), code.substr(0, code.size() - 3), "4" + code.substr(1)}) {
        Panel().field->SetText("");
        Enter(bad);
        EXPECT_EQ(Text(Panel().message), "存档码无效") << bad;
        EXPECT_FALSE(Up(Panel().confirmBtn)) << bad;
        EXPECT_FALSE(Up(Panel().compare)) << bad;
    }
    EXPECT_EQ(SaveTransfer::Read(), before);

    // Pasted from the clipboard, with what copying around it adds.
    eng::Clipboard::kept() = "\n " + code.substr(0, 17) + "\r\n" + code.substr(17) + " \n";
    Click("PasteBtn");
    EXPECT_EQ(Panel().field->text(), code.substr(0, 17) + "  " + code.substr(17)) << "one line";
    EXPECT_EQ(Text(Panel().message), "");
    ASSERT_TRUE(Up(Panel().confirmBtn));
    EXPECT_EQ(Text(Panel().codeSide), "存档码\n48K\nLv9\nLv6\nLv4\n3\n77");
    EXPECT_EQ(Text(Panel().nowSide), "当前\n300\nLv1\nLv1\nLv1\n0\n0");
    EXPECT_EQ(SaveTransfer::Read(), before) << "nothing replaced before the confirm";

    Click("ConfirmImportBtn");
    EXPECT_EQ(SaveTransfer::Read(), Other());
    EXPECT_EQ(Text(Panel().message), SavePanel::kImported);
    EXPECT_FALSE(Up(Panel().confirmBtn));
    ASSERT_TRUE(Up(Panel().undoBtn));
    EXPECT_NE(Text(Panel().undoText).find("金币 300"), std::string::npos) << Text(Panel().undoText);

    // Closing shows the menu of the new progress: its gold, its worn skin, its levels.
    Click("SaveCloseBtn");
    World().Tick();
    EXPECT_FALSE(Panel().isOpen());
    EXPECT_EQ(game()->TotalCoin->text, "48K");
    EXPECT_EQ(game()->affixedMutliTxt->text, "X" + std::to_string(economy::Mutli(game()->awardVal->affixedGolds, 9)));
    EXPECT_EQ(ShopManager::Instance->itemList[3]->selected->activeSelf(), true);
}

TEST_F(SavePanelTest, OneUndoInThePanelBringsTheReplacedProgressBack) {
    eng::PlayerPrefs::SetInt("Coin", 300);
    eng::PlayerPrefs::SetInt("skin0", 1);
    Load();
    const SaveProgress before = SaveTransfer::Read();
    OpenPanel();
    Click("ImportBtn");
    Enter(SaveCode::Encode(Other()));
    Click("ConfirmImportBtn");
    ASSERT_EQ(SaveTransfer::Read(), Other());
    Click("UndoBtn");
    EXPECT_EQ(SaveTransfer::Read(), before);
    EXPECT_EQ(Text(Panel().message), SavePanel::kUndone);
    EXPECT_FALSE(Up(Panel().undoBtn)) << "one undo";
    Click("SaveCloseBtn");
    World().Tick();
    EXPECT_EQ(game()->TotalCoin->text, "300");
}

}  // namespace
