#pragma once
// The coroutine library. The browser build's standard library predates
// <coroutine> and keeps the same types under std::experimental, where its
// compiler also looks for them.
#if defined(__EMSCRIPTEN__) && !__has_include(<coroutine>)
#include <experimental/coroutine>
namespace std {
using std::experimental::coroutine_handle;
using std::experimental::noop_coroutine;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
} // namespace std
#else
#include <coroutine>
#endif
