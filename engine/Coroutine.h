#pragma once
// The coroutine types the routines need, from <coroutine> where the standard library has it and
// from <experimental/coroutine> where it does not yet (the libc++ that ships with Emscripten 3.1).
#if __has_include(<coroutine>)
#include <coroutine>
namespace eng::co {
using std::coroutine_handle;
using std::suspend_always;
using std::suspend_never;
}  // namespace eng::co
#elif __has_include(<experimental/coroutine>)
#include <experimental/coroutine>
namespace eng::co {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace eng::co
#else
#error "no coroutine support in this standard library"
#endif
