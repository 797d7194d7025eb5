/*
 * Reads, writes and plays back input scripts: events tied to a frame or a time, plus optional
 * frame durations. Parsing checks the document field by field into a fresh script and replaces the
 * caller's only when all of it is valid. On playback, the first Due call sorts the events into one
 * queue by frame and one by time, and each call then hands out what has come due. A press also
 * queues its own release. Frame and time must not run backwards between calls, because the queue
 * positions only move forward.
 */
#include "platform/input/InputScript.h"

#include <algorithm>
#include <cstdint>

#include "platform/core/Files.h"
#include "platform/core/JsonRead.h"
#include "platform/core/Log.h"

namespace sky {

namespace {

using nlohmann::json;

// Ties a JSON field to the kind of event it marks; an event's kind is told by which of these
// fields it has. The table serves both reading and writing, so a new target needs a row here as
// well as a case in ReadEvent and in EventToJson.
struct TargetField {
    const char* field;
    ScriptTarget target;
};

constexpr TargetField kTargets[] = {
    {"axis", ScriptTarget::Axis},
    {"button", ScriptTarget::Button},
    {"key", ScriptTarget::Key},
    {"onScreenAxis", ScriptTarget::OnScreenAxis},
    {"onScreenButton", ScriptTarget::OnScreenButton},
    {"pointer", ScriptTarget::Pointer},
    {"mouse", ScriptTarget::Mouse},
    {"wheel", ScriptTarget::Wheel},
    {"gamepadAxis", ScriptTarget::GamepadAxis},
};

// Button and pointer actions sit in separate tables, so a key event cannot say "down" and a
// pointer event cannot say "press".
struct ActionName {
    ScriptAction action;
    const char* name;
};

constexpr ActionName kButtonActions[] = {
    {ScriptAction::Press, "press"}, {ScriptAction::Hold, "hold"}, {ScriptAction::Release, "release"}};
constexpr ActionName kPointerActions[] = {{ScriptAction::PointerDown, "down"},
                                          {ScriptAction::PointerMove, "move"},
                                          {ScriptAction::PointerUp, "up"}};
// Bounds of the values a script may carry: generous for any real session, far from where float arithmetic on
// them (positions, accumulated motion, times) stops being exact or finite.
constexpr double kMaxFrameTime = 10.0;    ///< seconds one frame may last
constexpr double kMaxEventTime = 1.0e7;   ///< seconds into the run (about four months)
constexpr double kMaxPixels = 1.0e6;      ///< pointer positions and mouse motion, either way
constexpr double kMaxWheelSteps = 1.0e4;  ///< wheel steps in one event, either way

// The number as a double within [low, high]; false for anything else.
bool NumberIn(const json& value, double low, double high, double& out) {
    if (!value.is_number())
        return false;
    out = value.get<double>();
    // A NaN fails both comparisons and is refused. `out` is written even for a number out of
    // range, so callers use it only after true.
    return out >= low && out <= high;
}

// Indexed by the value of GamepadAxis, so the order must match that enum. The empty entry at 0 is
// GamepadAxis::None.
constexpr const char* kGamepadAxisNames[] = {"",       "LeftX",       "LeftY",       "RightX",
                                             "RightY", "TriggerLeft", "TriggerRight"};

const char* TargetFieldName(ScriptTarget target) {
    for (const auto& t : kTargets) {
        if (t.target == target)
            return t.field;
    }
    // CheckFields relies on this empty result to recognise a key that has no row in the table.
    return "";
}

template <size_t N>
const char* ActionNameOf(const ActionName (&names)[N], ScriptAction action) {
    for (const auto& a : names) {
        if (a.action == action)
            return a.name;
    }
    return "";
}

// Reads one script, keeping the file name for errors.
class ScriptReader {
public:
    // Both strings are held by reference and must outlive the reader; Parse uses it within a
    // single expression.
    ScriptReader(const std::string& file, std::string& error) : m_file(file), m_error(error) {}

