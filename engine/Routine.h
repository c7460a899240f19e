#pragma once
// Timed routines as C++20 coroutines, owned by a component:
//   eng::Routine Blink() { for (;;) { co_await eng::WaitForSeconds{0.5f}; ... } }
//   StartCoroutine(Blink());
// The first step runs at once when started; the routine ends when its body returns, when it is
// stopped by handle, or when its owner is destroyed.
#include <exception>
#include <utility>

#include "engine/Coroutine.h"

namespace eng {

struct WaitForSeconds {
    float seconds;  // game time
};
struct NextFrame {};

class Routine {
public:
    struct promise_type {
        float waitSeconds = 0;  // remaining game seconds before the next step
        bool waitFrame = false;

        Routine get_return_object() { return Routine(co::coroutine_handle<promise_type>::from_promise(*this)); }
        co::suspend_always initial_suspend() noexcept { return {}; }
        co::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
        co::suspend_always await_transform(WaitForSeconds w) {
            waitSeconds = w.seconds;
            waitFrame = true;
            return {};
        }
        co::suspend_always await_transform(NextFrame) {
            waitSeconds = 0;
            waitFrame = true;
            return {};
        }
    };
    using Handle = co::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            Reset();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    bool Done() const { return !handle_ || handle_.done(); }
    // Runs one step; false once the body has returned.
    bool Step();
    // Game time passed since the last step; true when the routine is due.
    bool Due(float elapsed);

private:
    void Reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

// Identifies a started routine so it can be stopped; 0 is no routine.
using RoutineId = unsigned long;

}  // namespace eng
