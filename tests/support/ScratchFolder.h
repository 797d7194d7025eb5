#pragma once
// A fresh, empty folder under the system's temporary directory for one test; removed with everything in it
// when the object goes away.

#include <filesystem>
#include <string_view>

namespace sky::test {

class ScratchFolder {
public:
    /// Creates "<tmp>/<prefix>-XXXXXX"; throws std::filesystem::filesystem_error when it cannot.
    explicit ScratchFolder(std::string_view prefix = "skyline-test");
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    /// The folder.
    const std::filesystem::path& Path() const { return m_path; }
    /// A path inside the folder.
    std::filesystem::path operator/(const std::filesystem::path& name) const { return m_path / name; }

private:
    std::filesystem::path m_path;
};

}  // namespace sky::test
