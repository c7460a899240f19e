// The page's query as options: what a page takes, how its values are decoded, what it leaves.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/AppOptions.h"
#include "app/PageQuery.h"

namespace {

struct Case {
    const char* query;
    std::vector<std::string> args;
    bool autopilot;
    std::vector<std::string> ignored;
};

TEST(PageQueryTest, TakesWhatAPageMayAndDecodesIt) {
    const Case cases[] = {
        {"", {}, false, {}},
        {"?", {}, false, {}},
        {"?seed=3&dev=1&autopilot=1", {"--seed", "3", "--dev"}, true, {}},
        {"seed=7&autopilot", {"--seed", "7"}, true, {}},
        {"?autopilot=0&dev=0", {}, false, {}},
        {"?sdk=default&sim-fault=never-answers", {"--sdk", "default", "--sim-fault", "never-answers"}, false, {}},
        // Files and windows are the desktop's business.
        {"?prefs=/etc/passwd&screenshot=x.png&v=abc", {}, false, {"prefs", "screenshot", "v"}},
        {"?s%65ed=1%32&&sdk=a+b", {"--seed", "12", "--sdk", "a b"}, false, {}},
        // A broken escape stays as it is.
        {"?seed=%zz%4&x%=1", {"--seed", "%zz%4"}, false, {"x%"}},
    };
    for (const Case& c : cases) {
        const app::PageQuery q = app::ParsePageQuery(c.query);
        EXPECT_EQ(q.args, c.args) << c.query;
        EXPECT_EQ(q.autopilot, c.autopilot) << c.query;
        EXPECT_EQ(q.ignored, c.ignored) << c.query;
    }
}

TEST(PageQueryTest, ItsOptionsParseAsTheDesktopsDo) {
    const app::ParsedOptions p = app::ParseOptions(app::ParsePageQuery("?seed=5&dev=1").args);
    EXPECT_TRUE(p.errors.empty());
    ASSERT_TRUE(p.options.seed.has_value());
    EXPECT_EQ(*p.options.seed, 5u);
    EXPECT_TRUE(p.options.dev);
}

}  // namespace
