#pragma once
// The game's look for every screen: one palette (charcoal night, teal light, dusk amber), one type family
// (DejaVu Sans, regular and bold), rounded panels and the faces of styled buttons in each state. Sizes are
// canvas units (pixels of a 1280 x 720 reference), so the screens scale with the resolution.

#include "platform/core/Color.h"

namespace sky::UiTheme {

// Palette.
inline constexpr Color kInk{0.07f, 0.08f, 0.10f, 1.0f};          ///< charcoal: panels, dark faces
inline constexpr Color kPanel{0.09f, 0.11f, 0.14f, 0.92f};       ///< panel fill over the backdrop
inline constexpr Color kPanelEdge{1.0f, 1.0f, 1.0f, 0.10f};      ///< hairline round panels
inline constexpr Color kAccent{0.0f, 0.69f, 0.66f, 1.0f};        ///< teal: primary buttons, progress
inline constexpr Color kAccentBright{0.22f, 0.86f, 0.80f, 1.0f}; ///< teal under the pointer
inline constexpr Color kAccentDeep{0.0f, 0.48f, 0.47f, 1.0f};    ///< teal pressed
inline constexpr Color kAmber{1.0f, 0.68f, 0.26f, 1.0f};         ///< dusk amber: focus, prices, highlights
inline constexpr Color kDanger{0.86f, 0.27f, 0.25f, 1.0f};       ///< quit, not enough money
inline constexpr Color kText{0.96f, 0.97f, 0.98f, 1.0f};
inline constexpr Color kTextMuted{0.66f, 0.71f, 0.76f, 1.0f};
inline constexpr Color kDim{0.02f, 0.03f, 0.05f, 0.66f};         ///< behind modal panels

// Shapes.
inline constexpr float kCornerRadius = 10.0f;     ///< buttons and images
inline constexpr float kPanelRadius = 18.0f;      ///< panels (images marked as panels)
inline constexpr float kEdgeWidth = 1.5f;
inline constexpr float kFocusRingWidth = 3.0f;
inline constexpr float kFocusRingGap = 3.0f;      ///< between a face and its focus ring
inline constexpr float kPressedDrop = 2.0f;       ///< a pressed face sinks by this much
inline constexpr float kDisabledAlpha = 0.42f;    ///< faces and labels of buttons that take no clicks

// Type sizes.
inline constexpr float kTitleSize = 64.0f;
inline constexpr float kHeadingSize = 40.0f;
inline constexpr float kBodySize = 26.0f;
inline constexpr float kSmallSize = 18.0f;

// Motion.
inline constexpr float kFadeSeconds = 0.22f;      ///< panel fades, in unscaled time

}  // namespace sky::UiTheme
