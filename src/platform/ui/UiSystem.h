#pragma once
// Lays out the canvases, hit-tests pointers and routes them to widgets; the same layout is what gets drawn.
//
// Each frame (in InputSystem::BeginFrame, through PointerRouter) the active canvases are laid out, then every
// pointer that went down is given to the topmost widget under it that takes pointers (a button, slider,
// on-screen control, or an image marked as raycast target), searching canvases from the highest sort order
// and, inside a canvas, later siblings and children first. Only that widget sees the pointer; if it is not
// interactable the press goes nowhere. The widget keeps the pointer until it lifts. Button hotkeys are
// handled here too, and so are the wheel over a scroll view and keyboard / game-pad navigation of the
// topmost navigable canvas (Canvas::Navigable), and F3, which shows the frame rate. Click handlers run at the start of the frame, before the
// fixed steps.
//
// Panels under a PanelFade draw at its opacity; while one fades out it takes no pointers or focus.
// Widgets inside a ScrollView are moved by its scroll and clipped to its viewport.
// Works headless: layout and hit tests need no window.

#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/input/Pointer.h"
#include "platform/input/PointerRouter.h"
#include "platform/input/ScreenRect.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Subsystem.h"
#include "platform/ui/Button.h"
#include "platform/ui/FrameRateMeter.h"

namespace sky {

class Canvas;
class InputSystem;
class RenderSystem;
class ScrollView;
class UiRenderer;
class Window;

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
        ScreenRect clip;  ///< drawing and pointers are limited to this (the screen, or a scroll viewport)
        int canvasIndex;
        float scale;        ///< pixels per canvas unit of its canvas
        float alpha;        ///< opacity from the panel fades above it, 0..1
        bool interactive;   ///< false inside a panel that fades out
        float textScale;    ///< the player's text size on a canvas that scales its text, else 1
        /// The object while it lives: a reader between frames (the autoplay pilot) finds it empty once the
        /// object was removed at the end of the frame, after the layout.
        Ref<GameObject> live;
    };
    /// Lays out every active canvas now (done each frame before routing).
    void Layout();
    /// The last layout's objects went with the old scene: nothing is on screen until the next layout.
    void SceneLoaded() override;
    /// The last layout, bottom to top.
    std::span<const Entry> Entries() const { return m_entries; }
    /// The topmost widget object that takes pointers at `point`, or null.
    GameObject* HitTest(Point2 point) const;
    /// The button that keyboard / game-pad navigation rests on, or null.
    Button* FocusedButton() const { return m_focus.Get(); }
    /// Puts the navigation focus on `button` (null clears it); the ring shows from now on. A button of a panel
    /// opened during this frame keeps the focus until the next layout shows it.
    void SetFocus(Button* button);
    /// Whether the focus ring is drawn (after navigation keys, until the mouse moves or a finger touches).
    bool ShowsFocus() const { return m_showFocus; }

    void RoutePointers(std::span<const Pointer> pointers) override;

    /// While captured (a screen waiting for the key to bind), keys neither navigate nor press hotkeys; the
    /// screen reads them itself. Pointers still work.
    void SetKeysCaptured(bool captured) { m_keysCaptured = captured; }
    bool KeysCaptured() const { return m_keysCaptured; }
    /// The size texts of canvases with `scalableText` are drawn at, relative to their own (1..2).
    void SetTextScale(float scale);
    float TextScale() const { return m_textScale; }
    /// The frame rate counter, shown over everything on request (F3 toggles it).
    FrameRateMeter& FrameRate() { return m_frameRate; }
    const FrameRateMeter& FrameRate() const { return m_frameRate; }

    /// Starts drawing the canvases (and the F1 controls list) into the window over the 3D scene, with Dear
    /// ImGui; call after RenderSystem::AttachWindow. Headless worlds draw nothing and create no ImGui
    /// context.
    void AttachRenderer(RenderSystem& render, Window& window);
    /// Stops drawing and releases ImGui's objects (the GL context must still be current).
    void DetachRenderer();
    /// The drawer while attached, else null.
    UiRenderer* Renderer() const { return m_renderer.get(); }

    /// Plays a button's click sound (the audio module installs the player; none is silent).
    void SetClickSoundHook(std::function<void(const std::string&)> hook) { m_clickSound = std::move(hook); }
    void PlayClickSound(const std::string& path) const;

private:
    struct Capture {
        int pointer;
        Ref<GameObject> target;
    };
    struct Inherited {
        ScreenRect clip;
        float alpha;
        bool interactive;
    };
    void LayoutChildren(const Transform& parent, const ScreenRect& parentRect, float scale, int canvasIndex,
                        const Inherited& inherited);
    void LayoutScrollContent(ScrollView& view, const Transform& viewport, const ScreenRect& viewportRect,
                             float scale, int canvasIndex, const Inherited& inherited);
    void ScrollByWheel();
    void HandleNavigation();
    int NavigationCanvas() const;
    void CollectFocusable(int canvasIndex);
    void MoveFocus(Point2 direction);
    void StepFocus(int step);
    void ScrollIntoView(const GameObject& object);
    const Entry* EntryOf(const GameObject& object) const;
    void PointerDown(const Pointer& pointer);
    void PointerDrag(const Pointer& pointer);
    void PointerUp(const Pointer& pointer);
    void HandleHotkeys();
    /// Whether the button's hotkey or its input button went down (up) this frame.
    bool HotkeyDown(const Button& button) const;
    bool HotkeyUp(const Button& button) const;
    Capture* FindCapture(int pointer);
    ScreenRect RectOf(const GameObject& object) const;

    InputSystem& m_input;
    std::vector<Ref<Canvas>> m_canvases;
    std::vector<Canvas*> m_sorted;
    std::vector<Entry> m_entries;
    std::vector<Capture> m_captures;
    std::vector<Button*> m_buttons;
    std::vector<const Entry*> m_focusable;
    Ref<Button> m_focus;
    Ref<Button> m_keyPressed;  ///< pressed by the submit key, clicked when it lifts
    bool m_showFocus = false;
    bool m_focusPlacedSinceLayout = false;  ///< SetFocus ran after this frame's layout (its panel may be new)
    bool m_keysCaptured = false;
    float m_textScale = 1.0f;
    FrameRateMeter m_frameRate;
    Point2 m_lastMouse{-1.0f, -1.0f};
    std::function<void(const std::string&)> m_clickSound;
    std::unique_ptr<UiRenderer> m_renderer;
};

}  // namespace sky
