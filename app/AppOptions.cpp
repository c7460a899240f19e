/*
 * Turns the argument list into an AppOptions plus a list of complaints, and holds the help text.
 * ParseOptions walks the arguments once, left to right: switches and plain strings are looked up
 * in tables of pointers into the result, the rest go through a chain of branches. Numbers pass
 * through ToInt, directly or by way of ToSize and ToInsets, so syntax and range are checked in one
 * place. A rejected value leaves its field as it was, and a repeated option overwrites the earlier
 * one.
 */
#include "app/AppOptions.h"

#include <charconv>
#include <functional>
#include <map>

namespace app {

namespace {

// The whole text must be one decimal number within min and max, both included; otherwise the
// result is empty. Callers pick limits that fit the type they cast to, so the casts after it lose
// nothing.
std::optional<long long> ToInt(const std::string& text, long long min, long long max) {
    long long v = 0;
    const char* end = text.data() + text.size();
    auto [p, ec] = std::from_chars(text.data(), end, v);
    // from_chars stops at the first character it cannot use, so p != end is what refuses "12x".
    // Empty text and numbers too big for long long come back through ec. A leading minus is
    // parsed, and then left to the range check.
    if (ec != std::errc() || p != end || v < min || v > max) return std::nullopt;
    return v;
}

// "720x1280"
bool ToSize(const std::string& text, int& w, int& h) {
    // Splits at the first x, so in "720x12x80" the second part is "12x80", which ToInt refuses.
    const auto x = text.find('x');
    if (x == std::string::npos) return false;
    auto a = ToInt(text.substr(0, x), 64, 8192), b = ToInt(text.substr(x + 1), 64, 8192);
    if (!a || !b) return false;
    // Written only once both sides are valid, so a half-good size changes neither.
    w = static_cast<int>(*a);
    h = static_cast<int>(*b);
    return true;
}

// "40,0,30,0": top, right, bottom, left
bool ToInsets(const std::string& text, int (&out)[4]) {
    size_t from = 0;
    // For "40,0,30,0" the pieces start at 0, 3, 5 and 8. The first three must end at a comma; the
    // fourth runs to the end of the text, so a fifth number leaves "4,5" in the last piece and
    // ToInt refuses it. On failure out may already hold the earlier edges, so the caller must look
    // at the result first.
    for (int i = 0; i < 4; ++i) {
        const size_t comma = i < 3 ? text.find(',', from) : text.size();
        if (comma == std::string::npos) return false;
        auto n = ToInt(text.substr(from, comma - from), 0, 2048);
        if (!n) return false;
        out[i] = static_cast<int>(*n);
        from = comma + 1;
    }
    return true;
}

}  // namespace

ParsedOptions ParseOptions(const std::vector<std::string>& args) {
    ParsedOptions out;
    AppOptions& o = out.options;
    // The pointers aim into out.options, so a switch needs only a row here. A switch can be turned
    // on but not off again by a later argument.
    const std::map<std::string, bool*> flags{
        {"--help", &o.help},
        {"-h", &o.help},
        {"--headless", &o.headless},
        {"--demo", &o.demo},
        {"--dump-prefs", &o.dumpPrefs},
        {"--dev", &o.dev},
        {"--frame-stats", &o.frameStats},
        {"--autoplay-shop", &o.autoplayShop},
        {"--autoplay-double", &o.autoplayDouble},
        {"--economy-report", &o.economyReport},
        {"--difficulty-report", &o.difficultyReport},
        {"--verbose", &o.verbose},
        {"--reduced-motion", &o.reducedMotion},
        {"--export-save", &o.exportSave},
    };
    // A row here is enough for a new string option: the takesValue test below consults this table
    // too.
    const std::map<std::string, std::string*> paths{
        {"--script", &o.script}, {"--screenshot", &o.screenshot}, {"--prefs", &o.prefs},     {"--log", &o.log},
        {"--font", &o.font},     {"--assets", &o.assets},         {"--journal", &o.journal},
    };
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (auto f = flags.find(a); f != flags.end()) {
            *f->second = true;
            continue;
        }
        // An option with its own branch further down must also be named here, or it is reported as
        // unknown before its branch is reached.
        const bool takesValue = paths.count(a) || a == "--autoplay" || a == "--frames" || a == "--seed" ||
                                a == "--sdk" || a == "--size" || a == "--rss-every" || a == "--sim-mode" ||
                                a == "--insets" || a == "--difficulty-runs" || a == "--import-save" || a == "--tier" ||
                                a == "--order";
        if (!takesValue) {
            out.errors.push_back("unknown option " + a + " (ignored; see --help)");
            continue;
        }
        // "--autoplay --headless": the next option is not a value to swallow.
        if (i + 1 >= args.size() || args[i + 1].rfind("--", 0) == 0) {
            // i stays put, so the next round reads the following argument as an option of its own.
            // Only a double dash counts as one: in "--seed -1" the -1 is taken as the value and
            // fails the range check.
            out.errors.push_back(a + " needs a value (ignored)");
            continue;
        }
        // Steps past the value even if it is rejected below, so a bad value is not reported a
        // second time as an unknown option.
        const std::string& v = args[++i];
        if (auto p = paths.find(a); p != paths.end()) {
            if (v.empty())
                out.errors.push_back(a + " needs a non-empty value (ignored)");
            else
                *p->second = v;
        } else if (a == "--import-save") {
            // An empty code is stored as well: the optional then holds a value, which differs from
            // the option not being given.
            o.importSave = v;  // read, and refused if need be, by the import itself
        } else if (a == "--autoplay" || a == "--frames") {
            // The lower limits differ because 0 already means no pilot for autoplay, while for
            // frames the no-limit mark is -1 and 0 is a real count.
            if (auto n = ToInt(v, a == "--autoplay" ? 1 : 0, 100000000))
                (a == "--autoplay" ? o.autoplay : o.frames) = static_cast<int>(*n);
            else
                out.errors.push_back(a + " wants a whole number, not \"" + v + "\" (ignored)");
        } else if (a == "--tier" || a == "--order") {
            // The level list says how many there are; the scene refuses one past them.
            if (auto n = ToInt(v, 1, 1000000))
                (a == "--tier" ? o.tier : o.order) = static_cast<int>(*n);
            else
                out.errors.push_back(a + " wants a whole number from 1, not \"" + v + "\" (ignored)");
        } else if (a == "--rss-every") {
            // Zero is the default that means never, so the smallest interval accepted is 1.
            if (auto n = ToInt(v, 1, 100000000))
                o.rssEvery = static_cast<int>(*n);
            else
                out.errors.push_back("--rss-every wants a whole number from 1, not \"" + v + "\" (ignored)");
        } else if (a == "--difficulty-runs") {
            if (auto n = ToInt(v, 1, 1000))
                o.difficultyRuns = static_cast<int>(*n);
            else
                out.errors.push_back("--difficulty-runs wants a whole number from 1 to 1000, not \"" + v +
                                     "\" (ignored)");
        } else if (a == "--sim-mode") {
            const std::map<std::string, SimFault> modes{{"never", SimFault::NeverAnswers},
                                                        {"twice", SimFault::AnswersTwice},
                                                        {"garbage", SimFault::AnswersGarbage}};
            if (auto m = modes.find(v); m != modes.end()) {
                o.simFault = m->second;
                o.sdk = SdkChoice::Simulated;
            } else {
                out.errors.push_back("--sim-mode wants never, twice or garbage, not \"" + v + "\" (ignored)");
            }
        } else if (a == "--seed") {
            if (auto n = ToInt(v, 0, 4294967295LL))
                o.seed = static_cast<unsigned>(*n);
            else
                out.errors.push_back("--seed wants a number from 0 to 4294967295, not \"" + v + "\" (ignored)");
        } else if (a == "--sdk") {
            if (v == "sim")
                o.sdk = SdkChoice::Simulated;
            else if (v == "default")
                o.sdk = SdkChoice::Default;
            else
                out.errors.push_back("--sdk wants sim or default, not \"" + v + "\" (using sim)");
        } else if (a == "--insets") {
            int edges[4] = {0, 0, 0, 0};
            if (ToInsets(v, edges)) {
                o.insetTop = edges[0];
                o.insetRight = edges[1];
                o.insetBottom = edges[2];
                o.insetLeft = edges[3];
            } else {
                out.errors.push_back("--insets wants TOP,RIGHT,BOTTOM,LEFT in pixels such as 40,0,30,0, not \"" + v +
                                     "\" (ignored)");
            }
        } else if (a == "--size") {
            int w = 0, h = 0;
            if (ToSize(v, w, h)) {
                o.width = w;
                o.height = h;
            } else {
                out.errors.push_back("--size wants WIDTHxHEIGHT such as 720x1280, not \"" + v + "\" (ignored)");
            }
        }
    }
    if (o.economyReport || o.difficultyReport) o.headless = true;
    return out;
}

