/*
 * Loads the game scene and checks what its FirstIn object does at start-up. IsLogin on the shared
 * NimboSDKCallback decides the course, so a test sets it before LoadGame: when false, a login is
 * asked for and the object is kept across scenes; when true, neither happens. The privacy text
 * heights and the SDK callbacks are set even after a login.
 */
#include "login/FirstIn.h"
#include "sdk/NimboSDKCallback.h"
#include "tests/shop/GameSceneFixture.h"

namespace {

class FirstInTest : public GameSceneFixture {
protected:
    void SetUp() override {
        GameSceneFixture::SetUp();
        NimboSDKInterface::UseDefault();
    }
    // Inactive objects are searched too, so null means the object is gone and not merely switched
    // off.
    static eng::GameObject* StartUp() { return World().FindIncludingInactive("FirstIn"); }
};

TEST_F(FirstInTest, FirstLaunchAsksForALoginAndABannerTwoSecondsIn) {
    eng::ScopedLogCapture log;
    LoadGame();
    EXPECT_EQ(log->Count("登录"), 1u);
    EXPECT_TRUE(NimboSDKCallback::InitCallback()->IsShowLogin);
    ASSERT_NE(StartUp(), nullptr);
    EXPECT_TRUE(StartUp()->dontDestroyOnLoad());
    EXPECT_EQ(PrivacyPolicyTool::PrivacyPolicyHeight, 18100);
    EXPECT_EQ(PrivacyPolicyTool::UserAgreementHeight, 16300);
    EXPECT_FALSE(PrivacyPolicyTool::PrivacyPolicyContent.empty());

    // 1.9 and then 2.1 seconds enclose the two-second mark, so a banner that comes too early fails
    // as well as one that comes late.
    World().RunSeconds(1.9f);
    EXPECT_FALSE(log->Contains("显示Banner:0"));
    World().RunSeconds(0.2f);
    EXPECT_EQ(log->Count("显示Banner:0"), 1u);
}

TEST_F(FirstInTest, AfterALoginOnlyTheCallbacksAndTextsAreRedone) {
    NimboSDKCallback::InitCallback()->IsLogin = true;
    eng::ScopedLogCapture log;
    LoadGame();
    EXPECT_FALSE(log->Contains("登录"));
    EXPECT_FALSE(NimboSDKCallback::InitCallback()->IsShowLogin);
    ASSERT_NE(StartUp(), nullptr);
    EXPECT_FALSE(StartUp()->dontDestroyOnLoad());
    EXPECT_TRUE(NimboSDKInterface::Instance().OnLoginSuccess);
    EXPECT_EQ(PrivacyPolicyTool::PrivacyPolicyHeight, 18100);
}

TEST_F(FirstInTest, CallbacksOutliveTheSceneThatSetThem) {
    LoadGame();
    World().Tick();
    auto& sdk = NimboSDKInterface::Instance();
    // The next scene's start-up sets them again; the old ones must still be safe to call.
    eng::Scene::Current().Destroy(*StartUp());
    // The tick lets the destruction take effect, and the null check proves that the callbacks
    // below run without the object that set them.
    World().Tick();
    ASSERT_EQ(StartUp(), nullptr);

    eng::ScopedLogCapture log;
    sdk.OnInitSDKSuccessful();
    sdk.OnInitSDKFail();
    sdk.OnLoginFail();
    // Checked between the two login callbacks, so that the later true can only come from
    // OnLoginSuccess.
    EXPECT_FALSE(NimboSDKCallback::InitCallback()->IsLogin);
    sdk.OnLoginSuccess();
    EXPECT_TRUE(NimboSDKCallback::InitCallback()->IsLogin);
    EXPECT_TRUE(log->Contains("初始化成功，登录游戏", eng::LogLevel::Debug));
    EXPECT_TRUE(log->Contains("SDK初始化失败！", eng::LogLevel::Debug));
    EXPECT_TRUE(log->Contains("登录失败！", eng::LogLevel::Error));
    EXPECT_TRUE(log->Contains("登录成功,进入游戏...", eng::LogLevel::Debug));
}

}  // namespace
