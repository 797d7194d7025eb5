/*
 * Turns the JSON input section into axis and button bindings, or into an error that names the
 * exact place of the first problem. Parse hands the section to a SectionReader, which checks the
 * shape of each object, then reads its fields one by one and stops at the first failure. The
 * built-in section goes through the same reader, and its result is cached and used when a given
 * section is empty. Optional fields that are absent leave the binding's own initial value in
 * place.
 */
#include "platform/input/InputBindings.h"

#include <array>
#include <initializer_list>

#include "platform/core/JsonRead.h"
#include "platform/core/Log.h"

namespace sky {

namespace {

using nlohmann::json;

// Read by the same SectionReader as any other section, so an edit here must keep to its field
// names, ranges and key names. Horizontal and Jump may appear both at the top level and under
// onScreen because names need to be unique only within one list.
constexpr const char* kDefaultSection = R"({
  "axes": [
    {"name": "Horizontal", "negative": ["A", "LeftArrow"], "positive": ["D", "RightArrow"], "gamepadAxis": "LeftX"},
    {"name": "Vertical", "negative": ["S", "DownArrow"], "positive": ["W", "UpArrow"], "gamepadAxis": "LeftY",
     "invert": true},
    {"name": "Mouse X", "mouse": "X", "sensitivity": 0.1, "gamepadAxis": "RightX", "gamepadScale": 2},
    {"name": "Mouse Y", "mouse": "Y", "sensitivity": 0.1, "gamepadAxis": "RightY", "gamepadScale": 2,
     "invert": true},
    {"name": "Mouse ScrollWheel", "mouse": "Wheel", "sensitivity": 0.1}
  ],
  "buttons": [
    {"name": "Jump", "keys": ["Space", "GamepadSouth"]},
    {"name": "Fire1", "keys": ["LeftControl", "Mouse0"]},
    {"name": "Submit", "keys": ["Return"]},
    {"name": "Pause", "keys": ["Escape", "GamepadStart"]},
    {"name": "Cancel", "keys": ["Escape", "GamepadBack"]},
    {"name": "Crouch", "keys": ["C"]}
  ],
  "onScreen": {
    "axes": [
      {"name": "HorizontalJoystick", "negative": ["A", "LeftArrow"], "positive": ["D", "RightArrow"],
       "gamepadAxis": "LeftX"},
      {"name": "VerticalJoystick", "negative": ["S", "DownArrow"], "positive": ["W", "UpArrow"],
       "gamepadAxis": "LeftY", "invert": true},
      {"name": "HCrawlJoystick", "negative": ["A", "LeftArrow"], "positive": ["D", "RightArrow"],
       "gamepadAxis": "LeftX"},
      {"name": "VCrawlJoystick", "negative": ["S", "DownArrow"], "positive": ["W", "UpArrow"],
       "gamepadAxis": "LeftY", "invert": true},
      {"name": "Horizontal", "negative": ["A", "LeftArrow"], "positive": ["D", "RightArrow"],
       "gamepadAxis": "LeftX"},
      {"name": "Vertical", "negative": ["S", "DownArrow"], "positive": ["W", "UpArrow"], "gamepadAxis": "LeftY",
       "invert": true},
      {"name": "Camera X", "mouse": "X", "mouseModifier": "Mouse1", "sensitivity": 0.1, "gamepadAxis": "RightX",
       "gamepadScale": 2},
      {"name": "Camera Y", "mouse": "Y", "mouseModifier": "Mouse1", "sensitivity": 0.1, "gamepadAxis": "RightY",
       "gamepadScale": 2, "invert": true}
    ],
    "buttons": [
      {"name": "Jump", "keys": ["Space", "GamepadSouth"]},
      {"name": "Sprint", "keys": ["LeftShift", "GamepadLeftStick"]},
      {"name": "Roll", "keys": ["Q", "GamepadEast"]},
      {"name": "Crouch", "keys": ["C"]},
      {"name": "Punch", "keys": ["Mouse0", "GamepadWest"]},
      {"name": "Kick", "keys": ["E", "GamepadNorth"]},
      {"name": "WebThrow", "keys": ["R", "GamepadRightShoulder"]},
      {"name": "hit1", "keys": ["Alpha1", "GamepadWest"]},
      {"name": "hit2", "keys": ["Mouse0", "Alpha2"]},
      {"name": "hit3", "keys": ["Alpha3", "GamepadNorth"]}
    ]
  }
})";

