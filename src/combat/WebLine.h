#pragma once
// The strand behind a flying web: after every frame's moves, the LineRenderer on the same object runs from
// the hand that threw the web to the web itself. Untied (or once the hand is gone) the strand is hidden.

#include "platform/scene/Component.h"

namespace sky {
class LineRenderer;
class Transform;
template <typename T>
class TypeBuilder;
}  // namespace sky

namespace skyline {

class WebLine : public sky::Behaviour {
    SKY_COMPONENT(WebLine, sky::Behaviour)

public:
    static void Describe(sky::TypeBuilder<WebLine>& t);

    void Awake() override;
    void LateUpdate() override;

    /// Ties the strand to `hand`.
    void TieTo(sky::Transform& hand);

    sky::Ref<sky::Transform> hand;  ///< where the strand starts

private:
    void Refresh();

    sky::Ref<sky::LineRenderer> m_line;
};

}  // namespace skyline