    // Always returns false, so a check can report its error and leave in one statement. Paths read
    // like "/events/3/value", which leads straight to the spot in the file.
    bool Fail(const std::string& path, std::string_view expected, const json& found) {
        m_error = Concat("input: script ", m_file, ": ", path, ": expected ", expected, ", found ",
                         JsonPreview(found));
        return false;
    }

    // Events are appended as they pass, so after a failure `out` may be partly filled. Parse
    // therefore hands in a local script.
    bool Read(const json& root, InputScript& out) {
        if (!root.is_object())
            return Fail("/", "an object with \"events\" (and \"frameTimes\")", root);
        for (auto it = root.begin(); it != root.end(); ++it) {
            // Unknown fields are errors, so a misspelt "events" is reported instead of loading as
            // an empty script.
            if (it.key() != "events" && it.key() != "frameTimes" && it.key() != "version") {
                return Fail("/" + it.key(), "one of the fields \"version\" \"events\" \"frameTimes\"",
                            it.key());
            }
        }
        // Indexing a const object needs the key to exist, so contains has to come first.
        if (root.contains("frameTimes") && !ReadFrameTimes(root["frameTimes"], out))
            return false;
        // A script without "events" is valid and simply has none, for instance when it carries
        // only frame durations.
        const json events = root.value("events", json::array());
        if (!events.is_array())
            return Fail("/events", "a list of events", events);
        for (size_t i = 0; i < events.size(); ++i) {
            InputScriptEvent event;
            if (!ReadEvent(events[i], Concat("/events/", i), event))
                return false;
            out.Add(std::move(event));
        }
        return true;
    }

private:
    bool ReadFrameTimes(const json& list, InputScript& out) {
        if (!list.is_array())
            return Fail("/frameTimes", "a list of frame durations in seconds", list);
        for (size_t i = 0; i < list.size(); ++i) {
            double seconds = 0.0;
            // The limit is checked again after conversion because a tiny positive double, such as
            // 1e-60, becomes 0 as a float.
            if (!NumberIn(list[i], 0.0, kMaxFrameTime, seconds) || static_cast<float>(seconds) <= 0.0f) {
                return Fail(Concat("/frameTimes/", i),
                            Concat("a duration in seconds above 0, at most ", kMaxFrameTime), list[i]);
            }
            out.AddFrameTime(static_cast<float>(seconds));
        }
        return true;
    }

    // Sets either the frame or the time. The rest of the code takes frame ≥ 0 to mean a frame
    // event, so a timed event leaves the frame at its initial value, which has to be negative.
    bool ReadWhen(const json& e, const std::string& path, InputScriptEvent& event) {
        const bool hasFrame = e.contains("frame");
        const bool hasTime = e.contains("time");
        // Equal flags mean that both fields are present or neither is.
        if (hasFrame == hasTime)
            return Fail(path, "exactly one of \"frame\" and \"time\"", e);
        if (hasFrame) {
            if (!JsonWholeNumber(e["frame"], 0, INT64_MAX, event.frame))
                return Fail(path + "/frame", "a frame number ≥ 0", e["frame"]);
            return true;
        }
        if (!NumberIn(e["time"], 0.0, kMaxEventTime, event.time))
            return Fail(path + "/time", Concat("a time in seconds, 0..", kMaxEventTime), e["time"]);
        return true;
    }

    // On success `value` points into `e`, so it is valid only as long as that JSON is. With
    // several target fields the last match would be kept, but the count then fails the event.
    bool ReadTarget(const json& e, const std::string& path, InputScriptEvent& event, const json*& value) {
        int found = 0;
        for (const auto& t : kTargets) {
            if (e.contains(t.field)) {
                event.target = t.target;
                value = &e[t.field];
                ++found;
            }
        }
        if (found == 1)
            return true;
        return Fail(path,
                    "exactly one of \"axis\" \"button\" \"key\" \"onScreenAxis\" \"onScreenButton\" "
                    "\"pointer\" \"mouse\" \"wheel\" \"gamepadAxis\"",
                    e);
    }

