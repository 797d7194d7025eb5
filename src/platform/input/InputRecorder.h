#pragma once
// Writes a live session's device input as an input script (--record-input FILE): key, mouse-button and
// game-pad button holds and releases, mouse motion and wheel, game-pad axes, pointers, and every frame's
// duration, so that playing the file back with the same seed replays the session exactly.

#include <array>
#include <span>
#include <string>
#include <vector>

#include "platform/input/EdgeTracker.h"
#include "platform/input/InputScript.h"
#include "platform/input/Pointer.h"

namespace sky {

class InputRecorder {
public:
    explicit InputRecorder(std::string path) : m_path(std::move(path)) {}

    /// Appends what changed in frame `frame` (after its keys were latched) and the frame's duration.
    void RecordFrame(int64_t frame, float deltaTime, const EdgeTracker& keys, Point2 mouseDelta, float wheel,
                     std::span<const float> gamepadAxes, std::span<const Pointer> pointers);
    /// Writes the file; false with a message naming it on failure.
    bool Save(std::string& error) const { return m_script.Save(m_path, error); }
    const InputScript& Script() const { return m_script; }
    const std::string& Path() const { return m_path; }

private:
    void AddPointer(InputScriptEvent event, ScriptAction action, Point2 position);

    std::string m_path;
    InputScript m_script;
    std::vector<uint8_t> m_lastKeys = std::vector<uint8_t>(kKeyCodeCount, 0);
    std::array<float, 8> m_lastGamepad{};
};

}  // namespace sky
