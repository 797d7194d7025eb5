/*
 * Covers copying properties between materials and reading material fields from scene JSON. A field
 * may hold a content path, an inline object or null; ReadField sends each through FieldCodec with
 * a ReadContext that knows the project root and collects the errors. Materials read from files are
 * shared through the MaterialLibrary singleton, so the fixture clears it around each test.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/render/Material.h"
#include "platform/render/MaterialLibrary.h"
#include "platform/scene/ProjectSettings.h"
#include "support/ScratchFolder.h"

namespace sky {
namespace {

TEST(MaterialTest, CopyPropertiesFromReplacesEveryPropertyButKeepsTheName) {
    Material hero("content/materials/Hero.material.json");
    hero.SetColor({0.1f, 0.2f, 0.3f, 1.0f});
    // The source has no such property, so its absence after the copy shows that properties are
    // replaced as a set and not merged.
    hero.SetFloat("onlyOnHero", 4.0f);
    Material look("look");
    look.SetColor({0.9f, 0.1f, 0.1f, 0.5f});
    look.SetEmission({0.2f, 0.0f, 0.0f, 1.0f});
    look.SetTexturePath("content/textures/suit.png");
    look.SetFloat("smoothness", 0.7f);
    look.SetNamedColor("rim", {0.0f, 1.0f, 0.0f, 1.0f});

    hero.CopyPropertiesFrom(look);

    EXPECT_EQ(hero.Name(), "content/materials/Hero.material.json");
    EXPECT_EQ(hero.GetColor(), look.GetColor());
    EXPECT_EQ(hero.GetEmission(), look.GetEmission());
    EXPECT_EQ(hero.TexturePath(), "content/textures/suit.png");
    EXPECT_FLOAT_EQ(hero.GetFloat("smoothness"), 0.7f);
    EXPECT_EQ(hero.GetNamedColor("rim"), (Color{0.0f, 1.0f, 0.0f, 1.0f}));
    EXPECT_FALSE(hero.HasProperty("onlyOnHero"));
    // The copy is a copy: changing the source afterwards leaves the target alone.
    look.SetFloat("smoothness", 0.1f);
    EXPECT_FLOAT_EQ(hero.GetFloat("smoothness"), 0.7f);
}

class MaterialContentTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The folders must exist before WriteFile runs, since std::ofstream does not create them
        // and would write nothing without raising an error.
        std::filesystem::create_directories(m_folder / "content/materials");
        m_settings.SetRoot(m_folder.string());
        // The library outlives a single test, so a material cached earlier under the same path
        // could otherwise be returned in place of this test's file.
        MaterialLibrary::Instance().Clear();
    }
    void TearDown() override { MaterialLibrary::Instance().Clear(); }
    void WriteFile(const std::string& relative, const std::string& text) {
        std::ofstream(m_folder / relative) << text;
    }
    /// Reads a material field as a scene would, at /objects/0/material of "level.scene.json".
    std::shared_ptr<Material> ReadField(const nlohmann::json& value, ReadContext& ctx) {
        // Each scope adds one step to the path in the context and is a named local, so all three
        // are still open when Read reports an error. They close in reverse order on return.
        PathScope objects(ctx, "objects");
        PathScope first(ctx, size_t{0});
        PathScope field(ctx, "material");
        // Starts null and is returned as Read leaves it; the error test relies on a refused value
        // giving null.
        std::shared_ptr<Material> material;
        FieldCodec<std::shared_ptr<Material>>::Read(value, material, ctx);
        return material;
    }
    // A folder of its own: ctest runs these tests in parallel processes.
    test::ScratchFolder m_scratch{"material-test"};
    // Refers into m_scratch, so it must stay declared after it: members are initialised in
    // declaration order.
    const std::filesystem::path& m_folder = m_scratch.Path();
    ProjectSettings m_settings;
};

TEST_F(MaterialContentTest, AFileIsReadOnceAndSharedWhileInlineMaterialsAreOwnedByTheirField) {
    WriteFile(
        "content/materials/Hero.material.json",
        R"({"color": [1, 0, 0], "emission": [0, 0.5, 0], "floats": {"smoothness": 0.25}, "colors": {"rim": [0, 0, 1]}})");
    // One context serves all five reads, so the single HasErrors check below also proves that null
    // is accepted as "no material" and is not an error.
    ReadContext ctx("level.scene.json", &m_settings);
    const auto first = ReadField("content/materials/Hero.material.json", ctx);
    const auto second = ReadField("content/materials/Hero.material.json", ctx);
    const auto inlineA = ReadField({{"color", {0, 1, 0}}}, ctx);
    const auto inlineB = ReadField({{"color", {0, 1, 0}}}, ctx);
    const auto none = ReadField(nullptr, ctx);
    ASSERT_FALSE(ctx.HasErrors()) << ctx.Errors().front();

    ASSERT_NE(first, nullptr);
    // Compares the pointers: both fields hold the same object, so a change through one is seen
    // through the other.
    EXPECT_EQ(first, second);
    // The file gives three numbers per colour; the missing alpha becomes 1.
    EXPECT_EQ(first->GetColor(), (Color{1, 0, 0, 1}));
    EXPECT_EQ(first->GetEmission(), (Color{0, 0.5f, 0, 1}));
    EXPECT_FLOAT_EQ(first->GetFloat("smoothness"), 0.25f);
    EXPECT_EQ(first->GetNamedColor("rim"), (Color{0, 0, 1, 1}));
    ASSERT_NE(inlineA, nullptr);
    // The two inline values are equal in content, yet each field gets its own object.
    EXPECT_NE(inlineA, inlineB);
    EXPECT_EQ(inlineA->GetColor(), (Color{0, 1, 0, 1}));
    EXPECT_EQ(none, nullptr);
}

TEST_F(MaterialContentTest, BadMaterialsAreErrorsNamingFilePathAndExpectation) {
    WriteFile("content/materials/Typo.material.json", R"({"colour": [1, 0, 0]})");
    WriteFile("content/materials/Broken.material.json", R"({"color": )");
    struct Case {
        nlohmann::json value;
        std::vector<std::string> mentions;
    };
    // An error inside a material file names that file and a path from its own root, such as
    // /colour. An error in an inline material names the scene and the full path down to the bad
    // key.
    const Case cases[] = {
        {"content/materials/Missing.material.json",
         {"level.scene.json", "/objects/0/material", "Missing.material.json"}},
        {"content/materials/Typo.material.json", {"Typo.material.json", "/colour", "\"color\""}},
        {"content/materials/Broken.material.json", {"Broken.material.json", "valid JSON"}},
        {{{"color", "red"}}, {"level.scene.json", "/objects/0/material/color", "[r, g, b]"}},
        {{{"floats", {{"smoothness", "high"}}}}, {"/objects/0/material/floats/smoothness", "number"}},
        {42, {"/objects/0/material", "content path"}},
    };
    for (const Case& c : cases) {
        // A new context for each case, so that the first error belongs to this case and not to an
        // earlier one.
        ReadContext ctx("level.scene.json", &m_settings);
        EXPECT_EQ(ReadField(c.value, ctx), nullptr) << c.value;
        ASSERT_TRUE(ctx.HasErrors()) << c.value;
        for (const std::string& text : c.mentions) {
            EXPECT_NE(ctx.Errors().front().find(text), std::string::npos)
                << "error \"" << ctx.Errors().front() << "\" should mention " << text;
        }
    }
}

}  // namespace
}  // namespace sky
