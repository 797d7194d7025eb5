#pragma once
// Lays out the canvases, hit-tests pointers and routes them to widgets; the same layout is what gets drawn.
//
// Each frame (in InputSystem::BeginFrame, through PointerRouter) the active canvases are laid out, then every
// pointer that went down is given to the topmost widget under it that takes pointers (a button, slider,
// on-screen control, or an image marked as raycast target), searching canvases from the highest sort order
// and, inside a canvas, later siblings and children first. Only that widget sees the pointer; if it is not
// interactable the press goes nowhere. The widget keeps the pointer until it lifts. Button hotkeys are
// handled here too. Click handlers run at the start of the frame, before the fixed steps.
// Works headless: layout and hit tests need no window.

#include <functional>
#include <span>
#include <string>
#include <vector>

#include "platform/input/Pointer.h"
#include "platform/input/PointerRouter.h"
#include "platform/input/ScreenRect.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Subsystem.h"

namespace sky {

class Button;
class Canvas;
class InputSystem;

class UiSystem final : public Subsystem, public PointerRouter {
public:
    explicit UiSystem(World& world);
    ~UiSystem() override;

    void AddCanvas(Canvas& canvas);
    void RemoveCanvas(Canvas& canvas);

    /// One laid-out widget object, in drawing order.
    struct Entry {
        GameObject* object;  ///< valid only until the next layout
        ScreenRect rect;
        int canvasIndex;
    };
    /// Lays out every active canvas now (done each frame before routing).
    void Layout();
    /// The last layout, bottom to top.
    std::span<const Entry> Entries() const { return m_entries; }
    /// The topmost widget object that takes pointers at `point`, or null.
    GameObject* HitTest(Point2 point) const;

    void RoutePointers(std::span<const Pointer> pointers) override;

    /// Plays a button's click sound (the audio module installs the player; none is silent).
    void SetClickSoundHook(std::function<void(const std::string&)> hook) { m_clickSound = std::move(hook); }
    void PlayClickSound(const std::string& path) const;

private:
    struct Capture {
        int pointer;
        Ref<GameObject> target;
    };
    void LayoutChildren(const Transform& parent, const ScreenRect& parentRect, float scale, int canvasIndex);
    void PointerDown(const Pointer& pointer);
    void PointerDrag(const Pointer& pointer);
    void PointerUp(const Pointer& pointer);
    void HandleHotkeys();
    Capture* FindCapture(int pointer);
    ScreenRect RectOf(const GameObject& object) const;

    InputSystem& m_input;
    std::vector<Ref<Canvas>> m_canvases;
    std::vector<Canvas*> m_sorted;
    std::vector<Entry> m_entries;
    std::vector<Capture> m_captures;
    std::vector<Button*> m_buttons;
    std::function<void(const std::string&)> m_clickSound;
};

}  // namespace sky
