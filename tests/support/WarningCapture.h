#pragma once
// Collects the log lines at warning level and above written while it exists, for tests that check what a
// module reports.

#include <string>
#include <vector>

namespace sky::test {

class WarningCapture {
public:
    /// Starts collecting.
    WarningCapture();
    /// Stops collecting.
    ~WarningCapture();
    WarningCapture(const WarningCapture&) = delete;
    WarningCapture& operator=(const WarningCapture&) = delete;

    /// The warning and error lines so far, oldest first.
    const std::vector<std::string>& Lines() const { return m_lines; }
    /// Forgets the lines so far.
    void Clear() { m_lines.clear(); }

private:
    std::vector<std::string> m_lines;
    int m_sink = 0;
};

}  // namespace sky::test
