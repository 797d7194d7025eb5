#pragma once
// The options panel, in the main menu and behind the pause dialog, in four pages (sound, controls,
// graphics, accessibility). Each row shows one option of GameOptions by its short name ("MasterVolume" for
// "Options.MasterVolume"): Decrease / Increase step it, Toggle flips an on/off row or walks a row of choices.
// The controls page opens a page where each named control gets a key or a pad button of the player's choice
// (press it; Esc cancels; one in use elsewhere is refused and the page says by what; "reset to defaults"
// brings the settings' keys back); while it waits, the UI leaves the keys to it. Every change is stored and
// put in force at once; the panel shows the values in force each time it opens. Its back button (also Esc and
// the pad's B) closes the page on top. The options are put in force when the menu starts, too.

#include <string>
#include <vector>

#include "flow/GameOptions.h"
#include "flow/KeyBindings.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"

namespace sky {
class Text;
template <typename T>
class TypeBuilder;
}  // namespace sky

namespace skyline {

class OptionsMenu : public sky::Behaviour {
    SKY_COMPONENT(OptionsMenu, sky::Behaviour)

public:
    /// Operations: Open, Close, ShowPage(index), Decrease(row), Increase(row), Toggle(row), OpenControls,
    /// CloseControls, Rebind(control name), ResetControls.
    static void Describe(sky::TypeBuilder<OptionsMenu>& t);

    void Start() override;
    void Update() override;
    void OnDisable() override;

    void Open();
    void Close();
    /// Shows page `index` of `pages` and marks its tab.
    void ShowPage(int index);
    void Decrease(std::string row) { Step(row, -1); }
    void Increase(std::string row) { Step(row, +1); }
    void Toggle(std::string row);
    void OpenControls();
    void CloseControls();
    /// Waits for the next key or pad button press and binds it to `control`.
    void Rebind(std::string control);
    void ResetControls();
    /// The control waiting for its key, or "".
    const std::string& Rebinding() const { return m_rebinding; }
    /// The page shown.
    int Page() const { return m_page; }

    /// The option of a row name ("MasterVolume"), or null.
    static const GameOptions::Option* OptionOf(std::string_view row);
    /// How a row shows `value` ("70%", "On", "High"...).
    static std::string Format(const GameOptions::Option& option, int value);
    /// How much Decrease / Increase move `option`.
    static int StepOf(const GameOptions::Option& option);

    sky::Ref<sky::GameObject> panel;              ///< the panel shown by Open
    std::vector<sky::Ref<sky::GameObject>> pages;  ///< the pages, in tab order
    std::vector<sky::Ref<sky::GameObject>> pageMarks;  ///< each tab's mark, shown on the page's tab
    std::vector<std::string> rows;                 ///< the option rows by short name
    std::vector<sky::Ref<sky::Text>> rowLabels;    ///< each row's value, in the order of `rows`
    sky::Ref<sky::GameObject> controlsPanel;
    std::vector<std::string> controls;               ///< the rebindable controls, by input name
    std::vector<sky::Ref<sky::Text>> controlLabels;  ///< each control's key, in the order of `controls`
    std::vector<sky::Ref<sky::Text>> padLabels;      ///< each control's pad button, likewise
    sky::Ref<sky::Text> controlsMessage;             ///< what the last rebinding did

private:
    void Step(const std::string& row, int direction);
    void Store(const GameOptions::Option& option, int value);
    /// The value a row shows: the stored one, or for an unset control mode the one in force.
    int Shown(const GameOptions::Option& option) const;
    void ShowValues();
    void ShowKeys();
    void ShowMessage(const std::string& message);
    void FinishRebinding(sky::KeyCode key);
    void SetWaiting(std::string control);
    /// The key or pad button pressed this frame, if any.
    sky::KeyCode PressedKey() const;

    GameOptions m_options;
    KeyBindings m_keys;
    std::string m_rebinding;
    int64_t m_rebindingSince = -1;  ///< the frame the wait began (its own click does not count)
    int m_page = 0;
};

}  // namespace skyline
