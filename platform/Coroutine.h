#pragma once
// The coroutine library under one name, `sundae::coro`: the standard <coroutine> where the
// library provides it, otherwise <experimental/coroutine> (namespace std::experimental), which
// is all that older libc++ has (the copy inside Emscripten 3.1.6, the web build's toolchain).
// The compiler accepts the traits of either, so code that names `coro::coroutine_handle`
// builds with both.
#include <version>  // the library's feature macros

#if defined(__cpp_lib_coroutine) && __has_include(<coroutine>)
#include <coroutine>
namespace sundae {
namespace coro = std;
}  // namespace sundae
#elif __has_include(<experimental/coroutine>)
#include <experimental/coroutine>
#ifdef __has_warning
#if __has_warning("-Wdeprecated-experimental-coroutine")
// Clang 14 finds the experimental traits and says they are going away; with this library they
// are the only ones, so every coroutine in the file would repeat the warning.
#pragma clang diagnostic ignored "-Wdeprecated-experimental-coroutine"
#endif
#endif
namespace sundae {
namespace coro = std::experimental;
}  // namespace sundae
#else
#error "this standard library has no coroutines: C++20 <coroutine> or <experimental/coroutine> is needed"
#endif
