// The UI drawn into a real window over the 3D scene (run under Xvfb): widgets land where their rectangles
// say, in their colours, and the F1 list dims the game behind it.

#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "platform/EngineTypes.h"
#include "platform/content/SceneLoader.h"
#include "platform/input/InputSystem.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Window.h"
#include "platform/scene/TypeBuilder.h"
#include "platform/scene/World.h"
#include "platform/ui/HelpPanel.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiFonts.h"
#include "platform/ui/UiRenderer.h"
#include "platform/ui/UiSystem.h"
#include "support/CityFixture.h"
#include "support/GuiWindow.h"
#include "support/Picture.h"
#include "support/InputDriver.h"

namespace sky {
namespace {

using nlohmann::json;

using test::Picture;

// Spells a pixel out for failure messages. `p` must point at three readable bytes, red first;
// std::to_string widens each to int, so it prints as a number and not as a character.
std::string Rgb(const uint8_t* p) {
    return "rgb(" + std::to_string(p[0]) + ", " + std::to_string(p[1]) + ", " + std::to_string(p[2]) + ")";
}

// A widget entry for a scene document: a rectangle at `offset` (canvas units from the centre) of `size`.
json Widget(const std::string& name, json offset, json size, json components) {
    // `components` is a copy, so adding the rectangle here leaves the caller's array as it was.
    // The RectTransform comes last, after the components the caller listed.
    components.push_back({{"type", "RectTransform"}, {"offset", offset}, {"size", size}});
    return {{"name", name}, {"components", components}};
}

// Each test gets its own window and world. A test fills the world with AddCanvas() and
// AddRedBox(), draws it with Capture(), then compares pixels with the rectangle RectOf() reports.
class UiDrawTest : public ::testing::Test {
protected:
    // Exactly half the canvas reference of 1280 × 720 on both axes, so one canvas unit is half a
    // pixel. The pixel numbers in the tests below depend on this.
    static constexpr int kWidth = 640;
    static constexpr int kHeight = 360;

    // A failed ASSERT here makes GoogleTest skip the test body, so no test runs without a window.
    // The renderer is attached before any frame is drawn, and the tests reach the help panel and
    // the fonts through it.
    void SetUp() override {
        m_gui.emplace(kWidth, kHeight);
        ASSERT_TRUE(m_gui->Ok());
        m_world = &m_gui->GetWorld();
        Ui().AttachRenderer(m_world->System<RenderSystem>(), m_gui->GetWindow());
    }

    // Destroys the window along with the world it holds; m_world dangles from here on and must not
    // be used.
    void TearDown() override { m_gui.reset(); }

    UiSystem& Ui() { return m_world->System<UiSystem>(); }

    /// Builds a canvas (reference 1280 × 720, so half scale in this window) holding `widgets`.
    void AddCanvas(json widgets) {
        // json::array keeps a list of one entry a list. Plain braces around pairs that start with
        // a string would become a JSON object instead. `widgets` goes in as the children
        // unchanged, so it must already be an array.
        const json scene = {{"objects", json::array({{{"name", "Canvas"},
                                                      {"components", json::array({{{"type", "Canvas"}}})},
                                                      {"children", widgets}}})}};
        std::string error;
        // ASSERT leaves only this helper: the failure is recorded, but the calling test carries
        // on.
        ASSERT_TRUE(SceneLoader::BuildFromJson(*m_world, scene, "ui test scene", error)) << error;
    }

    void AddRedBox() {
        test::CityFixture::AddMainCamera(*m_world, {0.0f, 0.0f, -5.0f}, Vector3::Zero());
        GameObject& box = m_world->CreateObject("Box");
        auto red = std::make_shared<Material>("red");
        red->SetColor({1.0f, 0.0f, 0.0f, 1.0f});
        box.AddComponent<MeshRenderer>().SetMaterial(red);
    }

    // The tests call this after a frame has run. A wrong path records a failure and yields an
    // empty rectangle, so the test goes on without following a null pointer.
    ScreenRect RectOf(const std::string& path) {
        GameObject* object = m_world->Find(path);
        EXPECT_NE(object, nullptr) << path;
        return object ? object->GetComponent<RectTransform>()->ScreenRectangle() : ScreenRect{};
    }