    template <size_t N>
    bool ReadAction(const json& e, const std::string& path, const ActionName (&names)[N], ScriptAction& out) {
        // A missing action becomes null, which matches no name and is reported like a wrong one.
        const json action = e.value("action", json());
        for (const auto& a : names) {
            if (action.is_string() && action.get<std::string>() == a.name) {
                out = a.action;
                return true;
            }
        }
        std::string expected = "one of";
        for (const auto& a : names)
            expected += Concat(" \"", a.name, "\"");
        return Fail(path + "/action", expected, action);
    }

    bool ReadName(const json& value, const std::string& path, InputScriptEvent& event) {
        if (!value.is_string() || value.get<std::string>().empty())
            return Fail(path, "a control name", value);
        event.name = value.get<std::string>();
        // Hashed once while loading, so playback can match controls by id without string work. The
        // hash is case-sensitive, and so are names in scripts.
        event.id = InputId::Of(event.name);
        return true;
    }

    bool ReadAxisValue(const json& e, const std::string& path, InputScriptEvent& event) {
        if (!e.contains("value"))
            return Fail(path + "/value", "a number, or null to hand back to the devices", json());
        const json& v = e["value"];
        // Null leaves the value empty, which hands the axis back to the devices. A pad axis is
        // itself device input, so null falls through to the number check and fails there.
        if (v.is_null() && event.target != ScriptTarget::GamepadAxis)
            return true;
        double number = 0.0;
        if (!NumberIn(v, -1.0, 1.0, number))
            return Fail(path + "/value", "a number in −1..1", v);
        event.value = static_cast<float>(number);
        return true;
    }

    bool ReadButtonEvent(const json& e, const std::string& path, InputScriptEvent& event) {
        if (!ReadAction(e, path, kButtonActions, event.action))
            return false;
        // Without "frames" the event keeps its initial count.
        if (!e.contains("frames"))
            return true;
        // Only a press ends by itself; a hold lasts until a separate release, so a length on
        // either would mean nothing.
        if (event.action != ScriptAction::Press)
            return Fail(path + "/frames", "no \"frames\" except on a press", e["frames"]);
        int64_t frames = 0;
        // The upper bound makes the count fit the int it is stored in.
        if (!JsonWholeNumber(e["frames"], 1, INT32_MAX, frames))
            return Fail(path + "/frames", "a number of frames, 1..2147483647", e["frames"]);
        event.frames = static_cast<int>(frames);
        return true;
    }

    bool ReadPair(const json& v, const std::string& path, float& x, float& y) {
        double px = 0.0;
        double py = 0.0;
        // The order of the tests matters: the elements may be indexed only once the value is known
        // to be an array of two. x and y stay untouched on failure.
        if (!v.is_array() || v.size() != 2 || !NumberIn(v[0], -kMaxPixels, kMaxPixels, px) ||
            !NumberIn(v[1], -kMaxPixels, kMaxPixels, py)) {
            return Fail(path, Concat("a pair of numbers [x, y] in pixels, each within ±", kMaxPixels), v);
        }
        x = static_cast<float>(px);
        y = static_cast<float>(py);
        return true;
    }

    bool ReadPointerEvent(const json& e, const json& id, const std::string& path, InputScriptEvent& event) {
        int64_t pointer = 0;
        if (!JsonWholeNumber(id, 0, INT32_MAX, pointer))
            return Fail(path + "/pointer", "a pointer id ≥ 0 (0 = mouse)", id);
        event.pointer = static_cast<int>(pointer);
        // The position is required for all three actions: a missing one becomes null, which
        // ReadPair refuses.
        return ReadAction(e, path, kPointerActions, event.action) &&
               ReadPair(e.value("position", json()), path + "/position", event.x, event.y);
    }

