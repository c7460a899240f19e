/*
 * Turns lists of argument strings into an options struct plus a list of error texts, and checks
 * both halves. One call mixes bare flags with options that take a value, and others look at
 * defaults, implied flags and rejected input. A table of bad arguments shows that a mistake costs
 * one error and no other setting. The usage text is searched for the option names, two of which
 * the parsing tests do not pass.
 */
#include "app/AppOptions.h"

#include <gtest/gtest.h>

namespace {

using app::ParseOptions;

TEST(AppOptions, ReadsEveryOption) {
    // Bare flags sit between options with values, so an option that took one argument too many or
    // too few would shift what follows and show up below.
    const auto p = ParseOptions(
        {"--headless",    "--autoplay", "3",        "--script",     "s.txt", "--screenshot", "a.png", "--frames",
         "120",           "--prefs",    "p.db",     "--dump-prefs", "--log", "l.txt",        "--sdk", "sim",
         "--dev",         "--seed",     "42",       "--font",       "f.ttf", "--assets",     "as",    "--demo",
         "--frame-stats", "--size",     "720x1280", "--tier",       "2",     "--order",      "5"});
    EXPECT_TRUE(p.errors.empty());
    const app::AppOptions& o = p.options;
    EXPECT_TRUE(o.headless && o.dumpPrefs && o.dev && o.demo && o.frameStats);
    EXPECT_FALSE(o.help);
    EXPECT_EQ(o.autoplay, 3);
    EXPECT_EQ(o.frames, 120);
    EXPECT_EQ(o.seed, 42u);
    EXPECT_EQ(o.sdk, app::SdkChoice::Simulated);
    EXPECT_EQ(o.width, 720);
    EXPECT_EQ(o.height, 1280);
    EXPECT_EQ(o.script, "s.txt");
    EXPECT_EQ(o.screenshot, "a.png");
    EXPECT_EQ(o.prefs, "p.db");
    EXPECT_EQ(o.log, "l.txt");
    EXPECT_EQ(o.font, "f.ttf");
    EXPECT_EQ(o.assets, "as");
    EXPECT_EQ(o.tier, 2);
    EXPECT_EQ(o.order, 5);
}

TEST(AppOptions, TheEconomyReportPlaysHeadless) {
    // Nothing here asks for headless: the report option has to switch it on by itself.
    const auto p = ParseOptions({"--economy-report"});
    EXPECT_TRUE(p.errors.empty());
    EXPECT_TRUE(p.options.economyReport);
    EXPECT_TRUE(p.options.headless);
}

TEST(AppOptions, DefaultsWithoutArguments) {
    const auto p = ParseOptions({});
    EXPECT_TRUE(p.errors.empty());
    EXPECT_FALSE(p.options.headless);
    EXPECT_EQ(p.options.autoplay, 0);
    EXPECT_EQ(p.options.frames, -1);
    EXPECT_EQ(p.options.sdk, app::SdkChoice::Simulated);
    // The seed is optional, so a run without one can be told from a run seeded with 0.
    EXPECT_FALSE(p.options.seed.has_value());
    EXPECT_EQ(p.options.width, 540);
    EXPECT_EQ(p.options.height, 960);
}

// Each bad argument is reported once and leaves the default in place; what follows still parses.
TEST(AppOptions, BadArgumentsFallBackToDefaults) {
    struct Case {
        std::vector<std::string> args;
        std::string errorMentions;
    };
    // The twenty-digit frame count is too large for 64 bits, and 12abc must not pass as 12.
    const Case cases[] = {
        {{"--bogus"}, "--bogus"},
        {{"--autoplay"}, "needs a value"},
        {{"--autoplay", "zero"}, "--autoplay"},
        {{"--autoplay", "0"}, "--autoplay"},
        {{"--autoplay", "-2"}, "--autoplay"},
        {{"--frames", "12abc"}, "--frames"},
        {{"--frames", "99999999999999999999"}, "--frames"},
        {{"--seed", "-1"}, "--seed"},
        {{"--sdk", "android"}, "--sdk"},
        {{"--size", "720"}, "--size"},
        {{"--size", "0x0"}, "--size"},
        {{"--script", ""}, "--script"},
        {{"--tier", "0"}, "--tier"},
        {{"--order", "two"}, "--order"},
    };
    for (const auto& c : cases) {
        auto args = c.args;
        // A valid flag goes last. For a lone --autoplay the list becomes --autoplay --headless,
        // and the option must report its missing value instead of taking --headless as one.
        args.push_back("--headless");
        const auto p = ParseOptions(args);
        // Fatal, because the next line reads errors[0].
        ASSERT_EQ(p.errors.size(), 1u) << c.args[0];
        EXPECT_NE(p.errors[0].find(c.errorMentions), std::string::npos) << p.errors[0];
        EXPECT_TRUE(p.options.headless) << c.args[0];
        EXPECT_EQ(p.options.autoplay, 0);
        EXPECT_EQ(p.options.frames, -1);
        EXPECT_EQ(p.options.sdk, app::SdkChoice::Simulated);
        EXPECT_EQ(p.options.width, 540);
        EXPECT_TRUE(p.options.script.empty());
        EXPECT_FALSE(p.options.tier || p.options.order);
    }
}

TEST(AppOptions, UsageNamesEveryOption) {
    const std::string usage = app::Usage();
    // A plain substring search is enough, since no name here lies inside another: --dump-prefs has
    // a single dash before prefs, so it cannot stand in for --prefs.
    for (const char* o :
         {"--help",       "--headless",    "--autoplay", "--script",      "--screenshot",  "--frames", "--prefs",
          "--dump-prefs", "--log",         "--sdk",      "--dev",         "--seed",        "--font",   "--assets",
          "--demo",       "--frame-stats", "--size",     "--export-save", "--import-save", "--tier",   "--order"})
        EXPECT_NE(usage.find(o), std::string::npos) << o;
}

}  // namespace
