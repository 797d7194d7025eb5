#pragma once
// SKY_ASSERT(condition, message): states what the code relies on and must hold whatever the content or the
// player does (a found element, the class of a loaded object, an index inside its table, a call made at the
// right time). A failure is a programming error: it logs the condition, the message and the place, then
// aborts. On in the test and sanitizer builds, compiled out in Release (the condition is then not evaluated).
//
// Bad content, files and input are not programming errors: they are reported and handled, never asserted.

namespace sky::detail {

[[noreturn]] void AssertionFailed(const char* condition, const char* message, const char* file, int line);

}  // namespace sky::detail

#ifdef SKY_ASSERTIONS
#define SKY_ASSERT(condition, message) \
    ((condition) ? static_cast<void>(0) : ::sky::detail::AssertionFailed(#condition, message, __FILE__, __LINE__))
#else
#define SKY_ASSERT(condition, message) static_cast<void>(sizeof((condition) ? 1 : 0))
#endif