// One row of a name table. ReadEnum uses the tables both to match a value and to list the accepted
// names in its error.
template <typename E>
struct NamedValue {
    E value;
    const char* name;
};

constexpr NamedValue<MouseAxis> kMouseAxes[] = {
    {MouseAxis::X, "X"}, {MouseAxis::Y, "Y"}, {MouseAxis::Wheel, "Wheel"}};
constexpr NamedValue<GamepadAxis> kGamepadAxes[] = {
    {GamepadAxis::LeftX, "LeftX"},
    {GamepadAxis::LeftY, "LeftY"},
    {GamepadAxis::RightX, "RightX"},
    {GamepadAxis::RightY, "RightY"},
    {GamepadAxis::TriggerLeft, "TriggerLeft"},
    {GamepadAxis::TriggerRight, "TriggerRight"},
};

// Reads one section, remembering where it is so every error names file and JSON path.
class SectionReader {
public:
    // Holds only a view of the file name and a reference to the error string, so both must outlive
    // the reader.
    SectionReader(std::string_view file, std::string& error) : m_file(file), m_error(error) {}

    // Returns false in every case, so a caller can report and leave in one statement or put it
    // after || in a condition. The path is appended to /input: "/axes/2/snap" is reported as
    // /input/axes/2/snap.
    bool Fail(const std::string& path, std::string_view expected, const json& found) {
        m_error = Concat("input: ", m_file, ": /input", path, ": expected ", expected, ", found ",
                         JsonPreview(found));
        return false;
    }

    // Fills out list by list and may leave it half filled on failure, which is why Parse gives it
    // a temporary.
    bool ReadSection(const json& section, InputBindings& out) {
        if (!section.is_object())
            return Fail("", "an object with \"axes\", \"buttons\" and \"onScreen\"", section);
        // Unknown fields are errors, so a misspelled name is reported instead of silently having
        // no effect.
        if (!CheckKeys(section, "", {"axes", "buttons", "onScreen"}))
            return false;
        // The contains test must come first, because operator[] on a const json object requires
        // the key to exist.
        if (section.contains("axes") && !ReadAxes(section["axes"], "/axes", out.axes))
            return false;
        if (section.contains("buttons") && !ReadButtons(section["buttons"], "/buttons", out.buttons))
            return false;
        if (!section.contains("onScreen"))
            return true;
        const json& onScreen = section["onScreen"];
        if (!onScreen.is_object())
            return Fail("/onScreen", "an object with \"axes\" and \"buttons\"", onScreen);
        if (!CheckKeys(onScreen, "/onScreen", {"axes", "buttons"}))
            return false;
        if (onScreen.contains("axes") && !ReadAxes(onScreen["axes"], "/onScreen/axes", out.onScreenAxes))
            return false;
        return !onScreen.contains("buttons") ||
               ReadButtons(onScreen["buttons"], "/onScreen/buttons", out.onScreenButtons);
    }

private:
    bool CheckKeys(const json& object, const std::string& path, std::initializer_list<const char*> known) {
        for (auto it = object.begin(); it != object.end(); ++it) {
            bool ok = false;
            for (const char* key : known)
                ok = ok || it.key() == key;
            if (!ok) {
                std::string expected = "one of the fields";
                for (const char* key : known)
                    expected += Concat(" \"", key, "\"");
                // The unknown key itself is passed as the found value, so the message shows the
                // name that was written, not its contents.
                return Fail(path + "/" + it.key(), expected, it.key());
            }
        }
        return true;
    }

    // The entry must already be known to be an object, since value() throws on other types;
    // ReadAxis and ReadButton check this first.
    bool ReadName(const json& entry, const std::string& path, std::string& name, InputId& id) {
        if (!entry.contains("name") || !entry["name"].is_string() ||
            entry["name"].get<std::string>().empty()) {
            // A missing name is shown as null here, through the default given to value().
            return Fail(path + "/name", "a non-empty control name", entry.value("name", json()));
        }
        name = entry["name"].get<std::string>();
        // The id is derived from the name, so the two must be set together.
        id = InputId::Of(name);
        return true;
    }

