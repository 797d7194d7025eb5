/*
 * The strand is kept current by one routine: Refresh re-reads both ends, and Awake, LateUpdate and
 * TieTo all go through it. Awake must fetch the renderer first.
 */
#include "combat/WebLine.h"

#include "platform/render/LineRenderer.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/scene/TypeBuilder.h"

namespace skyline {

void WebLine::Describe(sky::TypeBuilder<WebLine>& t) {
    t.Field("hand", &WebLine::hand);
}

void WebLine::Awake() {
    m_line = GetGameObject().GetComponent<sky::LineRenderer>();
    Refresh();
}

void WebLine::LateUpdate() {
    Refresh();
}

void WebLine::TieTo(sky::Transform& tiedTo) {
    hand = &tiedTo;
    Refresh();
}

void WebLine::Refresh() {
    sky::LineRenderer* line = m_line.Get();
    // A TieTo before Awake stops here; the hand is kept for Awake's Refresh.
    if (!line)
        return;
    const sky::Transform* from = hand.Get();
    line->SetEnabled(from != nullptr);
    if (from)
        line->SetEndpoints(from->Position(), GetTransform().Position());
}

}  // namespace skyline
