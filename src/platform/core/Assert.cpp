#include "platform/core/Assert.h"

#include <cstdio>
#include <cstdlib>

namespace sky::detail {

void AssertionFailed(const char* condition, const char* message, const char* file, int line) {
    // Straight to stderr: the log's own state may be what broke.
    std::fprintf(stderr, "assertion failed: %s (%s) at %s:%d\n", message, condition, file, line);
    std::fflush(stderr);
    std::abort();
}

}  // namespace sky::detail