    // KeyCode::None doubles as the failure mark: a non-string, or a name that maps to None, is
    // rejected. This means a binding cannot name None explicitly; leaving the field out is the way
    // to have no key.
    bool ReadKey(const json& value, const std::string& path, KeyCode& out) {
        out = value.is_string() ? KeyCodeFromName(value.get<std::string>()) : KeyCode::None;
        return out != KeyCode::None || Fail(path,
                                            "a key name (A..Z, Alpha0..Alpha9, F1..F12, Space, LeftShift, "
                                            "Mouse0..Mouse4, GamepadSouth...)",
                                            value);
    }

    // An absent field is valid and leaves out untouched, while an empty list is also valid and
    // empties it.
    bool ReadKeys(const json& entry, const char* field, const std::string& path, std::vector<KeyCode>& out) {
        if (!entry.contains(field))
            return true;
        const json& list = entry[field];
        const std::string listPath = path + "/" + field;
        if (!list.is_array())
            return Fail(listPath, "a list of key names", list);
        out.resize(list.size());
        for (size_t i = 0; i < list.size(); ++i) {
            // The index goes into the path, so a bad second key of the first axis is reported at
            // /axes/0/negative/1.
            if (!ReadKey(list[i], Concat(listPath, "/", i), out[i]))
                return false;
        }
        return true;
    }

    // Both bounds are allowed values. An absent field succeeds without touching out, so the
    // binding's initial value stands.
    bool ReadNumber(const json& entry, const char* field, const std::string& path, float lo, float hi,
                    float& out) {
        if (!entry.contains(field))
            return true;
        const json& value = entry[field];
        // The type test must come first, because get<float>() throws on a value that is not a
        // number.
        if (!value.is_number() || value.get<float>() < lo || value.get<float>() > hi) {
            return Fail(path + "/" + field, Concat("a number in ", lo, "..", hi), value);
        }
        out = value.get<float>();
        return true;
    }

    bool ReadBool(const json& entry, const char* field, const std::string& path, bool& out) {
        if (!entry.contains(field))
            return true;
        if (!entry[field].is_boolean())
            return Fail(path + "/" + field, "true or false", entry[field]);
        out = entry[field].get<bool>();
        return true;
    }

    // N is deduced from the table, so adding a row is enough to accept a new name. Matching is
    // exact and case-sensitive: "wheel" does not match "Wheel".
    template <typename E, size_t N>
    bool ReadEnum(const json& entry, const char* field, const std::string& path,
                  const NamedValue<E> (&names)[N], E& out) {
        if (!entry.contains(field))
            return true;
        const json& value = entry[field];
        for (const auto& named : names) {
            if (value.is_string() && value.get<std::string>() == named.name) {
                out = named.value;
                return true;
            }
        }
        // Reached when no row matched or the value is not a string. For the mouse table the text
        // becomes: one of "X" "Y" "Wheel".
        std::string expected = "one of";
        for (const auto& named : names)
            expected += Concat(" \"", named.name, "\"");
        return Fail(path + "/" + field, expected, value);
    }

