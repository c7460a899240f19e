// skimball in the browser: the same game and simulated channel as the desktop program, on the
// page's canvas (app/PageLoop), set up as the browser's host (app/BrowserHost), with the page's
// query as its options (app/PageQuery) and probes for the page's tests (app/PageProbes).
#include <emscripten.h>

#include <cstdlib>
#include <string>

#include "app/AppOptions.h"
#include "app/HostSetup.h"
#include "app/PageLoop.h"
#include "app/PageQuery.h"
#include "engine/Log.h"

namespace {

// clang-format off
EM_JS(char*, skimball_query, (), {
    var s = window.location.search || "";
    var length = lengthBytesUTF8(s) + 1;
    var out = _malloc(length);
    stringToUTF8(s, out, length);
    return out;
});
// clang-format on

}  // namespace

int main() {
    app::MarkPageStart("skimball-main");
    char* raw = skimball_query();
    const app::PageQuery query = app::ParsePageQuery(raw ? raw : "");
    std::free(raw);
    const app::ParsedOptions parsed = app::ParseOptions(query.args);
    app::SetUpHost(parsed.options);
    for (const auto& key : query.ignored) eng::Log::Debug("page: ignoring the query parameter '" + key + "'");
    for (const auto& e : parsed.errors) eng::Log::Error("page: " + e);
    return app::StartPage(parsed.options, query.autopilot) ? 0 : 1;
}