    Picture Capture() { return m_gui->Capture(); }

    // Optional so that the window opens in SetUp() and closes in TearDown(), not with the
    // fixture's constructor and destructor. It owns the world m_world points to.
    std::optional<test::GuiWindow> m_gui;
    World* m_world = nullptr;
};

TEST_F(UiDrawTest, ButtonDrawsInItsColourOverTheScene) {
    AddRedBox();
    // At half scale the button is 100 × 50 pixels with its centre 200 pixels left of the window's,
    // which keeps it clear of the red box in the middle.
    AddCanvas(
        json::array({Widget("Play", {-400, 200}, {200, 100},
                            json::array({{{"type", "Button"}, {"normalColor", {0.2, 0.6, 1.0, 1.0}}}}))}));
    const Picture picture = Capture();
    ASSERT_EQ(picture.width, kWidth);
    ASSERT_EQ(picture.height, kHeight);

    // The box must still show where no widget lies. Red has only a lower bound, because the exact
    // shade of the face is not what is tested.
    const uint8_t* centre = picture.At(kWidth / 2, kHeight / 2);
    EXPECT_GT(centre[0], 60) << Rgb(centre);
    EXPECT_LT(centre[1], 20) << Rgb(centre);
    EXPECT_LT(centre[2], 20) << Rgb(centre);

    const ScreenRect rect = RectOf("Canvas/Play");
    EXPECT_FLOAT_EQ(rect.width, 100.0f);  // half of 200 canvas units
    const uint8_t* button = picture.At(static_cast<int>(rect.Center().x), static_cast<int>(rect.Center().y));
    // The colour as bytes: 0.2 × 255 = 51, 0.6 × 255 = 153 and 1.0 × 255 = 255, with 3 steps of
    // slack for rounding.
    EXPECT_NEAR(button[0], 51, 3) << Rgb(button);
    EXPECT_NEAR(button[1], 153, 3) << Rgb(button);
    EXPECT_NEAR(button[2], 255, 3) << Rgb(button);
    // Every pixel well inside the rectangle is the button's; just outside it is not.
    const int inside =
        picture.Count(rect, 10, [](const uint8_t* p) { return p[0] < 60 && p[1] > 140 && p[2] > 240; });
    // An inset of 10 on each side leaves (100 - 20) × (50 - 20) = 2400 pixels, and every one must
    // match. The inset also keeps the rounded corners out of the count.
    EXPECT_EQ(inside, static_cast<int>((rect.width - 20) * (rect.height - 20)));
    const uint8_t* outside =
        picture.At(static_cast<int>(rect.x + rect.width + 4), static_cast<int>(rect.Center().y));
    EXPECT_FALSE(outside[0] < 60 && outside[1] > 140 && outside[2] > 240) << Rgb(outside);
}

TEST_F(UiDrawTest, TextDrawsDarkGlyphsInsideItsRectangle) {
    // Both widgets use the same white panel. The one without text is the control: it proves that
    // the dark pixels in the other come from the glyphs.
    const json panel = {{"type", "Image"}, {"color", {1, 1, 1, 1}}};
    AddCanvas(json::array({
        Widget("Labelled", {-300, 0}, {500, 160},
               json::array({panel,
                            {{"type", "Text"},
                             {"text", "Mission <size=64>complete</size>"},
                             {"fontSize", 40},
                             {"color", {0.1, 0.1, 0.1, 1}},
                             {"alignment", "Center"}}})),
        Widget("Blank", {300, 0}, {500, 160}, json::array({panel})),
    }));
    const Picture picture = Capture();
    ASSERT_EQ(picture.width, kWidth);
    // The text colour 0.1 is about 26 per channel and the panel is 255, so a limit of 90 takes in
    // the glyphs and the darker part of their smoothed edges.
    auto dark = [](const uint8_t* p) { return p[0] < 90 && p[1] < 90 && p[2] < 90; };
    // Inset past the rounded corners, where the dark background shows.
    constexpr int kInset = 6;
    const ScreenRect rect = RectOf("Canvas/Labelled");
    EXPECT_GT(picture.Count(rect, kInset, dark), 300);
    EXPECT_EQ(picture.Count(RectOf("Canvas/Blank"), kInset, dark), 0);
    // The single line is centred: nothing dark near the top or bottom edge.
    EXPECT_EQ(picture.Count({rect.x, rect.y, rect.width, 20}, kInset, dark), 0);
    // The inset trims each 20 pixel strip to 8 rows. The largest text, 64 units, is about 32
    // pixels high in a panel of 80, so a centred line leaves roughly 24 pixels free above and
    // below.
    EXPECT_EQ(picture.Count({rect.x, rect.y + rect.height - 20, rect.width, 20}, kInset, dark), 0);
}

TEST_F(UiDrawTest, RadialFillAtAQuarterCoversTheTopRightQuarter) {
    AddCanvas(json::array({Widget("Cooldown", {0, 0}, {400, 400},
                                  json::array({{{"type", "Image"},
                                                {"color", {0, 1, 0, 1}},
                                                {"fillMethod", "Radial"},
                                                {"fillAmount", 0.25}}}))}));
    const Picture picture = Capture();
    ASSERT_EQ(picture.width, kWidth);
    const ScreenRect rect = RectOf("Canvas/Cooldown");
    auto green = [](const uint8_t* p) { return p[1] > 200 && p[0] < 60 && p[2] < 60; };
    const float area = rect.width * rect.height;
    const int filled = picture.Count(rect, 0, green);
    // The square is 200 × 200 = 40000 pixels, so a quarter is 10000 and the tolerance allows 800
    // either way.
    EXPECT_NEAR(filled / area, 0.25f, 0.02f);
    const ScreenRect topRight{rect.x + rect.width * 0.5f, rect.y, rect.width * 0.5f, rect.height * 0.5f};
    // The area alone would fit any quarter; this check pins down which one. Screen y grows
    // downwards, so the top half starts at rect.y.
    EXPECT_GT(picture.Count(topRight, 0, green), 0.95f * filled);
}

TEST_F(UiDrawTest, StickKnobFollowsItsDeflection) {
    AddCanvas(
        json::array({Widget("Stick", {-300, 100}, {240, 240}, json::array({{{"type", "OnScreenStick"}}}))}));
    // The order of frames matters: one before the stick's rectangle is read, one for the press to
    // be seen before the pointer moves, and the one Capture() draws for the move itself.
    m_world->RunFrame(1.0f / 60.0f);
    const ScreenRect rect = RectOf("Canvas/Stick");
    InputSystem& input = m_world->System<InputSystem>();
    test::InputDriver(input).PointerDown(0, rect.Center());
    m_world->RunFrame(1.0f / 60.0f);
    test::InputDriver(input).PointerMove(0, {rect.x + rect.width, rect.Center().y});  // full right
    const Picture picture = Capture();
    ASSERT_EQ(picture.width, kWidth);
    auto knob = [](const uint8_t* p) { return p[0] > 200 && p[1] > 200 && p[2] > 200; };
    const ScreenRect leftHalf{rect.x, rect.y, rect.width * 0.5f, rect.height};
    const ScreenRect rightHalf{rect.x + rect.width * 0.5f, rect.y, rect.width * 0.5f, rect.height};
    EXPECT_GT(picture.Count(rightHalf, 0, knob), 500);
    EXPECT_LT(picture.Count(leftHalf, 0, knob), 100);  // only the ring there
}

// The square is 100 pixels wide, so a round face reaches 50 from its centre. The point tested, 4
// pixels in from both edges, is about 65 away.
TEST_F(UiDrawTest, ARoundOnScreenButtonWithAButtonBesideItDrawsNoSquareBehindItsFace) {
    AddCanvas(json::array({Widget("Punch", {-300, 100}, {200, 200},
                                  json::array({{{"type", "OnScreenButton"}, {"buttonName", "Punch"}},
                                               {{"type", "Button"}}}))}));
    const Picture picture = Capture();
    ASSERT_EQ(picture.width, kWidth);
    const ScreenRect rect = RectOf("Canvas/Punch");
    // The corners of the square lie outside the round face: the scene behind shows there, not a white tint.
    const uint8_t* corner = picture.At(static_cast<int>(rect.x + 4), static_cast<int>(rect.y + 4));
    EXPECT_FALSE(corner[0] > 200 && corner[1] > 200 && corner[2] > 200) << Rgb(corner);
}

// The red box gives the centre some brightness to lose: over black, `before / 2` would be 0 and
// nothing could be darker.
TEST_F(UiDrawTest, F1TogglesTheControlsListOverTheGame) {
    AddRedBox();
    auto brightness = [](const Picture& picture) {
        const uint8_t* p = picture.At(kWidth / 2, kHeight / 2);
        return p[0] + p[1] + p[2];
    };
    const int before = brightness(Capture());
    InputSystem& input = m_world->System<InputSystem>();
    test::InputDriver(input).PressKey(KeyCode::F1);
    const Picture open = Capture();
    ASSERT_EQ(open.width, kWidth);
    EXPECT_TRUE(Ui().Renderer()->Help().IsVisible());
    EXPECT_LT(brightness(open), before / 2);
    // Without this frame between them the second press would not count as a new one, and the list
    // would stay open.
    m_world->RunFrame(1.0f / 60.0f);  // the key lifts
    test::InputDriver(input).PressKey(KeyCode::F1);
    EXPECT_EQ(brightness(Capture()), before);
    EXPECT_FALSE(Ui().Renderer()->Help().IsVisible());
}

TEST_F(UiDrawTest, TheControlsListShowsWhatTheGameReadsAndFitsEveryLine) {
    // Only controls the game has read go in the list (here "Jump" and "Mouse X", never "Fire1"), and the
    // text is sized so that the longest keys ("mouse left / right; pad right stick") end inside the column.
    InputSystem& input = m_world->System<InputSystem>();
    (void)input.GetButton("Jump");
    (void)input.GetAxis("Mouse X");
    Capture();  // the fonts are baked on the first frame
    HelpPanel& help = Ui().Renderer()->Help();
    help.SetVisible(true);
    const auto& sections = help.Sections();
    ASSERT_EQ(sections.size(), 2u);
    std::vector<std::string> plain;
    for (const auto& line : sections[1].lines)
        plain.push_back(line.control);
    // The list does not follow the order of reading: "Jump" was read first but comes second.
    EXPECT_EQ(plain, (std::vector<std::string>{"Mouse X", "Jump"}));
    EXPECT_TRUE(sections[0].lines.empty()) << "no on-screen control in this scene";

    const UiFonts& fonts = Ui().Renderer()->Fonts();
    // Arrange() takes the size as arguments, so a larger window can be checked without opening
    // one.
    for (const auto& [width, height] : {std::pair{1280.0f, 720.0f}, std::pair{640.0f, 360.0f}}) {
        const HelpPanel::Arrangement a = help.Arrange(width, height);
        for (size_t i = 0; i < sections.size(); ++i) {
            for (const auto& line : sections[i].lines) {
                const float keys = UiFonts::Measure(*fonts.Regular(a.textSize), line.keys, a.textSize);
                // Where the keys start plus their measured width must not pass the column's edge;
                // half a pixel is allowed for rounding. Both use the text size of the same
                // arrangement.
                EXPECT_LE(help.KeysOffset(i, a) + keys, a.columnWidth + 0.5f) << line.control << " at " << width;
            }
        }
    }
    help.SetVisible(false);
}

// Works without the fixture, since it needs a headless world beside a real window. The window is
// valid, so only the headless option can keep the drawer from being made.
TEST(UiDrawHeadlessTest, HeadlessWorldCreatesNoDrawer) {
    // Needed in the test itself: the test program's main restores the type registry after each
    // test.
    RegisterEngineTypes(TypeRegistry::Instance());
    GraphicsSettings graphics;
    graphics.width = 320;
    graphics.height = 180;
    std::string error;
    auto window = Window::Create(graphics, error);
    ASSERT_NE(window, nullptr) << error;
    ProjectSettings settings;
    WorldOptions options;
    options.headless = true;
    // Declared after the window, so it is destroyed first and the window outlives it.
    World world(settings, options);
    world.System<UiSystem>().AttachRenderer(world.System<RenderSystem>(), *window);
    EXPECT_EQ(world.System<UiSystem>().Renderer(), nullptr);
    // A frame must also run through with no drawer there.
    world.RunFrame(1.0f / 60.0f);
}

}  // namespace
}  // namespace sky