    // The && chain runs left to right and stops at the first failure, so the error describes the
    // earliest problem in this order and later fields stay unread. A new field needs both an entry
    // in the CheckKeys list and a read step, or it is refused or ignored.
    bool ReadAxis(const json& entry, const std::string& path, AxisBinding& axis) {
        if (!entry.is_object())
            return Fail(path, "an axis object", entry);
        constexpr float kLarge = 1e6f;
        return CheckKeys(entry, path,
                         {"name", "negative", "positive", "mouse", "mouseModifier", "gamepadAxis",
                          "sensitivity", "gravity", "dead", "gamepadScale", "snap", "invert"}) &&
               ReadName(entry, path, axis.name, axis.id) &&
               ReadKeys(entry, "negative", path, axis.negative) &&
               ReadKeys(entry, "positive", path, axis.positive) &&
               ReadEnum(entry, "mouse", path, kMouseAxes, axis.mouse) &&
               (!entry.contains("mouseModifier") ||
                ReadKey(entry["mouseModifier"], path + "/mouseModifier", axis.mouseModifier)) &&
               ReadEnum(entry, "gamepadAxis", path, kGamepadAxes, axis.gamepad) &&
               ReadNumber(entry, "sensitivity", path, 0.0f, kLarge, axis.sensitivity) &&
               ReadNumber(entry, "gravity", path, 0.0f, kLarge, axis.gravity) &&
               ReadNumber(entry, "dead", path, 0.0f, 0.99f, axis.dead) &&
               ReadNumber(entry, "gamepadScale", path, -kLarge, kLarge, axis.gamepadScale) &&
               ReadBool(entry, "snap", path, axis.snap) && ReadBool(entry, "invert", path, axis.invert);
    }

    bool ReadButton(const json& entry, const std::string& path, ButtonBinding& button) {
        if (!entry.is_object())
            return Fail(path, "a button object", entry);
        // Only the name is required; a button without keys is accepted.
        return CheckKeys(entry, path, {"name", "keys"}) && ReadName(entry, path, button.name, button.id) &&
               ReadKeys(entry, "keys", path, button.keys);
    }

    // Shared by axes and buttons: readOne is a pointer to the member function that reads one entry
    // of the matching binding type.
    template <typename Binding, typename ReadOne>
    bool ReadList(const json& list, const std::string& path, std::vector<Binding>& out, ReadOne readOne) {
        if (!list.is_array())
            return Fail(path, "a list", list);
        // Clearing before the resize makes every element a fresh binding; otherwise old elements
        // would keep values for fields the new entry leaves out.
        out.clear();
        out.resize(list.size());
        for (size_t i = 0; i < list.size(); ++i) {
            const std::string itemPath = Concat(path, "/", i);
            if (!(this->*readOne)(list[i], itemPath, out[i]))
                return false;
            // Compares with the earlier entries only, so the later of two equal names is reported:
            // Jump at 0 and again at 3 fails at /buttons/3/name. The cost is quadratic in the list
            // length.
            for (size_t j = 0; j < i; ++j) {
                if (out[j].name == out[i].name)
                    return Fail(itemPath + "/name", "a name not used above", out[i].name);
            }
        }
        return true;
    }

    bool ReadAxes(const json& list, const std::string& path, std::vector<AxisBinding>& out) {
        return ReadList(list, path, out, &SectionReader::ReadAxis);
    }
    bool ReadButtons(const json& list, const std::string& path, std::vector<ButtonBinding>& out) {
        return ReadList(list, path, out, &SectionReader::ReadButton);
    }

    std::string_view m_file;
    std::string& m_error;
};

}  // namespace

// On failure, error is set and out keeps its previous contents.
bool InputBindings::Parse(const json& section, std::string_view where, InputBindings& out,
                          std::string& error) {
    // Only a completely empty object selects the built-in bindings. They are not merged into a
    // partial section: one that holds just "buttons" gets no built-in axes.
    if (section.is_object() && section.empty()) {
        out = Defaults();
        return true;
    }
    // Reading into a temporary and moving it at the end is what keeps out unchanged when a later
    // field fails.
    InputBindings parsed;
    if (!SectionReader(where, error).ReadSection(section, parsed))
        return false;
    out = std::move(parsed);
    return true;
}

// Parsed once, on the first call; later calls return the same object, so the reference stays valid
// until static objects are destroyed at exit.
const json& InputBindings::DefaultSection() {
    static const json section = json::parse(kDefaultSection);
    return section;
}

const InputBindings& InputBindings::Defaults() {
    // The lambda runs once, on the first call, and its result is shared by every later caller.
    // Parse copies it, so changing parsed bindings does not alter the defaults.
    static const InputBindings defaults = [] {
        InputBindings bindings;
        std::string error;
        SectionReader("built-in defaults", error).ReadSection(DefaultSection(), bindings);
        return bindings;
    }();
    return defaults;
}

}  // namespace sky