    // Refuses fields that the event's kind does not use. Any target field passes here, which is
    // enough because ReadTarget has already made sure there is exactly one.
    bool CheckFields(const json& e, const std::string& path, std::initializer_list<const char*> allowed) {
        for (auto it = e.begin(); it != e.end(); ++it) {
            // A target field maps to its target and back to the same name. Another key finds no
            // row and comes back as an empty name, which a non-empty key cannot equal.
            bool ok =
                it.key() == "frame" || it.key() == "time" || it.key() == TargetFieldName(Target(it.key()));
            for (const char* field : allowed)
                ok = ok || it.key() == field;
            if (!ok)
                return Fail(path + "/" + it.key(), "no such field on this kind of event", it.key());
        }
        return true;
    }

    static ScriptTarget Target(const std::string& field) {
        for (const auto& t : kTargets) {
            if (field == t.field)
                return t.target;
        }
        // A value outside the table, so that TargetFieldName finds no row for it.
        return static_cast<ScriptTarget>(-1);
    }

    // Reads the time and the target first, since the target decides which other fields are allowed
    // and how they are read.
    bool ReadEvent(const json& e, const std::string& path, InputScriptEvent& event) {
        if (!e.is_object())
            return Fail(path, "an event object", e);
        const json* value = nullptr;
        if (!ReadWhen(e, path, event) || !ReadTarget(e, path, event, value))
            return false;
        const std::string targetPath = path + "/" + TargetFieldName(event.target);
        switch (event.target) {
            case ScriptTarget::Axis:
            case ScriptTarget::OnScreenAxis:
                // Set rather than Press, so Due schedules no release for it.
                event.action = ScriptAction::Set;
                return CheckFields(e, path, {"value"}) && ReadName(*value, targetPath, event) &&
                       ReadAxisValue(e, path, event);
            case ScriptTarget::Button:
            case ScriptTarget::OnScreenButton:
                return CheckFields(e, path, {"action", "frames"}) && ReadName(*value, targetPath, event) &&
                       ReadButtonEvent(e, path, event);
            case ScriptTarget::Key:
                // A value that is not a string is treated as an unknown name, so both give the
                // same error.
                event.key = value->is_string() ? KeyCodeFromName(value->get<std::string>()) : KeyCode::None;
                if (event.key == KeyCode::None)
                    return Fail(targetPath, "a key name (A, Alpha1, Space, LeftShift, Mouse0...)", *value);
                return CheckFields(e, path, {"action", "frames"}) && ReadButtonEvent(e, path, event);
            case ScriptTarget::Pointer:
                return CheckFields(e, path, {"action", "position"}) &&
                       ReadPointerEvent(e, *value, path, event);
            case ScriptTarget::Mouse:
                event.action = ScriptAction::Set;
                return CheckFields(e, path, {}) && ReadPair(*value, targetPath, event.x, event.y);
            case ScriptTarget::Wheel: {
                event.action = ScriptAction::Set;
                double steps = 0.0;
                if (!NumberIn(*value, -kMaxWheelSteps, kMaxWheelSteps, steps))
                    return Fail(targetPath, Concat("a number of wheel steps within ±", kMaxWheelSteps),
                                *value);
                event.value = static_cast<float>(steps);
                return CheckFields(e, path, {});
            }
            case ScriptTarget::GamepadAxis:
                event.action = ScriptAction::Set;
                // Starts at 1 so that an empty string cannot select GamepadAxis::None. The check
                // below relies on the event starting out as None and staying so when nothing
                // matches.
                for (int i = 1; i < static_cast<int>(std::size(kGamepadAxisNames)); ++i) {
                    if (value->is_string() && value->get<std::string>() == kGamepadAxisNames[i]) {
                        event.gamepadAxis = static_cast<GamepadAxis>(i);
                    }
                }
                if (event.gamepadAxis == GamepadAxis::None) {
                    return Fail(
                        targetPath,
                        "one of \"LeftX\" \"LeftY\" \"RightX\" \"RightY\" \"TriggerLeft\" \"TriggerRight\"",
                        *value);
                }
                return CheckFields(e, path, {"value"}) && ReadAxisValue(e, path, event);
        }
        // Targets from kTargets do not get here, as each returns from its own case.
        return false;
    }

