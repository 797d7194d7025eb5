/*
 * Ties a uniquely named temporary folder to an object's lifetime. mkdtemp replaces the X's inside
 * the pattern itself, so the same string then serves as the path.
 */
#include "support/ScratchFolder.h"

#include <stdlib.h>

#include <cerrno>
#include <string>
#include <system_error>

namespace sky::test {

ScratchFolder::ScratchFolder(std::string_view prefix) {
    std::string pattern =
        (std::filesystem::temp_directory_path() / (std::string(prefix) + "-XXXXXX")).string();
    if (mkdtemp(pattern.data()) == nullptr) {
        throw std::filesystem::filesystem_error("cannot create a scratch folder", pattern,
                                                std::error_code(errno, std::generic_category()));
    }
    m_path = pattern;
}

ScratchFolder::~ScratchFolder() {
    // With an error code, a failed removal cannot throw from the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(m_path, ignored);
}

}  // namespace sky::test
