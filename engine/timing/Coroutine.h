#pragma once

// The coroutine library under one name. A standard library that ships it only
// as the Coroutines TS header (the browser build's libc++) gets its names
// lent into std, where the compiler of that library looks for the TS ones
// anyway: the engine writes std::coroutine_handle everywhere.

#if __has_include(<coroutine>)
#include <coroutine>
#else
#include <experimental/coroutine>
namespace std {
using std::experimental::coroutine_handle;
using std::experimental::coroutine_traits;
using std::experimental::noop_coroutine;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
} // namespace std
#endif
