#pragma once
// The coroutine library types the sequences are built on, as engine::coro. The standard's
// <coroutine> where the library has it; the browser build's library (the libc++ that comes with
// emscripten 3.1, under clang 14) still has only the pre-standard <experimental/coroutine>,
// which that compiler accepts for the same language feature.
#if __has_include(<coroutine>)
#include <coroutine>
namespace engine::coro {
using std::coroutine_handle;
using std::suspend_always;
using std::suspend_never;
}  // namespace engine::coro
#else
#include <experimental/coroutine>
namespace engine::coro {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace engine::coro
#endif
