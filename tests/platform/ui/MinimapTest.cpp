// The minimap's layout: streets and buildings from the scene's box colliders, north up or hero up, markers
// placed, pinned to the edge when far, and gone when their component is.

#include <gtest/gtest.h>

#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "platform/ui/Minimap.h"
#include "platform/ui/MinimapMarker.h"
#include "support/TestWorld.h"

namespace sky::test {
namespace {

constexpr ScreenRect kRect{100, 50, 200, 200};  // centre (200, 150); range 50 m → 2 px a metre

// Builds a scene object in the form LoadSceneJson reads. The size is the full extent of the box,
// so 10 means 5 m to either side of its position.
nlohmann::json Box(const std::string& name, const std::string& layer, std::array<float, 3> at,
                   std::array<float, 3> size) {
    return {{"name", name},
            {"layer", layer},
            {"position", at},
            {"components", {{{"type", "BoxCollider"}, {"size", size}}}}};
}

// Has no collider, so it adds a mark but no quad.
nlohmann::json Marked(const std::string& name, std::array<float, 3> at, const std::string& shape) {
    return {{"name", name}, {"position", at}, {"components", {{{"type", "MinimapMarker"}, {"shape", shape}}}}};
}

class MinimapTest : public ::testing::Test {
protected:
    // Loads the same scene for each test; only rotateWithTarget differs. The hero has no position
    // and so stands at the origin, which puts the origin at the map's centre. His yaw of 90
    // degrees makes him face +x, which is east.
    void Load(bool heroUp) {
        world.LoadSceneJson(
            {{"objects",
              {Box("Street", "Ground", {0, -0.5f, 0}, {200, 1, 200}),
               Box("Tower", "Buildings", {20, 10, 0}, {10, 20, 10}),
               Box("Crate", "Props", {-20, 0.5f, 0}, {1, 1, 1}),
               {{"name", "Hero"}, {"rotation", {0, 90, 0}}},
               Marked("Near", {0, 0, 10}, "Circle"),
               Marked("Far", {0, 0, -500}, "Square"),
               {{"name", "Map"},
                {"components",
                 {{{"type", "Minimap"},
                   {"target", "@Hero"},
                   {"range", 50},
                   {"rotateWithTarget", heroUp},
                   {"groundLayers", {"Ground"}},
                   {"buildingLayers", {"Buildings"}}}}}}}}});
        world.Step();
    }
    Minimap& Map() { return *world->Find("Map")->GetComponent<Minimap>(); }
    // Each marker in the scene has its own shape, so the shape is enough to identify it. The
    // result points into the laid-out marks rather than to a copy, and is null when no mark has
    // that shape.
    const Minimap::Mark* MarkOf(MinimapShape shape) {
        for (const Minimap::Mark& mark : Map().Layout(kRect, 1.0f).marks) {
            if (mark.shape == shape)
                return &mark;
        }
        return nullptr;
    }

    TestWorld world;
};

void ExpectPoint(Point2 p, float x, float y) {
    EXPECT_NEAR(p.x, x, 1e-3f);
    EXPECT_NEAR(p.y, y, 1e-3f);
}

TEST_F(MinimapTest, NorthUpDrawsGroundThenBuildingsAndPlacesMarkers) {
    Load(false);
    const Minimap::Frame& frame = Map().Layout(kRect, 1.0f);
    // The order is the drawing order, later quads covering earlier ones, and it makes index 2 the
    // tower.
    ASSERT_EQ(frame.quads.size(), 3u) << "background, street, tower; props are left out";
    // The tower 20 m east: 40 px right of the centre, 10 m wide.
    float minX = 1e9f, maxX = -1e9f;
    // Taking the extremes over all corners keeps the check independent of the order in which they
    // are listed.
    for (Point2 corner : frame.quads[2].corners) {
        minX = std::min(minX, corner.x);
        maxX = std::max(maxX, corner.x);
    }
    // The tower spans 15 to 25 m east, at 2 px a metre 30 to 50 px from the centre.
    EXPECT_NEAR(minX, 200 + 30, 1e-3f);
    EXPECT_NEAR(maxX, 200 + 50, 1e-3f);
    const Minimap::Mark* near = MarkOf(MinimapShape::Circle);
    ASSERT_NE(near, nullptr);
    // 10 m along +z is 20 px, subtracted because screen y grows downwards.
    ExpectPoint(near->at, 200, 150 - 20);  // north is up
    EXPECT_FALSE(near->pinned);
    // The hero faces east: his arrow points right.
    EXPECT_NEAR(frame.arrow[0].y, 150, 1e-3f);
    // arrow[0] is the tip: it lies from the centre in the direction the hero faces.
    EXPECT_GT(frame.arrow[0].x, 200);
}

TEST_F(MinimapTest, HeroUpTurnsTheMapWithHisHeading) {
    Load(true);
    // Facing east, what lies north of him is on his left.
    const Minimap::Mark* near = MarkOf(MinimapShape::Circle);
    ASSERT_NE(near, nullptr);
    // The same 20 px as with north up, turned a quarter to the left.
    ExpectPoint(near->at, 200 - 20, 150);
    EXPECT_LT(Map().Layout(kRect, 1.0f).arrow[0].y, 150) << "his arrow points up";
}

TEST_F(MinimapTest, FarMarkersArePinnedToTheEdgeAndRemovedMarkersGo) {
    Load(false);
    const Minimap::Mark* far = MarkOf(MinimapShape::Square);
    ASSERT_NE(far, nullptr);
    EXPECT_TRUE(far->pinned);
    // Unpinned, 500 m south would be 1000 px below the centre, at y 1150. Pinning pulls the mark
    // inside the bottom edge at 250 but keeps its direction, so x stays at the centre.
    EXPECT_NEAR(far->at.x, 200, 1e-3f);
    EXPECT_GT(far->at.y, 150);
    EXPECT_LE(far->at.y, kRect.y + kRect.height);

    // Two ways for a marker to go: here only the component is destroyed while its object stays,
    // and below the whole object is switched off. They were the scene's only markers, so none may
    // remain.
    world->Destroy(*world->Find("Far")->GetComponent<MinimapMarker>());
    world->Find("Near")->SetActive(false);
    world.Step();
    EXPECT_TRUE(Map().Layout(kRect, 1.0f).marks.empty());
}

}  // namespace
}  // namespace sky::test