std::string Usage() {
    return R"(skimball - 贴地飞球

usage: skimball [options]

  --help               this text
  --headless           play without a window (also when there is no display)
  --autoplay N         a built-in pilot plays N runs and prints what each earned
  --autoplay-shop      ...and upgrades, buys and wears skins between runs
  --economy-report     headless, fresh preferences in memory: the pilot buys the cheapest useful
                       item first and plays until everything is bought (scripts/economy reads it)
  --difficulty-report  headless: the pilot at each skill, and strategies that stop steering, fly
                       every tier and arrangement; prints win rate, gold, run length and rings
                       per tier (scripts/difficulty reads it and draws docs/difficulty.svg)
  --difficulty-runs N  runs per arrangement and skill in that report (default 3)
  --script FILE        timed input actions (see app/README-script.md)
  --screenshot FILE    write the frame after --frames N as PNG, then exit
  --frames N           stop after N game frames (1/60 s each)
  --frame-stats        print the median and worst frame time at exit
  --size WxH           window size (default 540x960)
  --insets T,R,B,L     pixels kept by the system along each edge, as a phone's notch and home
                       indicator (nothing pressed or read lies there; the world draws under them)
  --prefs PATH         preferences file (SQLite)
  --dump-prefs         print every preference and stop (with something to play: at exit)
  --export-save        print the save code of the store (--prefs chooses which) and stop
  --import-save CODE   replace the store's progress by a save code's and stop; a code that
                       cannot be read changes nothing and exits with status 1
  --log FILE           write the log to FILE, afresh, the previous one kept as FILE.1
                       (default: $XDG_STATE_HOME/skimball/skimball.log, else
                       ~/.local/state/skimball/skimball.log); errors also go to the console
  --verbose            every log line on the console too
  --sdk sim|default    simulated channel SDK with adverts (the default), or log lines only
  --dev                desktop development environment
  --reduced-motion     no shakes or flashes (a steady tint where the ring's flash would be)
  --seed N             seed the random numbers
  --font FILE          font for the labels (default: WenQuanYi Micro Hei or Noto CJK)
  --assets DIR         the assets folder
  --demo               a small demo scene instead of the game
  --tier N             lay the N-th tier of track/Levels.json whatever the stored race level
  --order K            lay the K-th arrangement of the tier's pieces at every start
)";
}

}  // namespace app
