#include "platform/ui/UiSystem.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/input/InputSystem.h"
#include "platform/input/OnScreenControl.h"
#include "platform/scene/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UiRenderer.h"

namespace sky {

namespace {

bool TakesPointers(const GameObject& object) {
    if (object.GetComponent<Button>() || object.GetComponent<Slider>() ||
        object.GetComponent<OnScreenControl>()) {
        return true;
    }
    const Image* image = object.GetComponent<Image>();
    return image && image->IsActiveAndEnabled() && image->IsRaycastTarget();
}

bool IsInteractable(const GameObject& object) {
    if (const Button* button = object.GetComponent<Button>())
        return button->IsInteractable() && button->IsActiveAndEnabled();
    if (const OnScreenControl* control = object.GetComponent<OnScreenControl>())
        return control->IsLive();
    if (const Slider* slider = object.GetComponent<Slider>())
        return slider->IsInteractable() && slider->IsActiveAndEnabled();
    return false;
}

PointerEvent EventFor(const Pointer& pointer, const ScreenRect& rect) {
    return {pointer.id, pointer.position, pointer.delta, rect};
}

void SlideTo(Slider& slider, const Pointer& pointer, const ScreenRect& rect) {
    if (rect.width > 0.0f)
        slider.SetValue((pointer.position.x - rect.x) / rect.width);
}

}  // namespace

UiSystem::UiSystem(World& world) : Subsystem(world), m_input(world.System<InputSystem>()) {
    // Created after the input system, so pointers are routed inside its BeginFrame.
    m_input.SetPointerRouter(this);
    m_entries.reserve(256);
    m_captures.reserve(InputSystem::kMaxPointers);
    m_buttons.reserve(64);
}

UiSystem::~UiSystem() {
    m_renderer.reset();
    if (GetWorld().FindSystem<InputSystem>() == &m_input)
        m_input.SetPointerRouter(nullptr);
}

void UiSystem::AddCanvas(Canvas& canvas) {
    if (std::find(m_canvases.begin(), m_canvases.end(), &canvas) == m_canvases.end())
        m_canvases.emplace_back(canvas);
}

void UiSystem::RemoveCanvas(Canvas& canvas) {
    std::erase_if(m_canvases, [&](const Ref<Canvas>& ref) { return ref.Get() == &canvas || !ref; });
}

namespace {

// Canvases of one sort order keep the order they were added in. std::stable_sort would take a scratch buffer
// from the heap every frame; an insertion sort needs none and is the quick sort for the few canvases there are.
void SortBySortOrder(std::vector<Canvas*>& canvases) {
    for (size_t i = 1; i < canvases.size(); ++i) {
        Canvas* moving = canvases[i];
        size_t j = i;
        for (; j > 0 && canvases[j - 1]->SortOrder() > moving->SortOrder(); --j)
            canvases[j] = canvases[j - 1];
        canvases[j] = moving;
    }
}

}  // namespace

void UiSystem::Layout() {
    m_sorted.clear();
    for (const auto& ref : m_canvases) {
        if (Canvas* canvas = ref.Get(); canvas && canvas->IsActiveAndEnabled())
            m_sorted.push_back(canvas);
    }
    SortBySortOrder(m_sorted);
    m_entries.clear();
    const Point2 screen = m_input.ScreenSize();
    const ScreenRect screenRect{0, 0, screen.x, screen.y};
    for (size_t i = 0; i < m_sorted.size(); ++i) {
        const float scale = m_sorted[i]->ScaleFor(screen);
        LayoutChildren(m_sorted[i]->GetTransform(), screenRect, scale, static_cast<int>(i));
    }
}

void UiSystem::LayoutChildren(const Transform& parent, const ScreenRect& parentRect, float scale,
                              int canvasIndex) {
    for (Transform* child : parent.Children()) {
        GameObject& object = child->GetGameObject();
        if (!object.ActiveInHierarchy())
            continue;
        ScreenRect rect = parentRect;
        if (RectTransform* placement = object.GetComponent<RectTransform>()) {
            rect = placement->Layout().Place(parentRect, scale);
            placement->SetScreenRectangle(rect);
        }
        m_entries.push_back({&object, rect, canvasIndex, scale});
        LayoutChildren(*child, rect, scale, canvasIndex);
    }
}

GameObject* UiSystem::HitTest(Point2 point) const {
    for (auto it = m_entries.rbegin(); it != m_entries.rend(); ++it) {
        if (it->rect.Contains(point) && TakesPointers(*it->object))
            return it->object;
    }
    return nullptr;
}

ScreenRect UiSystem::RectOf(const GameObject& object) const {
    const RectTransform* placement = object.GetComponent<RectTransform>();
    return placement ? placement->ScreenRectangle() : ScreenRect{};
}

UiSystem::Capture* UiSystem::FindCapture(int pointer) {
    for (Capture& capture : m_captures) {
        if (capture.pointer == pointer)
            return &capture;
    }
    return nullptr;
}

void UiSystem::RoutePointers(std::span<const Pointer> pointers) {
    Layout();
    for (const Pointer& pointer : pointers) {
        if (pointer.down)
            PointerDown(pointer);
        if (!pointer.down && (pointer.delta.x != 0.0f || pointer.delta.y != 0.0f))
            PointerDrag(pointer);
        if (pointer.up)
            PointerUp(pointer);
    }
    HandleHotkeys();
}

void UiSystem::PointerDown(const Pointer& pointer) {
    GameObject* target = HitTest(pointer.position);
    if (!target || !IsInteractable(*target))
        return;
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
}

void UiSystem::PointerUp(const Pointer& pointer) {
    Capture* capture = FindCapture(pointer.id);
    if (!capture)
        return;
    GameObject* target = capture->target.Get();
    std::erase_if(m_captures, [&](const Capture& c) { return c.pointer == pointer.id; });
    if (!target)
        return;
    const ScreenRect rect = RectOf(*target);
    if (auto* control = target->GetComponent<OnScreenControl>())
        control->OnPointerUp(EventFor(pointer, rect));
    if (auto* button = target->GetComponent<Button>())
        button->Lift(rect.Contains(pointer.position));
}

void UiSystem::HandleHotkeys() {
    // Hotkeys of buttons that are laid out (shown) this frame.
    m_buttons.clear();
    for (const Entry& entry : m_entries) {
        if (Button* button = entry.object->GetComponent<Button>();
            button && button->Hotkey() != KeyCode::None) {
            m_buttons.push_back(button);
        }
    }
    for (Button* button : m_buttons) {
        if (m_input.GetKeyDown(button->Hotkey()))
            button->Press();
        if (m_input.GetKeyUp(button->Hotkey()))
            button->Lift(true);
    }
}

void UiSystem::AttachRenderer(RenderSystem& render, Window& window) {
    if (GetWorld().Options().headless) {
        Log::Warning("ui: a window was attached to a headless world; the UI stays undrawn");
        return;
    }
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
    if (m_clickSound)
        m_clickSound(path);
}

}  // namespace sky