    const std::string& m_file;
    std::string& m_error;
};

// The counterpart of ReadEvent: a field written here must be one that CheckFields accepts for the
// same target, or a saved script would not load again.
json EventToJson(const InputScriptEvent& event) {
    json e = json::object();
    if (event.frame >= 0) {
        e["frame"] = event.frame;
    } else {
        e["time"] = event.time;
    }
    const char* field = TargetFieldName(event.target);
    switch (event.target) {
        case ScriptTarget::Axis:
        case ScriptTarget::OnScreenAxis:
            e[field] = event.name;
            // An empty value is written as null, which ReadAxisValue turns back into an empty
            // value.
            e["value"] = event.value ? json(*event.value) : json(nullptr);
            break;
        case ScriptTarget::Button:
        case ScriptTarget::OnScreenButton:
        case ScriptTarget::Key:
            e[field] = event.target == ScriptTarget::Key ? std::string(KeyCodeName(event.key)) : event.name;
            e["action"] = ActionNameOf(kButtonActions, event.action);
            // The count is left out when it is 1, and for other actions too, because the reader
            // refuses "frames" on anything but a press.
            if (event.action == ScriptAction::Press && event.frames != 1)
                e["frames"] = event.frames;
            break;
        case ScriptTarget::Pointer:
            e[field] = event.pointer;
            e["action"] = ActionNameOf(kPointerActions, event.action);
            e["position"] = {event.x, event.y};
            break;
        case ScriptTarget::Mouse:
            // The braces build a two-element JSON array, the [x, y] form that ReadPair expects.
            e[field] = {event.x, event.y};
            break;
        case ScriptTarget::Wheel:
            // Null is not accepted for the wheel or a pad axis, so an empty value is written as 0.
            e[field] = event.value.value_or(0.0f);
            break;
        case ScriptTarget::GamepadAxis:
            e[field] = kGamepadAxisNames[static_cast<int>(event.gamepadAxis)];
            e["value"] = event.value.value_or(0.0f);
            break;
    }
    return e;
}

}  // namespace

bool InputScript::Load(const std::string& path, InputScript& out, std::string& error) {
    json root;
    if (!ReadJsonFile(path, ReadLimits{}, root, error)) {
        error = Concat("input: script ", error);
        return false;
    }
    return Parse(root, path, out, error);
}

bool InputScript::Parse(const json& root, const std::string& file, InputScript& out, std::string& error) {
    // Parsed into a local script, so a failure leaves the caller's script as it was.
    InputScript script;
    if (!ScriptReader(file, error).Read(root, script))
        return false;
    out = std::move(script);
    return true;
}

json InputScript::ToJson() const {
    json root = {{"version", 1}};
    if (!m_frameTimes.empty())
        root["frameTimes"] = m_frameTimes;
    json events = json::array();
    for (const auto& event : m_events)
        events.push_back(EventToJson(event));
    root["events"] = std::move(events);
    return root;
}

bool InputScript::Save(const std::string& path, std::string& error) const {
    if (!WriteWholeFile(path, ToJson().dump(1) + '\n', error)) {
        error = Concat("input: recording ", error);
        return false;
    }
    return true;
}

void InputScript::Add(InputScriptEvent event) {
    m_events.push_back(std::move(event));
    // Before playback the event only needs storing, since the first Due call sorts the whole list.
    if (!m_scheduled)
        return;
    // Already playing: slot the new event among those not yet due, keeping file order for equal times.
    const size_t index = m_events.size() - 1;
    const InputScriptEvent& added = m_events[index];
    if (added.frame >= 0) {
        // The search starts at the first entry not yet delivered. With frames 5 and 9 waiting, a
        // new event for frame 5 goes between them. One for a frame already past lands at the front
        // and comes out on the next Due call.
        auto at = std::upper_bound(m_byFrame.begin() + static_cast<std::ptrdiff_t>(m_nextFrameEvent),
                                   m_byFrame.end(), added.frame,
                                   [this](int64_t f, size_t i) { return f < m_events[i].frame; });
        m_byFrame.insert(at, index);
    } else {
        auto at =
            std::upper_bound(m_byTime.begin() + static_cast<std::ptrdiff_t>(m_nextTimedEvent), m_byTime.end(),
                             added.time, [this](double t, size_t i) { return t < m_events[i].time; });
        m_byTime.insert(at, index);
    }
}

// Also forgets playback progress and pending releases, so a press already delivered gets no
// release from this script. The next Due call builds a new schedule.
void InputScript::Clear() {
    m_events.clear();
    m_frameTimes.clear();
    m_byFrame.clear();
    m_byTime.clear();
    m_nextFrameEvent = 0;
    m_nextTimedEvent = 0;
    m_releases.clear();
    m_due.clear();
    m_scheduled = false;
}

// Frames outside the list use the fallback. With three durations, frames 0 to 2 come from the
// script and frame 3 onwards from the caller.
float InputScript::FrameTime(int64_t frame, float fallback) const {
    if (frame < 0 || frame >= static_cast<int64_t>(m_frameTimes.size()))
        return fallback;
    return m_frameTimes[static_cast<size_t>(frame)];
}

void InputScript::BuildSchedule() {
    m_byFrame.clear();
    m_byTime.clear();
    // The queues hold indices, not pointers, so they remain valid when Add makes the event list
    // grow.
    for (size_t i = 0; i < m_events.size(); ++i)
        (m_events[i].frame >= 0 ? m_byFrame : m_byTime).push_back(i);
    // A stable sort keeps events of the same frame in file order, which matters when they act on
    // the same control.
    std::stable_sort(m_byFrame.begin(), m_byFrame.end(),
                     [this](size_t a, size_t b) { return m_events[a].frame < m_events[b].frame; });
    std::stable_sort(m_byTime.begin(), m_byTime.end(),
                     [this](size_t a, size_t b) { return m_events[a].time < m_events[b].time; });
    // Reserved up front so that ordinary frames need no allocation; 16 is a starting capacity, not
    // a limit.
    m_releases.reserve(16);
    m_due.reserve(16);
    m_scheduled = true;
}

// The returned list is reused and refilled on the next call, so the caller must finish with it, or
// copy it, before calling again.
const std::vector<InputScriptEvent>& InputScript::Due(int64_t frame, double time) {
    if (!m_scheduled)
        BuildSchedule();
    m_due.clear();
    // Releases of earlier presses come first, so a press in this frame of the same button wins.
    for (size_t i = 0; i < m_releases.size();) {
        if (m_releases[i].frame <= frame) {
            m_due.push_back(m_releases[i]);
            // Erasing moves the next entry into position i, so i advances only when nothing was
            // erased.
            m_releases.erase(m_releases.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            ++i;
        }
    }
    auto take = [&](const InputScriptEvent& event) {
        m_due.push_back(event);
        if (event.action != ScriptAction::Press)
            return;
        // A full copy, so the release reaches the same control as the press, whatever kind it is.
        InputScriptEvent release = event;
        release.action = ScriptAction::Release;
        // Counted from the frame of delivery, so it works for timed presses and a late press still
        // gets its full length. A press of 3 frames delivered in frame 10 is released in frame 13.
        release.frame = frame + event.frames;
        m_releases.push_back(release);
    };
    // The comparison is ≤ rather than ==, so events of skipped frames are delivered late instead
    // of being lost.
    while (m_nextFrameEvent < m_byFrame.size() && m_events[m_byFrame[m_nextFrameEvent]].frame <= frame) {
        take(m_events[m_byFrame[m_nextFrameEvent++]]);
    }
    // Timed events follow the frame events in the result, even when their time came earlier within
    // the frame.
    while (m_nextTimedEvent < m_byTime.size() && m_events[m_byTime[m_nextTimedEvent]].time <= time) {
        take(m_events[m_byTime[m_nextTimedEvent++]]);
    }
    return m_due;
}

}  // namespace sky
