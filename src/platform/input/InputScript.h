#pragma once
// A timeline of input for tests, the headless runner and replays (--input-script FILE). The same format is
// written by InputRecorder (--record-input FILE). docs/input-script.md describes the format.
//
// Each event happens at a frame number (0 = the first frame) or at a time in seconds of unscaled time (the
// start of the first frame is 0) and targets one control: a plain axis, button or key, an on-screen axis or
// button, a pointer (mouse or finger), the mouse motion or wheel, or a game-pad axis. Events of one frame are
// applied at the start of that frame (frame events, then timed ones, each in file order), before the frame's
// button edges are computed.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/input/InputBindings.h"
#include "platform/input/InputId.h"
#include "platform/input/KeyCode.h"

namespace sky {

enum class ScriptTarget {
    Axis,
    Button,
    Key,
    OnScreenAxis,
    OnScreenButton,
    Pointer,
    Mouse,
    Wheel,
    GamepadAxis
};
enum class ScriptAction { Set, Press, Hold, Release, PointerDown, PointerMove, PointerUp };

struct InputScriptEvent {
    int64_t frame = -1;  ///< the frame it happens in, or −1 when `time` says
    double time = -1.0;  ///< seconds of unscaled time, or −1 when `frame` says
    ScriptTarget target = ScriptTarget::Axis;
    ScriptAction action = ScriptAction::Set;
    std::string name;             ///< axis or button name
    InputId id;                   ///< hash of name
    KeyCode key = KeyCode::None;  ///< for Key
    GamepadAxis gamepadAxis = GamepadAxis::None;
    std::optional<float> value;  ///< axis value; empty hands the axis back to the devices
    int frames = 1;              ///< how long a Press holds, in frames (≥ 1)
    int pointer = 0;             ///< pointer id (0 = mouse, 1.. = fingers)
    float x = 0.0f;              ///< pointer position or mouse motion, pixels
    float y = 0.0f;
};

class InputScript {
public:
    /// Reads a script file; on failure `error` names the file, the line or JSON path and what was expected.
    static bool Load(const std::string& path, InputScript& out, std::string& error);
    /// Reads a script from JSON already in memory; `file` names it in errors.
    static bool Parse(const nlohmann::json& json, const std::string& file, InputScript& out,
                      std::string& error);
    /// The script as JSON (events in order, frame times when recorded).
    nlohmann::json ToJson() const;
    /// Writes the script; false with a message naming the file on failure.
    bool Save(const std::string& path, std::string& error) const;

    /// Appends an event; while playing, an event for the current frame or later still comes due.
    void Add(InputScriptEvent event);
    void AddFrameTime(float seconds) { m_frameTimes.push_back(seconds); }
    const std::vector<InputScriptEvent>& Events() const { return m_events; }
    /// The recorded duration of frame `frame`, or `fallback` when the script has none for it.
    float FrameTime(int64_t frame, float fallback) const;
    /// Every recorded frame duration, in frame order (empty for a script written by hand).
    const std::vector<float>& FrameTimes() const { return m_frameTimes; }
    bool HasFrameTimes() const { return !m_frameTimes.empty(); }

    /// Collects the events due in frame `frame` that starts at `time`, with the releases of earlier presses
    /// that end now. The returned list is valid until the next call.
    const std::vector<InputScriptEvent>& Due(int64_t frame, double time);
    /// Drops every event, release and frame time, keeping the storage for the next ones.
    void Clear();
    /// True once every event has been applied.
    bool Finished() const {
        return m_scheduled && m_nextFrameEvent >= m_byFrame.size() && m_nextTimedEvent >= m_byTime.size() &&
               m_releases.empty();
    }

private:
    void BuildSchedule();
    std::vector<InputScriptEvent> m_events;
    std::vector<float> m_frameTimes;
    std::vector<size_t> m_byFrame;  ///< indices of frame events, by frame (stable)
    std::vector<size_t> m_byTime;   ///< indices of timed events, by time (stable)
    size_t m_nextFrameEvent = 0;
    size_t m_nextTimedEvent = 0;
    bool m_scheduled = false;
    std::vector<InputScriptEvent> m_releases;  ///< generated releases of presses, with their frame
    std::vector<InputScriptEvent> m_due;
};

}  // namespace sky
