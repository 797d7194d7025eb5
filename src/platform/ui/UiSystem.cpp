/*
 * Lays out the canvases and routes pointers, wheel and keys to their widgets. Layout flattens the
 * active canvases into m_entries in paint order, so painting walks the list forwards while hit
 * tests and the wheel walk it backwards. RoutePointers rebuilds that list, then handles pointers,
 * wheel, hotkeys and keyboard focus in that order. Captures tie a pressed pointer to its target
 * until release. Pointers to entries, including those in m_focusable, last only until the next
 * Layout or SceneLoaded, so they must be collected again after either.
 */
#include "platform/ui/UiSystem.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/core/SmallSort.h"
#include "platform/input/InputSystem.h"
#include "platform/input/OnScreenControl.h"
#include "platform/scene/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/PanelFade.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UiRenderer.h"

namespace sky {

namespace {

// Buttons, sliders, on-screen controls and scroll views count even when disabled, so a disabled
// button still blocks what lies behind it. An image counts only while enabled and marked as a
// raycast target.
bool TakesPointers(const GameObject& object) {
    if (object.GetComponent<Button>() || object.GetComponent<Slider>() ||
        object.GetComponent<OnScreenControl>() || object.GetComponent<ScrollView>()) {
        return true;
    }
    const Image* image = object.GetComponent<Image>();
    return image && image->IsActiveAndEnabled() && image->IsRaycastTarget();
}

// The first component found decides, in the order button, on-screen control, slider, scroll view.
// An object with just an image yields false, so PointerDown stops there: the image swallows the
// press and nothing behind it receives it.
bool IsInteractable(const GameObject& object) {
    if (const Button* button = object.GetComponent<Button>())
        return button->IsInteractable() && button->IsActiveAndEnabled();
    if (const OnScreenControl* control = object.GetComponent<OnScreenControl>())
        return control->IsLive();
    if (const Slider* slider = object.GetComponent<Slider>())
        return slider->IsInteractable() && slider->IsActiveAndEnabled();
    if (const ScrollView* view = object.GetComponent<ScrollView>())
        return view->IsActiveAndEnabled();
    return false;
}

// Disjoint rectangles give zero size, not a negative one: spans 0 to 100 and 150 to 200 give left
// 150, right 100 and width 0. IsFocusable relies on this to recognise a fully clipped area.
ScreenRect Intersect(const ScreenRect& a, const ScreenRect& b) {
    const float left = std::max(a.x, b.x);
    const float top = std::max(a.y, b.y);
    const float right = std::min(a.x + a.width, b.x + b.width);
    const float bottom = std::min(a.y + a.height, b.y + b.height);
    return {left, top, std::max(0.0f, right - left), std::max(0.0f, bottom - top)};
}

// The clip is the visible area the entry lies in, not its own visible part. A button scrolled out
// of its viewport therefore stays focusable, and SetFocus scrolls it into view.
bool IsFocusable(const UiSystem::Entry& entry) {
    const Button* button = entry.object->GetComponent<Button>();
    return button && entry.interactive && button->IsInteractable() && button->IsActiveAndEnabled() &&
           entry.clip.width > 0.0f && entry.clip.height > 0.0f;
}

// The keys that navigate, submit and cancel; the pad's d-pad and face buttons arrive as keys too.
constexpr KeyCode kUpKeys[] = {KeyCode::UpArrow, KeyCode::GamepadDpadUp};
constexpr KeyCode kDownKeys[] = {KeyCode::DownArrow, KeyCode::GamepadDpadDown};
constexpr KeyCode kLeftKeys[] = {KeyCode::LeftArrow, KeyCode::GamepadDpadLeft};
constexpr KeyCode kRightKeys[] = {KeyCode::RightArrow, KeyCode::GamepadDpadRight};
constexpr KeyCode kSubmitKeys[] = {KeyCode::Return, KeyCode::GamepadSouth};
constexpr KeyCode kCancelKeys[] = {KeyCode::Escape, KeyCode::GamepadEast};

template <size_t N>
bool AnyDown(const InputSystem& input, const KeyCode (&keys)[N]) {
    for (KeyCode key : keys) {
        if (input.GetKeyDown(key))
            return true;
    }
    return false;
}

template <size_t N>
bool AnyUp(const InputSystem& input, const KeyCode (&keys)[N]) {
    for (KeyCode key : keys) {
        if (input.GetKeyUp(key))
            return true;
    }
    return false;
}

PointerEvent EventFor(const Pointer& pointer, const ScreenRect& rect) {
    return {pointer.id, pointer.position, pointer.delta, rect};
}

// Maps the pointer to a fraction of the rectangle's width: x 150 in a rectangle from 100 with
// width 200 gives 0.25. A pointer outside gives values below 0 or above 1. The width check avoids
// dividing by zero.
void SlideTo(Slider& slider, const Pointer& pointer, const ScreenRect& rect) {
    if (rect.width > 0.0f)
        slider.SetValue((pointer.position.x - rect.x) / rect.width);
}

}  // namespace

UiSystem::UiSystem(World& world) : Subsystem(world), m_input(world.System<InputSystem>()) {
    // Created after the input system, so pointers are routed inside its BeginFrame.
    m_input.SetPointerRouter(this);
    m_entries.reserve(256);
    m_focusable.reserve(64);
    m_captures.reserve(InputSystem::kMaxPointers);
    m_buttons.reserve(64);
}

UiSystem::~UiSystem() {
    // The renderer goes first because it holds references to this system and to the input system.
    // The input system itself may already be gone, hence the lookup before the router is cleared.
    m_renderer.reset();
    if (GetWorld().FindSystem<InputSystem>() == &m_input)
        m_input.SetPointerRouter(nullptr);
}

// Adding the same canvas twice has no effect, so its widgets are not laid out and painted twice.
void UiSystem::AddCanvas(Canvas& canvas) {
    if (std::find(m_canvases.begin(), m_canvases.end(), &canvas) == m_canvases.end())
        m_canvases.emplace_back(canvas);
}

void UiSystem::RemoveCanvas(Canvas& canvas) {
    // References whose canvas no longer exists are dropped in the same pass.
    std::erase_if(m_canvases, [&](const Ref<Canvas>& ref) { return ref.Get() == &canvas || !ref; });
}

void UiSystem::SceneLoaded() {
    // Both lists go together: m_focusable points into m_entries, whose entries hold raw pointers
    // to scene objects.
    m_focusable.clear();
    m_entries.clear();
}

// Rebuilds m_entries from scratch. It runs before pointers are routed and again before drawing, so
// it must not depend on results of an earlier pass. An entry's canvasIndex is a position in
// m_sorted, not in m_canvases.
void UiSystem::Layout() {
    m_focusPlacedSinceLayout = false;
    m_sorted.clear();
    for (const auto& ref : m_canvases) {
        if (Canvas* canvas = ref.Get(); canvas && canvas->IsActiveAndEnabled())
            m_sorted.push_back(canvas);
    }
    // Lower sort orders come first, so higher ones are painted later and are hit first.
    StableSortSmall(m_sorted, [](const Canvas* a, const Canvas* b) { return a->SortOrder() < b->SortOrder(); });
    m_entries.clear();
    const Point2 screen = m_input.ScreenSize();
    const ScreenRect screenRect{0, 0, screen.x, screen.y};
    for (size_t i = 0; i < m_sorted.size(); ++i) {
        const float scale = m_sorted[i]->ScaleFor(screen);
        Inherited root{screenRect, 1.0f, true};
        // A fade on the canvas object is applied here because LayoutChildren handles just the
        // objects below it. While fading out, the whole canvas stops taking input, although it is
        // still painted.
        if (const PanelFade* fade = m_sorted[i]->GetComponent<PanelFade>(); fade && fade->IsActiveAndEnabled()) {
            root.alpha = fade->Alpha();
            root.interactive = !fade->IsFadingOut();
        }
        LayoutChildren(m_sorted[i]->GetTransform(), screenRect, scale, static_cast<int>(i), root);
    }
}

void UiSystem::SetTextScale(float scale) {
    m_textScale = std::clamp(scale, 1.0f, 2.0f);
}

// Adds each object before its children, and siblings in their given order, which is what makes
// m_entries a paint order. An inactive object leaves out its whole subtree. One without a
// RectTransform passes its parent's rectangle on.
void UiSystem::LayoutChildren(const Transform& parent, const ScreenRect& parentRect, float scale,
                              int canvasIndex, const Inherited& inherited) {
    for (Transform* child : parent.Children()) {
        GameObject& object = child->GetGameObject();
        if (!object.ActiveInHierarchy())
            continue;
        ScreenRect rect = parentRect;
        if (RectTransform* placement = object.GetComponent<RectTransform>()) {
            rect = placement->Layout().Place(parentRect, scale);
            placement->SetScreenRectangle(rect);
        }
        // A copy for each child, so one child's fade does not reach its siblings. Alphas multiply
        // on the way down (0.5 inside 0.5 gives 0.25), and once interactive is false it stays
        // false for everything below.
        Inherited own = inherited;
        if (const PanelFade* fade = object.GetComponent<PanelFade>(); fade && fade->IsActiveAndEnabled()) {
            own.alpha *= fade->Alpha();
            own.interactive = own.interactive && !fade->IsFadingOut();
        }
        const float textScale = m_sorted[static_cast<size_t>(canvasIndex)]->ScalesText() ? m_textScale : 1.0f;
        m_entries.push_back(
            {&object, rect, own.clip, canvasIndex, scale, own.alpha, own.interactive, textScale, Ref(object)});
        // An enabled scroll view clips and shifts its children; a disabled one lays them out like
        // any other object. The view's own entry, added above, keeps the outer clip.
        if (ScrollView* view = object.GetComponent<ScrollView>(); view && view->IsActiveAndEnabled()) {
            LayoutScrollContent(*view, *child, rect, scale, canvasIndex, own);
        } else {
            LayoutChildren(*child, rect, scale, canvasIndex, own);
        }
    }
}

void UiSystem::LayoutScrollContent(ScrollView& view, const Transform& viewport, const ScreenRect& viewportRect,
                                   float scale, int canvasIndex, const Inherited& inherited) {
    // The content is laid out where it would stand unscrolled, measured, then moved up by the scroll.
    const size_t first = m_entries.size();
    Inherited inside = inherited;
    inside.clip = Intersect(inherited.clip, viewportRect);
    LayoutChildren(viewport, viewportRect, scale, canvasIndex, inside);
    // Starting at the viewport's lower edge keeps the limit from going negative when the content
    // is shorter. With a viewport from 100 to 400, content down to 700 and scale 2, the limit is
    // (700 - 100 - 300) / 2 = 150 canvas units.
    float bottom = viewportRect.y + viewportRect.height;
    for (size_t i = first; i < m_entries.size(); ++i)
        bottom = std::max(bottom, m_entries[i].rect.y + m_entries[i].rect.height);
    if (scale > 0.0f)
        view.SetMaxScroll((bottom - viewportRect.y - viewportRect.height) / scale);
    // Scroll is kept in canvas units and rectangles in pixels: a scroll of 50 at scale 2 moves the
    // content up by 100.
    const float shift = view.Scroll() * scale;
    for (size_t i = first; i < m_entries.size(); ++i) {
        Entry& entry = m_entries[i];
        entry.rect.y -= shift;
        // The RectTransform's copy must move too: HitTest reads the entry, but RectOf reads the
        // transform when pointer events are delivered.
        if (auto* placement = entry.object->GetComponent<RectTransform>())
            placement->SetScreenRectangle(entry.rect);
    }
}

// Searches from the topmost entry down. The clip test keeps content scrolled out of its viewport
// from being hit where it is not visible. The result may be a disabled widget, so callers that act
// on it check IsInteractable.
GameObject* UiSystem::HitTest(Point2 point) const {
    for (auto it = m_entries.rbegin(); it != m_entries.rend(); ++it) {
        if (it->interactive && it->rect.Contains(point) && it->clip.Contains(point) &&
            TakesPointers(*it->object)) {
            return it->object;
        }
    }
    return nullptr;
}

ScreenRect UiSystem::RectOf(const GameObject& object) const {
    const RectTransform* placement = object.GetComponent<RectTransform>();
    return placement ? placement->ScreenRectangle() : ScreenRect{};
}

// The result points into m_captures and is invalid once a capture is added or removed.
UiSystem::Capture* UiSystem::FindCapture(int pointer) {
    for (Capture& capture : m_captures) {
        if (capture.pointer == pointer)
            return &capture;
    }
    return nullptr;
}

// The layout comes first so that pointers are tested against current rectangles. Captured keys
// stop the F3 toggle, hotkeys and navigation, while pointers, wheel and frame timing carry on.
void UiSystem::RoutePointers(std::span<const Pointer> pointers) {
    Layout();
    for (const Pointer& pointer : pointers) {
        if (pointer.down)
            PointerDown(pointer);
        // Movement in the frame of the press is not a drag. Movement in the frame of the release
        // is, and it is delivered before the release.
        if (!pointer.down && (pointer.delta.x != 0.0f || pointer.delta.y != 0.0f))
            PointerDrag(pointer);
        if (pointer.up)
            PointerUp(pointer);
    }
    ScrollByWheel();
    m_frameRate.Add(GetWorld().GetTime().unscaledDeltaTime);
    if (m_keysCaptured)
        return;
    if (m_input.GetKeyDown(KeyCode::F3))
        m_frameRate.Toggle();
    HandleHotkeys();
    HandleNavigation();
}

void UiSystem::PointerDown(const Pointer& pointer) {
    GameObject* target = HitTest(pointer.position);
    if (!target || !IsInteractable(*target))
        return;
    // A pointer id has at most one capture, so a second press with the same id replaces the target
    // instead of adding an entry that PointerUp would also have to match.
    if (Capture* old = FindCapture(pointer.id)) {
        old->target = target;
    } else {
        m_captures.push_back({pointer.id, target});
    }
    const ScreenRect rect = RectOf(*target);
    if (auto* control = target->GetComponent<OnScreenControl>())
        control->OnPointerDown(EventFor(pointer, rect));
    if (auto* slider = target->GetComponent<Slider>())
        SlideTo(*slider, pointer, rect);
    if (auto* button = target->GetComponent<Button>())
        button->Press();
}

// Goes to the object that was pressed, even after the pointer has left its rectangle. The target
// is empty if that object was destroyed meanwhile, and the drag is then ignored.
void UiSystem::PointerDrag(const Pointer& pointer) {
    Capture* capture = FindCapture(pointer.id);
    GameObject* target = capture ? capture->target.Get() : nullptr;
    if (!target)
        return;
    const ScreenRect rect = RectOf(*target);
    if (auto* control = target->GetComponent<OnScreenControl>(); control && control->IsLive()) {
        control->OnPointerDrag(EventFor(pointer, rect));
    }
    if (auto* slider = target->GetComponent<Slider>(); slider && slider->IsInteractable())
        SlideTo(*slider, pointer, rect);
    // The content follows the pointer: moving down by 20 pixels at scale 2 lowers the scroll by 10
    // canvas units. This works when the press landed on the view itself, since a button inside it
    // would have taken the capture.
    if (auto* view = target->GetComponent<ScrollView>(); view && view->IsActiveAndEnabled()) {
        if (const Entry* entry = EntryOf(*target); entry && entry->scale > 0.0f)
            view->SetScroll(view->Scroll() - pointer.delta.y / entry->scale);
    }
}

void UiSystem::PointerUp(const Pointer& pointer) {
    Capture* capture = FindCapture(pointer.id);
    if (!capture)
        return;
    // The target is read before the erase, which invalidates `capture`. The capture is gone before
    // the handlers run, so they see this pointer as released.
    GameObject* target = capture->target.Get();
    std::erase_if(m_captures, [&](const Capture& c) { return c.pointer == pointer.id; });
    if (!target)
        return;
    const ScreenRect rect = RectOf(*target);
    // There is no IsLive check here, unlike in PointerDrag, so a control disabled during the press
    // still gets its release.
    if (auto* control = target->GetComponent<OnScreenControl>())
        control->OnPointerUp(EventFor(pointer, rect));
    if (auto* button = target->GetComponent<Button>())
        button->Lift(rect.Contains(pointer.position));
}

void UiSystem::HandleHotkeys() {
    // Hotkeys of buttons that are laid out (shown) this frame, on the navigable canvas on top or above it: a
    // panel opened over a dialog takes the keys, so Escape closes the options before the pause dialog
    // underneath can resume the game.
    const int lowest = std::max(NavigationCanvas(), 0);
    // Buttons are gathered before any is pressed, so the loop over m_entries is finished when
    // their handlers start to run. With no navigable canvas, `lowest` is 0 and buttons on every
    // canvas qualify.
    m_buttons.clear();
    for (const Entry& entry : m_entries) {
        if (Button* button = entry.object->GetComponent<Button>();
            button && (button->Hotkey() != KeyCode::None || !button->InputButton().empty()) &&
            entry.canvasIndex >= lowest) {
            m_buttons.push_back(button);
        }
    }
    for (Button* button : m_buttons) {
        // Down and up are tested separately, so a tap that begins and ends in one frame gives both
        // Press and Lift.
        if (HotkeyDown(*button))
            button->Press();
        if (HotkeyUp(*button))
            button->Lift(true);
    }
}

// Either source is enough, the key or the named input button, and the button's id is read just
// when a name is set. HotkeyUp mirrors this, so releasing one source counts even while the other
// is held.
bool UiSystem::HotkeyDown(const Button& button) const {
    const bool key = button.Hotkey() != KeyCode::None && m_input.GetKeyDown(button.Hotkey());
    return key || (!button.InputButton().empty() && m_input.GetButtonDown(button.InputButtonId()));
}

bool UiSystem::HotkeyUp(const Button& button) const {
    const bool key = button.Hotkey() != KeyCode::None && m_input.GetKeyUp(button.Hotkey());
    return key || (!button.InputButton().empty() && m_input.GetButtonUp(button.InputButtonId()));
}

void UiSystem::ScrollByWheel() {
    const float steps = m_input.MouseWheel();
    if (steps == 0.0f)
        return;
    const Point2 mouse = m_input.MousePosition();
    // An inner view comes after its outer one in the list and so is found first; just one view
    // scrolls per call. Buttons or images lying over the view do not stop the wheel, because the
    // search looks at scroll views alone.
    for (auto it = m_entries.rbegin(); it != m_entries.rend(); ++it) {
        ScrollView* view = it->object->GetComponent<ScrollView>();
        if (view && view->IsActiveAndEnabled() && it->interactive && it->rect.Contains(mouse) &&
            it->clip.Contains(mouse)) {
            view->ScrollByWheel(steps);
            return;
        }
    }
}

const UiSystem::Entry* UiSystem::EntryOf(const GameObject& object) const {
    for (const Entry& entry : m_entries) {
        if (entry.object == &object)
            return &entry;
    }
    return nullptr;
}

// Focus changes go through here so that the old button loses its mark before the new one gets it.
// Passing null clears the focus and leaves m_showFocus as it was.
void UiSystem::SetFocus(Button* button) {
    if (Button* old = m_focus.Get())
        old->SetFocused(false);
    m_focus = button;
    m_focusPlacedSinceLayout = button != nullptr;
    if (button) {
        button->SetFocused(true);
        m_showFocus = true;
        // A button in a panel opened since the last layout has no entry yet, and in that case
        // nothing is scrolled.
        ScrollIntoView(button->GetGameObject());
    }
}

// Returns the topmost navigable canvas that has at least one focusable button, or -1. A navigable
// canvas without such a button is passed over, so the keys reach the one below it.
int UiSystem::NavigationCanvas() const {
    for (int i = static_cast<int>(m_sorted.size()) - 1; i >= 0; --i) {
        if (!m_sorted[static_cast<size_t>(i)]->Navigable())
            continue;
        for (const Entry& entry : m_entries) {
            if (entry.canvasIndex == i && IsFocusable(entry))
                return i;
        }
    }
    return -1;
}

void UiSystem::CollectFocusable(int canvasIndex) {
    m_focusable.clear();
    for (const Entry& entry : m_entries) {
        if (entry.canvasIndex == canvasIndex && IsFocusable(entry))
            m_focusable.push_back(&entry);
    }
}

void UiSystem::HandleNavigation() {
    // The mouse moving or a finger touching hands the screen back to pointers: the ring hides.
    const Point2 mouse = m_input.MousePosition();
    // A negative last x is not treated as an earlier position, so the mouse arriving from there
    // does not hide the ring.
    if (mouse != m_lastMouse && m_lastMouse.x >= 0.0f)
        m_showFocus = false;
    m_lastMouse = mouse;
    if (!m_input.Pointers().empty())
        m_showFocus = false;

    // A focus placed since the layout (by a click that opened a panel) is judged by the next one.
    const bool keepNewFocus = m_focusPlacedSinceLayout;
    const int canvas = NavigationCanvas();
    // Nothing can be focused, so the focus is dropped, unless it was placed after the layout: its
    // button is then not in m_entries yet and would wrongly seem to be missing.
    if (canvas < 0) {
        if (!keepNewFocus) {
            SetFocus(nullptr);
            m_showFocus = false;
        }
        return;
    }
    CollectFocusable(canvas);
    const Button* focus = m_focus.Get();
    const bool focusValid = focus && std::any_of(m_focusable.begin(), m_focusable.end(), [&](const Entry* e) {
                                return e->object == &focus->GetGameObject();
                            });
    // The focused button still exists but is disabled, hidden or on another canvas. A destroyed
    // button already reads as null from m_focus.
    if (!focusValid && m_focus.Get() && !keepNewFocus)
        SetFocus(nullptr);

    if (AnyDown(m_input, kCancelKeys)) {
        // The cancel button drawn last is the one of the panel on top.
        for (auto it = m_focusable.rbegin(); it != m_focusable.rend(); ++it) {
            if (Button* button = (*it)->object->GetComponent<Button>(); button->IsCancel()) {
                button->Press();
                button->Lift(true);
                // Returning here ends navigation for this frame, so the same input does not also
                // move the focus or submit after the cancel handler has run. The button needs no
                // null check, as IsFocusable requires one.
                return;
            }
        }
    }
    const bool shift = m_input.GetKey(KeyCode::LeftShift) || m_input.GetKey(KeyCode::RightShift);
    // At most one move per frame, with Tab taking precedence over the arrows.
    if (m_input.GetKeyDown(KeyCode::Tab))
        StepFocus(shift ? -1 : 1);
    else if (AnyDown(m_input, kUpKeys))
        MoveFocus({0.0f, -1.0f});
    else if (AnyDown(m_input, kDownKeys))
        MoveFocus({0.0f, 1.0f});
    else if (AnyDown(m_input, kLeftKeys))
        MoveFocus({-1.0f, 0.0f});
    else if (AnyDown(m_input, kRightKeys))
        MoveFocus({1.0f, 0.0f});

    if (AnyDown(m_input, kSubmitKeys)) {
        if (Button* button = m_focus.Get(); button && m_showFocus) {
            button->Press();
            // The pressed button is remembered because the focus can move before the key is
            // released. Lift then receives false if another button has the focus by that time.
            m_keyPressed = button;
        } else {
            StepFocus(0);  // the first press only shows where the focus is
        }
    }
    if (AnyUp(m_input, kSubmitKeys)) {
        if (Button* button = m_keyPressed.Get())
            button->Lift(button == m_focus.Get());
        m_keyPressed = nullptr;
    }
}

// Tab order is the paint order in m_focusable. A step of 0 keeps the current button and shows the
// ring again; if the focus is not in the list, any step goes to the first button.
void UiSystem::StepFocus(int step) {
    if (m_focusable.empty())
        return;
    const int count = static_cast<int>(m_focusable.size());
    int index = -1;
    for (int i = 0; i < count; ++i) {
        if (m_focus.Get() && m_focusable[static_cast<size_t>(i)]->object == &m_focus.Get()->GetGameObject())
            index = i;
    }
    // The second modulo handles negative steps, as % keeps the sign in C++: from index 0 of 5, a
    // step of -1 gives (-1 + 5) % 5 = 4.
    const int next = index < 0 ? 0 : ((index + step) % count + count) % count;
    SetFocus(m_focusable[static_cast<size_t>(next)]->object->GetComponent<Button>());
}

void UiSystem::MoveFocus(Point2 direction) {
    const Button* focus = m_focus.Get();
    // With the ring hidden there is no visible starting point, so the first arrow press shows the
    // focus instead of moving it.
    const Entry* from = focus && m_showFocus ? EntryOf(focus->GetGameObject()) : nullptr;
    if (!from) {
        StepFocus(0);
        return;
    }
    // The nearest button ahead, with sideways distance weighing double so that rows and columns win.
    const Point2 origin = from->rect.Center();
    const Entry* best = nullptr;
    float bestScore = 0.0f;
    for (const Entry* entry : m_focusable) {
        const Point2 d = entry->rect.Center() - origin;
        // `ahead` is the distance along the direction and `aside` the distance across it. Moving
        // right, an offset of (100, 30) scores 100 + 2 * 30 = 160 and loses to (150, 0) with 150.
        // Buttons no more than one pixel ahead are left out, and with no candidate the focus stays
        // put.
        const float ahead = d.x * direction.x + d.y * direction.y;
        if (entry == from || ahead <= 1.0f)
            continue;
        const float aside = std::abs(d.x * direction.y - d.y * direction.x);
        const float score = ahead + 2.0f * aside;
        if (!best || score < bestScore) {
            best = entry;
            bestScore = score;
        }
    }
    if (best)
        SetFocus(best->object->GetComponent<Button>());
}

void UiSystem::ScrollIntoView(const GameObject& object) {
    // The nearest scroll view above the object scrolls so that the object's rectangle is inside it.
    const Entry* entry = EntryOf(object);
    if (!entry)
        return;
    for (const Transform* up = object.GetTransform().Parent(); up; up = up->Parent()) {
        ScrollView* view = up->GetGameObject().GetComponent<ScrollView>();
        if (!view)
            continue;
        const Entry* viewport = EntryOf(up->GetGameObject());
        if (!viewport || viewport->scale <= 0.0f)
            return;
        // Both values are relative to the viewport. With a viewport at 100 of height 300 and a
        // button at 380 of height 50, top is 280 and bottom is 30, so the view scrolls down by 30
        // pixels divided by the scale. The rectangles themselves move at the next Layout.
        const float top = entry->rect.y - viewport->rect.y;
        const float bottom = top + entry->rect.height - viewport->rect.height;
        if (top < 0.0f)
            view->SetScroll(view->Scroll() + top / viewport->scale);
        else if (bottom > 0.0f)
            view->SetScroll(view->Scroll() + bottom / viewport->scale);
        return;
    }
}

void UiSystem::AttachRenderer(RenderSystem& render, Window& window) {
    if (GetWorld().Options().headless) {
        Log::Warning("ui: a window was attached to a headless world; the UI stays undrawn");
        return;
    }
    // The old renderer must be gone before Create runs, so that its hooks and ImGui context are
    // removed before new ones are made. If Create fails, m_renderer stays null and input routing
    // continues without drawing.
    m_renderer.reset();  // one drawer per window
    std::string error;
    m_renderer = UiRenderer::Create(GetWorld(), *this, render, window, error);
    if (!m_renderer)
        Log::Error(Concat("ui: ", error, "; the UI will not be drawn"));
}

void UiSystem::DetachRenderer() {
    m_renderer.reset();
}

void UiSystem::PlayClickSound(const std::string& path) const {
    // The sound callback is optional; without one, clicks are silent.
    if (m_clickSound)
        m_clickSound(path);
}

}  // namespace sky
