#include <any>
#include <fstream>

#include "engine/ui/RectTransform.h"
#include "race/PlayerController.h"
#include "tests/shop/GameSceneFixture.h"

namespace {

// Records every "skin_change" the shop sends.
class SkinListener : public eng::Component {
public:
    std::vector<SkinSerial> received;
    void Awake() override {
        EventManager::Instance().AddEventListener(ShopManager::SKIN_CHANGE,
                                                  EventHandlerDelegate::Bind(this, &SkinListener::OnSkin));
    }
    void OnDestroy() override {
        // Binds the same object and method as in Awake, which is how the listener is found again.
        // Left registered, it would be called after its component is gone.
        EventManager::Instance().RemoveEventListener(ShopManager::SKIN_CHANGE,
                                                     EventHandlerDelegate::Bind(this, &SkinListener::OnSkin));
    }
    // The cast throws if the event carries any other type. What is kept is a copy, so earlier
    // entries stay readable after the scene reloads.
    void OnSkin(const std::any& param) { received.push_back(std::any_cast<SkinSerial>(param)); }
};

class ShopTest : public GameSceneFixture {
protected:
    void StartGame() {
        LoadGame();
        World().Tick();
        // Fresh prefs bring up the login panel, so it is confirmed before a test taps the shop.
        ConfirmLogin();
        ASSERT_NE(ShopManager::Instance, nullptr);
    }
    static eng::GameObject* Cell(int i) { return World().Find("super" + std::to_string(i)); }
    // Dereferences without a check, so use it only for cells that exist.
    static SkinItem& Item(int i) { return *Cell(i)->GetComponent<SkinItem>(); }
    // The odd default tells a missing key from a balance of zero.
    static int Coin() { return eng::PlayerPrefs::GetInt("Coin", -100); }
    static bool Selected(int i) { return Item(i).selected->activeSelf(); }
    static int Price(int i) { return ShopManager::Instance->skinList[static_cast<size_t>(i)].price; }
};

TEST_F(ShopTest, CellsAreBuiltPerSkinAndTheStripFitsOneRow) {
    StartGame();
    auto& shop = *ShopManager::Instance;
    ASSERT_EQ(shop.skinList.size(), 8u);
    ASSERT_EQ(shop.itemList.size(), 8u);
    for (int i = 0; i < 8; ++i) {
        ASSERT_NE(Cell(i), nullptr) << i;
        EXPECT_EQ(Item(i).ID, i);
        EXPECT_EQ(Item(i).skinSerial.texture, "skin" + std::to_string(i));
        EXPECT_EQ(Under(Cell(i), "icon")->GetComponent<eng::Image>()->sprite, "skin_icon" + std::to_string(i));
        EXPECT_EQ(Under(Cell(i), "light/price")->GetComponent<eng::Label>()->text, GameManager::GetValueStr(Price(i)));
        EXPECT_EQ(Item(i).speedTxt->text, std::to_string(shop.skinList[static_cast<size_t>(i)].awardGold));
        EXPECT_TRUE(Item(i).luck->activeSelf());
        EXPECT_FALSE(Selected(i));
    }
    EXPECT_EQ(shop.skinList[0].speed, 25) << "42 in the data minus 17";
    auto* grid = shop.gameObject().GetComponent<eng::GridLayoutGroup>();
    auto* rect = shop.gameObject().GetComponent<eng::RectTransform>();
    EXPECT_FLOAT_EQ(rect->sizeDelta.x, grid->cellSize.x * 8 + grid->paddingLeft + grid->spacing.x * 7);
    EXPECT_FLOAT_EQ(rect->sizeDelta.y, grid->cellSize.y);
}

// However many skins there are, the row scrolls within the shop: a drag brings the last card
// onto the canvas, and a drag is no tap on the card it began on.
TEST_F(ShopTest, TheStripScrollsSoEveryCardCanBeReached) {
    StartGame();
    auto* view = World().Find("Canvas/MenuUI/SkinShop/SkinView");
    ASSERT_NE(view, nullptr);
    const eng::Rect viewRect = view->GetComponent<eng::RectTransform>()->CanvasRect();
    auto cellRect = [](int i) { return Cell(i)->GetComponent<eng::RectTransform>()->CanvasRect(); };
    ASSERT_GT(cellRect(7).x + cellRect(7).width, viewRect.x + viewRect.width) << "eight cards fit: nothing to test";
    EXPECT_GE(cellRect(0).x, viewRect.x);

    eng::PlayerPrefs::SetInt("Coin", Price(0));
    const auto start = eng::EventSystem::ScreenCenter(*Under(Cell(1), "light"));
    ASSERT_TRUE(start);
    eng::Input::PointerDown(*start);
    World().Tick();
    for (int step = 1; step <= 20; ++step) {
        eng::Input::PointerMove({start->x - 60.0f * step, start->y});
        World().Tick();
    }
    eng::Input::PointerUp({start->x - 1200, start->y});
    World().Tick();
    World().RunSeconds(2);  // the glide ends at the row's end
    EXPECT_EQ(Coin(), Price(0)) << "the drag bought nothing";
    EXPECT_LE(cellRect(7).x + cellRect(7).width, viewRect.x + viewRect.width + 0.5f);
    EXPECT_GE(cellRect(7).x, viewRect.x);

    eng::PlayerPrefs::SetInt("Coin", Price(7));
    Tap(*Under(Cell(7), "light"));
    EXPECT_EQ(eng::PlayerPrefs::GetInt("skin7", -1), 1);
}

// A bought skin is worn by a tap anywhere on its card, and the worn card says so in words.
TEST_F(ShopTest, ATapOnAnyPartOfABoughtCardWearsIt) {
    StartGame();
    for (int skin : {0, 1}) {
        eng::PlayerPrefs::SetInt("Coin", Price(skin));
        Tap(*Under(Cell(skin), "light"));
        ASSERT_EQ(eng::PlayerPrefs::GetInt("skin" + std::to_string(skin), -1), 1);
        EXPECT_FALSE(Selected(skin)) << "buying does not wear";
    }
    // Where the price was ("light", now hidden, and "wear" under it), the caption, the award, the
    // card's plain back: each wears the skin, the other one worn before each tap.
    const char* parts[] = {"light", "awardCaption", "speedTxt", "coin", "icon", "wear", ""};
    int skin = 0;
    for (const char* part : parts) {
        skin = 1 - skin;
        ShopManager::Instance->ChangeSkinBaseGold(1 - skin, ShopManager::Instance->skinList[0]);
        const eng::Rect card = Cell(skin)->GetComponent<eng::RectTransform>()->CanvasRect();
        eng::GameObject* at = *part ? Under(Cell(skin), part) : Cell(skin);
        ASSERT_NE(at, nullptr) << part;
        // The card's own back: a point near its top corner, clear of every part.
        if (!*part) {
            auto* canvas = Cell(skin)->GetComponent<eng::RectTransform>()->canvas();
            const eng::Vec2 p = canvas->CanvasToScreen({card.x + 6, card.y + card.height - 6});
            eng::Input::PointerDown(p);
            World().Tick();
            eng::Input::PointerUp(p);
            World().Tick();
        } else {
            Tap(*at);
        }
        EXPECT_EQ(eng::PlayerPrefs::GetInt("Skin_Index", -1), skin) << "a tap on " << (*part ? part : "the card");
        for (int i = 0; i < 4; ++i) EXPECT_EQ(Selected(i), i == skin) << (*part ? part : "the card") << " " << i;
    }
    // The mark reads at phone size: a frame and a label as large as the rest of the card's text.
    auto* label = Under(Cell(skin), "selected/worn/Label")->GetComponent<eng::Label>();
    EXPECT_EQ(label->text, "使用中");
    EXPECT_GE(label->fontSize, 36);
    EXPECT_NE(Under(Cell(skin), "selected/Top"), nullptr);

    // A locked card still refuses, wherever it is tapped, and its price still buys.
    eng::PlayerPrefs::SetInt("Coin", 0);
    Tap(*Under(Cell(4), "awardCaption"));
    EXPECT_EQ(eng::PlayerPrefs::GetInt("Skin_Index", -1), skin);
    EXPECT_FALSE(Selected(4));
    eng::PlayerPrefs::SetInt("Coin", Price(4));
    Tap(*Under(Cell(4), "light"));
    EXPECT_EQ(eng::PlayerPrefs::GetInt("skin4", -1), 1);
    EXPECT_FALSE(Selected(4));
}

TEST_F(ShopTest, BuyingWithExactGoldLeavesNoneAndDoesNotWear) {
    StartGame();
    // Exactly the price, the lowest balance that buys. RefusalsChangeNothing tries one coin less.
    eng::PlayerPrefs::SetInt("Coin", Price(1));
    Tap(*Under(Cell(1), "light"));
    EXPECT_EQ(Coin(), 0);
    EXPECT_EQ(eng::PlayerPrefs::GetInt("skin1", -1), 1);
    EXPECT_FALSE(Item(1).luck->activeSelf());
    EXPECT_FALSE(Item(1).lights->activeSelf());
    EXPECT_EQ(eng::PlayerPrefs::GetInt("Skin_Index", -1), -1);
    EXPECT_FALSE(Selected(1));

    // Never charged twice, were the button still there.
    eng::PlayerPrefs::SetInt("Coin", 5000);
    // Called directly, because the button was hidden by the purchase and can't be tapped any more.
    Item(1).buy();
    EXPECT_EQ(Coin(), 5000);
    EXPECT_EQ(eng::PlayerPrefs::GetInt("skin1", -1), 1);
}

TEST_F(ShopTest, RefusalsChangeNothing) {
    StartGame();
    eng::PlayerPrefs::SetInt("Coin", Price(3) - 1);
    Tap(*Under(Cell(3), "light"));
    EXPECT_EQ(Coin(), Price(3) - 1);
    // Checks for the key itself, since a refused purchase must not even write a zero.
    EXPECT_FALSE(eng::PlayerPrefs::HasKey("skin3"));
    EXPECT_TRUE(Item(3).luck->activeSelf());

    Tap(*Under(Cell(3), "icon"));  // locked
    EXPECT_FALSE(eng::PlayerPrefs::HasKey("Skin_Index"));
    EXPECT_FALSE(Selected(3));
}

TEST_F(ShopTest, WornSkinReachesTheBallAndComesBackAfterAReload) {
    StartGame();
    auto& listenerObject = World().CreateObject("SkinListener");
    // Has to survive the reload below, so that one list holds the events from before and after it.
    World().DontDestroyOnLoad(listenerObject);
    auto* listener = &listenerObject.AddComponent<SkinListener>();
    eng::PlayerPrefs::SetInt("Coin", Price(2) + Price(4));
    // Two purchases and two wears follow, but only the wears send an event, so two are expected.
    // Wearing skin 2 last must also clear the mark on skin 4.
    Tap(*Under(Cell(2), "light"));
    Tap(*Under(Cell(4), "light"));
    Tap(*Under(Cell(4), "icon"));
    Tap(*Under(Cell(2), "icon"));
    EXPECT_EQ(eng::PlayerPrefs::GetInt("Skin_Index", -1), 2);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(Selected(i), i == 2) << i;
    ASSERT_EQ(listener->received.size(), 2u);
    EXPECT_EQ(listener->received.back().texture, "skin2");

    // The run that follows flies with the worn skin.
    const SkinSerial skin2 = ShopManager::Instance->skinList[2];
    auto* ball = World().FindObjectOfType<PlayerController>(true);
    ASSERT_NE(ball, nullptr);
    EXPECT_FLOAT_EQ(ball->speed, static_cast<float>(skin2.speed));
    EXPECT_FLOAT_EQ(ball->skinBaseGold, static_cast<float>(skin2.awardGold));

    // Every later scene wears it again before its first run.
    Reload();
    for (int i = 0; i < 8; ++i) EXPECT_EQ(Selected(i), i == 2) << i;
    // The third event comes from the reload alone, as nothing was tapped since the second.
    ASSERT_EQ(listener->received.size(), 3u);
    EXPECT_EQ(listener->received.back().texture, "skin2");
    EXPECT_EQ(listener->received.back().speed, skin2.speed);
    EXPECT_EQ(listener->received.back().awardGold, skin2.awardGold);
    // The ball has to be looked up again, since the old one went away with its scene.
    ball = World().FindObjectOfType<PlayerController>(true);
    ASSERT_NE(ball, nullptr);
    World().Tick();
    EXPECT_FLOAT_EQ(ball->speed, static_cast<float>(skin2.speed));
    EXPECT_FLOAT_EQ(ball->skinBaseGold, static_cast<float>(skin2.awardGold));
}

TEST_F(ShopTest, StoredIndexOfNoSkinWearsNothing) {
    // With eight skins, 8 is the first index past the end, 42 is far beyond it and -2 lies below
    // the start.
    for (int stored : {8, 42, -2}) {
        // Each value gets its own first launch. The log capture starts after the reset, so it
        // holds only lines from this load.
        ResetWorld();
        eng::ScopedLogCapture log;
        eng::PlayerPrefs::SetInt("Skin_Index", stored);
        LoadGame();
        World().Tick();
        for (int i = 0; i < 8; ++i) EXPECT_FALSE(Selected(i)) << stored;
        EXPECT_TRUE(log->Contains("Skin_Index " + std::to_string(stored), eng::LogLevel::Error)) << stored;
        EXPECT_EQ(eng::PlayerPrefs::GetInt("Skin_Index", 0), stored) << "left for a longer skin list";
    }
}

// The skins on sale are the lines of the skin file: one more line is one more cell.
TEST_F(ShopTest, TheSkinFileDecidesHowManySkinsAreOnSale) {
    const auto dir = CopyAssets();
    // The temporary stream closes at the end of the statement, so the line is on disk before the
    // scene reads it. Being the ninth line it becomes skin 8, with price 90000 and award 70.
    std::ofstream(dir / "resources/datas/skinData.txt", std::ios::app)
        << "8,90000,58,70,extra\n";  // the file ends in a line break
    LoadGame();
    World().Tick();
    ASSERT_NE(ShopManager::Instance, nullptr);
    ASSERT_EQ(ShopManager::Instance->itemList.size(), 9u);
    EXPECT_EQ(ShopManager::Instance->skinList[8].texture, "skin8");
    EXPECT_EQ(ShopManager::Instance->skinList[8].price, 90000);
    EXPECT_EQ(ShopManager::Instance->skinList[8].awardGold, 70);
}

// No skin lines, or no file: an empty shop and one error line, the game plays on.
TEST_F(ShopTest, MissingSkinDataLeavesAnEmptyShopAndSaysSo) {
    const auto dir = CopyAssets();
    // Truncating leaves just the header line, which must not be taken for a skin.
    std::ofstream(dir / "resources/datas/skinData.txt", std::ios::trunc) << "id,price,speed+17,award_gold\n";
    eng::ScopedLogCapture log;
    LoadGame();
    World().Tick();
    ASSERT_NE(ShopManager::Instance, nullptr);
    EXPECT_TRUE(ShopManager::Instance->itemList.empty());
    EXPECT_TRUE(log->Contains("no skins", eng::LogLevel::Error));

    std::filesystem::remove(dir / "resources/datas/skinData.txt");
    // Without this, the error from the header-only file would satisfy the check for the missing
    // file.
    log->Clear();
    Reload();
    EXPECT_TRUE(log->Contains("skin", eng::LogLevel::Error));
    EXPECT_TRUE(ShopManager::Instance->itemList.empty());
}

// The strip's width with the example numbers: 200 wide cells, 20 apart, 10 in from the left.
TEST_F(ShopTest, StripWidthFollowsItsGrid) {
    auto& strip = World().CreateObject("Strip");
    strip.AddComponent<eng::RectTransform>();
    auto& grid = strip.AddComponent<eng::GridLayoutGroup>();
    grid.cellSize = {200, 150};
    grid.spacing = {20, 0};
    grid.paddingLeft = 10;
    auto& cell = World().CreateObject("Cell");
    // Gives every cell made from this template the rectangle that a laid-out cell needs.
    cell.SetTemplateBuilder([](eng::GameObject& c) { c.AddComponent<eng::RectTransform>(); });
    auto& shop = strip.AddComponent<ShopManager>();
    // The template and the three default skins are set before the tick, so the shop has them when
    // it sizes the strip.
    shop.skinItem = cell.handle();
    shop.skinList.assign(3, SkinSerial{});
    {
        eng::ScopedLogCapture quiet;
        World().Tick();
    }
    // Three cells and two gaps: 600 + 10 + 40 = 650 wide, and one cell high.
    EXPECT_FLOAT_EQ(strip.GetComponent<eng::RectTransform>()->sizeDelta.x, 200 * 3 + 10 + 20 * 2);
    EXPECT_FLOAT_EQ(strip.GetComponent<eng::RectTransform>()->sizeDelta.y, 150);
}

}  // namespace
