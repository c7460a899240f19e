// Whatever the Android side sends must parse or be refused, never crash or throw.
#include <cstdint>
#include <string>
#include <string_view>

#include "sdk/AndroidMessage.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string error;
    const auto message = ParseAndroidMessage(std::string_view(reinterpret_cast<const char*>(data), size), &error);
    if (!message && error.empty()) __builtin_trap();  // a refusal always says why
    return 0;
}
