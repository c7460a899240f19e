#include "engine/Routine.h"

#include "engine/Log.h"

namespace eng {

void Routine::promise_type::unhandled_exception() {
    // A failing routine ends; the frame goes on.
    try {
        std::rethrow_exception(std::current_exception());
    } catch (const std::exception& e) {
        Log::Error(std::string("routine failed: ") + e.what());
    } catch (...) {
        Log::Error("routine failed");
    }
}

bool Routine::Step() {
    if (Done()) return false;
    auto& p = handle_.promise();
    p.waitFrame = false;
    p.waitSeconds = 0;
    handle_.resume();
    return !handle_.done();
}

bool Routine::Due(float elapsed) {
    if (Done()) return false;
    auto& p = handle_.promise();
    if (p.waitSeconds > 0) {
        p.waitSeconds -= elapsed;
        // Fixed steps of 1/60 s do not add up exactly; a hair's remainder counts as due.
        return p.waitSeconds <= 1e-5f;
    }
    return true;
}

}  // namespace eng
