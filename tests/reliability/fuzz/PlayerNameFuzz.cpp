// "datas/player_name" through the login manager, then the draws that hand out names: no crash,
// no endless draw, and the promised counts. The first 9 bytes choose one more raw draw
// (length, minimum, maximum); the rest is the name list.
#include <cstdint>
#include <cstring>
#include <set>
#include <string_view>

#include "engine/Scene.h"
#include "login/LoginManager.h"
#include "tests/reliability/fuzz/FuzzWorld.h"

namespace {

int32_t Int32(const uint8_t* p) {
    int32_t v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto& assets = fuzzworld::Assets("player_name");
    if (size < 9) return 0;
    // The game draws 1 or 10; a few dozen covers every branch without asking for millions.
    const int length = data[0] % 64;
    const int minValue = Int32(data + 1);
    const int maxValue = Int32(data + 5);
    fuzzworld::Write(assets, "resources/datas/player_name.txt",
                     std::string_view(reinterpret_cast<const char*>(data + 9), size - 9));

    testsupport::ResetWorld();
    auto& login = eng::Scene::Current().CreateObject("Login").AddComponent<LoginManager>();
    login.ImportData("datas/player_name", login.nameList);

    const auto names = login.GetOtherNameList();
    if (names.size() != (login.nameList.empty() ? 0u : 10u)) __builtin_trap();

    const auto values = LoginManager::UseHashTableToNonRepeatedRandom(length, minValue, maxValue);
    if (static_cast<int>(values.size()) > length && length > 0) __builtin_trap();
    const std::set<int> distinct(values.begin(), values.end());
    if (distinct.size() != values.size()) __builtin_trap();
    for (int v : values)
        if (v == 0 || v < minValue || v >= maxValue) __builtin_trap();
    return 0;
}
