#pragma once
// The few C++20 library pieces that not every standard library we build with has yet (the web
// toolchain's libc++ 13 among them), chosen by the library's own feature macros so each build uses
// its library's version wherever there is one:
// - coroutines: Platform::coro::coroutine_handle, suspend_always, suspend_never, noop_coroutine
//   (from <coroutine>, else <experimental/coroutine>);
// - Platform::ToChars(first, last, float or double): the shortest text that reads back as the same
//   value, and Platform::FromChars(first, last, double&); both locale-independent;
// - Platform::BitCast<To>(from);
// - ZV_CONSTINIT: `constinit` where the library's containers allow constant initialisation
//   (constexpr std::vector), so native builds keep the compile-time guarantee.

#include <charconv>
#include <cstring>
#include <system_error>
#include <type_traits>
#include <version>

#if __has_include(<coroutine>) && defined(__cpp_impl_coroutine)
#include <coroutine>
namespace Platform::coro {
using std::coroutine_handle;
using std::noop_coroutine;
using std::suspend_always;
using std::suspend_never;
}  // namespace Platform::coro
#else
#include <experimental/coroutine>
namespace Platform::coro {
using std::experimental::coroutine_handle;
using std::experimental::noop_coroutine;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace Platform::coro
#endif

#if defined(__cpp_lib_constexpr_vector) && __cpp_lib_constexpr_vector >= 201907L
#define ZV_CONSTINIT constinit
#else
#define ZV_CONSTINIT
#endif

#if !(defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L)
#include <cstdio>
#include <cstdlib>
#endif

namespace Platform {

#if defined(__cpp_lib_bit_cast) && __cpp_lib_bit_cast >= 201806L
template <class To, class From>
constexpr To BitCast(const From& from) noexcept {
  return std::bit_cast<To>(from);
}
#else
template <class To, class From>
constexpr To BitCast(const From& from) noexcept {
  static_assert(sizeof(To) == sizeof(From) && std::is_trivially_copyable_v<To> &&
                std::is_trivially_copyable_v<From>);
  return __builtin_bit_cast(To, from);
}
#endif

#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L
inline std::to_chars_result ToChars(char* first, char* last, float value) {
  return std::to_chars(first, last, value);
}
inline std::to_chars_result ToChars(char* first, char* last, double value) {
  return std::to_chars(first, last, value);
}
inline std::from_chars_result FromChars(const char* first, const char* last, double& value) {
  return std::from_chars(first, last, value);
}
#else
namespace detail {
// The fewest significant digits that read back as the same value. The toolchains without
// floating-point to_chars have only the "C" locale, so printf's decimal point is a dot.
template <class T>
std::to_chars_result ShortestChars(char* first, char* last, T value, int maxDigits) {
  char text[64];
  int length = 0;
  for (int digits = 1; digits <= maxDigits; ++digits) {
    length = std::snprintf(text, sizeof text, "%.*g", digits, static_cast<double>(value));
    if (static_cast<T>(std::strtod(text, nullptr)) == value || value != value) break;
  }
  if (length < 0 || length > last - first) return {last, std::errc::value_too_large};
  std::memcpy(first, text, static_cast<std::size_t>(length));
  return {first + length, std::errc{}};
}
}  // namespace detail
inline std::to_chars_result ToChars(char* first, char* last, float value) {
  return detail::ShortestChars(first, last, value, 9);
}
inline std::to_chars_result ToChars(char* first, char* last, double value) {
  return detail::ShortestChars(first, last, value, 17);
}
inline std::from_chars_result FromChars(const char* first, const char* last, double& value) {
  // from_chars takes no leading '+' or white space and no hexadecimal prefix; neither does this.
  if (first == last || *first == '+' || *first == ' ' || *first == '\t' || *first == '\n' ||
      (last - first > 1 && first[0] == '0' && (first[1] == 'x' || first[1] == 'X')))
    return {first, std::errc::invalid_argument};
  char text[128];
  const std::size_t length = static_cast<std::size_t>(last - first);
  if (length >= sizeof text) return {first, std::errc::invalid_argument};
  std::memcpy(text, first, length);
  text[length] = '\0';
  char* end = nullptr;
  const double parsed = std::strtod(text, &end);
  if (end == text) return {first, std::errc::invalid_argument};
  value = parsed;
  return {first + (end - text), std::errc{}};
}
#endif

}  // namespace Platform
