#pragma once
// The page's query (?seed=3&dev=1&autopilot=1) as the desktop's options ("--seed 3 --dev"), and
// whether the built-in pilot plays. Only what a page can sensibly take; files and windows are the
// desktop's business.
#include <string>
#include <string_view>
#include <vector>

namespace app {

struct PageQuery {
    std::vector<std::string> args;
    bool autopilot = false;
    std::vector<std::string> ignored;  // keys of parameters a page does not take
};

// `search` is location.search, with or without its '?'.
PageQuery ParsePageQuery(std::string_view search);

}  // namespace app
