/*
 * Loads scenes written as JSON into small test worlds and checks both outcomes: good content
 * becomes objects with typed fields and resolved references, bad content is refused with a message
 * and leaves the world empty. Holder declares fields of many kinds, so JSON values pass through
 * its description into real members, and a state dump is checked on the way back out. The hostile
 * cases take the longer way through a file on disk. The last tests bound what templates may expand
 * to, in number of objects and in depth.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>

#include "platform/content/Prefab.h"
#include "platform/content/SceneLoader.h"
#include "platform/content/StateDump.h"
#include "platform/scene/TypeBuilder.h"
#include "support/ScratchFolder.h"
#include "support/TestWorld.h"

namespace sky {

// The values leave a gap at 1, so a number is not valid merely because it lies between the lowest
// and the highest.
enum class Mood { Calm = 0, Angry = 2 };
// The specialization has to stand in namespace sky, outside the unnamed one, and before Holder's
// description uses the enum.
template <>
struct EnumNames<Mood> {
    static constexpr std::pair<Mood, const char*> kValues[] = {{Mood::Calm, "Calm"}, {Mood::Angry, "Angry"}};
};

namespace {

// A plain record, not a component: it has no type name in the JSON and exists only as an element
// of a Holder's list. Its fields are declared all the same, so an error inside it gets a full path
// such as rewards/0/amount.
struct Reward {
    int amount = 0;
    std::string label;
    static void Describe(RecordBuilder<Reward>& r) {
        r.Field("amount", &Reward::amount).Field("label", &Reward::label);
    }
};

class Holder final : public Behaviour {
    SKY_COMPONENT(Holder, Behaviour)
public:
    // The strings are the keys a scene may use. A key that is not declared here is refused, so a
    // new member stays out of reach of scenes until it gets a line of its own.
    static void Describe(TypeBuilder<Holder>& t) {
        // The last argument completes the refusal: a count of -1 is reported as "expected a count
        // of 0 or more".
        t.Field(
            "count", &Holder::count, [](int c) { return c >= 0; }, "a count of 0 or more");
        t.Field("speed", &Holder::speed);
        t.Field("offset", &Holder::offset);
        t.Field("mood", &Holder::mood);
        t.Field("mask", &Holder::mask);
        t.Field("target", &Holder::target);
        t.Field("peer", &Holder::peer);
        t.Field("rewards", &Holder::rewards);
        t.Field("spawn", &Holder::spawn);
    }
    int count = 0;
    float speed = 1.0f;
    Vector3 offset;
    Mood mood = Mood::Calm;
    LayerMask mask;
    // Written as "@Hero", a path to an object; the peer below also names a component, as in
    // "@Hero#Holder", and that component must be a Holder.
    Ref<GameObject> target;
    Ref<Holder> peer;
    std::vector<Reward> rewards;
    PrefabRef spawn;
};

class SceneLoaderTest : public testing::Test {
protected:
    // Scenes name component types by text, so Holder must be registered before a test loads one.
    // This runs again for each test, on the one shared registry.
    void SetUp() override { TypeRegistry::Instance().Register<Holder>(); }
    test::TestWorld world;
};

// Bus01 refers to Hero, which comes later in the file, so references can only be resolved once all
// objects exist. Hero is inactive and its Holder disabled, which must not stop either from being
// found.
const nlohmann::json kScene = nlohmann::json::parse(R"({
  "objects": [
    { "name": "City", "children": [
        { "name": "Bus01", "position": [1, 2, 3], "rotation": [0, 90, 0], "layer": "Vehicles",
          "components": [ { "type": "Holder", "count": 2, "speed": 4.5, "offset": [0, 1, 0], "mood": "Angry",
                            "mask": ["Ground", "Buildings"], "target": "@Hero", "peer": "@Hero#Holder",
                            "rewards": [ { "amount": 1000, "label": "win" } ],
                            "spawn": "tests/fixtures/content/crate.template.json" } ] } ] },
    { "name": "Hero", "tag": "Player", "active": false, "components": [ { "type": "Holder", "enabled": false } ] },
    { "name": "Box", "template": "tests/fixtures/content/crate.template.json", "position": [5, 0, 0],
      "components": [ { "type": "Holder", "count": 9 } ] }
  ]
})");

TEST_F(SceneLoaderTest, FieldsReferencesAndTemplatesLoad) {
    world.LoadSceneJson(kScene);
    GameObject* bus = world->Find("City/Bus01");
    ASSERT_NE(nullptr, bus);
    EXPECT_EQ(13, bus->Layer());
    EXPECT_NEAR(90.0f, bus->GetTransform().EulerAngles().y, 1e-3f);
    const Holder* h = bus->GetComponent<Holder>();
    ASSERT_NE(nullptr, h);
    EXPECT_EQ(2, h->count);
    EXPECT_FLOAT_EQ(4.5f, h->speed);
    EXPECT_EQ(Mood::Angry, h->mood);
    // Ground is layer 8 and Buildings layer 9, so the mask is 256 + 512 = 768.
    EXPECT_EQ((1u << 8) | (1u << 9), h->mask.bits);
    GameObject* hero = world->Find("Hero");
    EXPECT_EQ(hero, h->target.Get());
    EXPECT_EQ(hero->GetComponent<Holder>(), h->peer.Get());
    EXPECT_FALSE(hero->ActiveSelf());
    EXPECT_FALSE(hero->GetComponent<Holder>()->IsEnabled());
    ASSERT_EQ(1u, h->rewards.size());
    EXPECT_EQ(1000, h->rewards[0].amount);
    EXPECT_EQ("win", h->rewards[0].label);

    GameObject* box = world->Find("Box");  // the template copy, renamed and with its count overridden
    ASSERT_NE(nullptr, box);
    EXPECT_EQ("Pickable", box->Tag());
    EXPECT_EQ(9, box->GetComponent<Holder>()->count);
    // The scene gives Box no target, so this one comes from the template. It must lead to the Lid
    // of this very copy, although the copy has been renamed.
    EXPECT_EQ(world->Find("Box/Lid"), box->GetComponent<Holder>()->target.Get());
    // One component besides the Transform: the scene's Holder entry changes the Holder from the
    // template instead of adding a second one.
    EXPECT_EQ(1u, box->Components().size() - 1);

    GameObject* spawned = h->spawn->Instantiate(world.GetWorld(), {0, 10, 0}, Quaternion::Identity());
    ASSERT_NE(nullptr, spawned);
    // The copy is placed at height 10, so 11 shows that the Lid kept its offset of 1 from its
    // parent.
    EXPECT_NEAR(11.0f, spawned->GetTransform().Find("Lid")->Position().y, 1e-4f);
    // The template's own count: the 9 given to Box changed that copy only.
    EXPECT_EQ(3, spawned->GetComponent<Holder>()->count);
}

TEST_F(SceneLoaderTest, BadContentIsRefusedNamingFilePathAndExpectation) {
    struct Case {
        const char* name;
        const char* scene;
        // Only a part of the error has to match. Where the text starts with "test scene: ", it
        // also pins down the source name in front of the JSON path.
        const char* message;
    } cases[] = {
        {"unknown component", R"({"objects": [{"name": "A", "components": [{"type": "Rocket"}]}]})",
         "test scene: /objects/0/components/0/type: expected the name of a registered component type"},
        {"unknown field", R"({"objects": [{"name": "A", "components": [{"type": "Holder", "cuont": 1}]}]})",
         "test scene: /objects/0/components/0/cuont: expected a declared field of Holder"},
        {"wrong field type",
         R"({"objects": [{"name": "A", "components": [{"type": "Holder", "speed": "fast"}]}]})",
         "test scene: /objects/0/components/0/speed: expected a number, found a string \"fast\""},
        {"short vector",
         R"({"objects": [{"name": "A", "components": [{"type": "Holder", "offset": [1, 2]}]}]})",
         "/objects/0/components/0/offset: expected [x, y, z]"},
        {"failed check", R"({"objects": [{"name": "A", "components": [{"type": "Holder", "count": -1}]}]})",
         "/objects/0/components/0/count: expected a count of 0 or more"},
        {"dangling reference",
         R"({"objects": [{"name": "A", "children": [{"name": "B", "components": [{"type": "Holder", "target": "@A/C"}]}]}]})",
         "test scene: /objects/0/children/0/components/0/target: expected a reference to an existing "
         "GameObject, but "
         "'@A/C' names none"},
        {"reference of the wrong type",
         R"({"objects": [{"name": "A", "components": [{"type": "Holder", "peer": "@A#Transform"}]}]})",
         "/objects/0/components/0/peer: expected a reference to a Holder, not to a Transform"},
        {"unknown enum name",
         R"({"objects": [{"name": "A", "components": [{"type": "Holder", "mood": "Sad"}]}]})",
         "/objects/0/components/0/mood: expected one of \"Calm\" \"Angry\""},
        {"unknown layer", R"({"objects": [{"name": "A", "layer": "Clouds"}]})",
         "/objects/0/layer: expected a layer"},
        {"unknown key", R"({"objects": [{"name": "A", "colour": 1}]})",
         "/objects/0/colour: expected one of name"},
        {"self-including template",
         R"({"objects": [{"template": "tests/fixtures/content/loop.template.json"}]})",
         "a template that does not contain itself"},
        {"missing template", R"({"objects": [{"template": "nowhere.json"}]})",
         "nowhere.json: cannot open the file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string error = world.TryLoadSceneJson(nlohmann::json::parse(c.scene));
        EXPECT_NE(std::string::npos, error.find(c.message)) << error;
        world.Step();
        // All cases share one world, so an object left by one would make the later ones fail too.
        // The count is taken after a frame has run, to cover changes that take effect only then.
        EXPECT_EQ(0u, world->ObjectCount());  // nothing half-built stays behind
    }
}

TEST_F(SceneLoaderTest, StateDumpListsObjectsWithDeclaredFieldsAndReferencesAsPaths) {
    world.LoadSceneJson(kScene);
    world.Step(3);
    const nlohmann::json dump = StateDump::Capture(world.GetWorld());
    const auto& objects = dump["objects"];
    // Searched by path, so the test does not depend on the order in which the dump lists objects.
    const auto bus =
        std::find_if(objects.begin(), objects.end(), [](const auto& o) { return o["path"] == "City/Bus01"; });
    ASSERT_NE(objects.end(), bus);
    EXPECT_EQ((nlohmann::json{1.0, 2.0, 3.0}), (*bus)["position"]);
    EXPECT_EQ(13, (*bus)["layer"]);
    const auto& fields = (*bus)["components"]["Holder"];
    // References and enum values come out in the notation a scene uses, not as addresses or
    // numbers.
    EXPECT_EQ("@Hero", fields["target"]);
    EXPECT_EQ("@Hero#Holder", fields["peer"]);
    EXPECT_EQ("Angry", fields["mood"]);
    EXPECT_EQ(1000, fields["rewards"][0]["amount"]);
    // Three frames of 1/60 s each.
    EXPECT_NEAR(0.05, dump["time"].get<double>(), 1e-6);
}

// Files as a hostile player could hand them over: each is refused with the file and the JSON path, and
// nothing of it stays in the world.
class HostileSceneTest : public SceneLoaderTest {
protected:
    // Every file given to this helper must fail to load. The checks are EXPECT, not ASSERT,
    // because a fatal assertion cannot be used in a function that returns a value.
    std::string TryLoadFile(const std::string& path) {
        std::string error;
        EXPECT_FALSE(world->Scenes().LoadSceneNow(path, error)) << path;
        world.Step();
        EXPECT_EQ(0u, world->ObjectCount());
        return error;
    }
    std::string TryLoadText(const std::string& text) {
        const std::string path = (m_folder / "hostile.scene.json").string();
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before the loader opens the file. Each call replaces the text of the one before.
        std::ofstream(path, std::ios::trunc) << text;
        return TryLoadFile(path);
    }
    test::ScratchFolder m_folder{"skyline-hostile-scene"};
};

TEST_F(HostileSceneTest, NumbersOutOfRangeAreRefusedNotWrapped) {
    struct Case {
        const char* name;
        // One entry of the objects list; the loop wraps it into a whole scene, which is why the
        // paths start with /objects/0.
        const char* entry;
        // Several numbers would turn into valid values if cut to 32 bits: 4294967304 becomes layer
        // 8, 4294967298 becomes 2, which is Angry, and 2^40 becomes 0, an empty mask. The check
        // must therefore come before the conversion. 1e39 fits a double but not a float, whose
        // limit is about 3.4e38, while 1e400 already fails in the parser.
        const char* message;
    } cases[] = {
        {"beyond a double", R"({"name": "A", "position": [1e400, 0, 0]})",
         "/objects/0/position/0: number overflow parsing '1e400'"},
        {"beyond a float", R"({"name": "A", "components": [{"type": "Holder", "speed": 1e39}]})",
         "/objects/0/components/0/speed: expected a finite number within the float range"},
        {"layer 2^32 + 8", R"({"name": "A", "layer": 4294967304})",
         "/objects/0/layer: expected a layer number 0..31"},
        {"layer as a fraction", R"({"name": "A", "layer": 8.5})",
         "/objects/0/layer: expected a layer number"},
        {"enum 2^32 + 1", R"({"name": "A", "components": [{"type": "Holder", "mood": 4294967298}]})",
         "/objects/0/components/0/mood: expected one of \"Calm\" \"Angry\""},
        {"integer 2^64 - 1",
         R"({"name": "A", "components": [{"type": "Holder", "count": 18446744073709551615}]})",
         "/objects/0/components/0/count: expected an integer in -2147483648..2147483647"},
        {"mask 2^40", R"({"name": "A", "components": [{"type": "Holder", "mask": 1099511627776}]})",
         "/objects/0/components/0/mask: expected a layer mask: a whole number in -2147483648..4294967295"},
        {"record field 2^63",
         R"({"name": "A", "components": [{"type": "Holder", "rewards": [{"amount": 9223372036854775808}]}]})",
         "/objects/0/components/0/rewards/0/amount: expected an integer in"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string error = TryLoadText(Concat(R"({"objects": [)", c.entry, "]}"));
        EXPECT_NE(error.find("hostile.scene.json: "), std::string::npos) << error;
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
}

// Names serve as addresses here, and '/' and '#' separate the parts of a reference, so neither may
// occur in a name. Two copies of a template may share a root name, as the last case shows: what is
// refused there is the reference that cannot tell them apart.
TEST_F(HostileSceneTest, NamesAndKeysAreRefusedWhenTheyWouldMislead) {
    struct Case {
        const char* name;
        std::string text;
        const char* message;
    } cases[] = {
        {"repeated key", R"({"objects": [{"name": "A", "layer": 8, "layer": 9}]})",
         "/objects/0/layer: the key \"layer\" appears twice"},
        {"repeated root name", R"({"objects": [{"name": "A"}, {"name": "B"}, {"name": "A"}]})",
         "/objects/2/name: expected a name no other root object of the file has, but \"A\" is taken"},
        {"NUL in a name", R"({"objects": [{"name": "A\u0000B"}]})",
         "/objects/0/name: expected a non-empty name without '/', '#' or a NUL character"},
        {"NUL in a reference",
         R"({"objects": [{"name": "A", "components": [{"type": "Holder", "target": "@A\u0000"}]}]})",
         "/objects/0/components/0/target: expected a reference"},
        {"two copies of a template named by a reference",
         R"({"objects": [{"template": "tests/fixtures/content/crate.template.json"},
                         {"template": "tests/fixtures/content/crate.template.json"},
                         {"name": "H", "components": [{"type": "Holder", "target": "@Crate"}]}]})",
         "/objects/2/components/0/target: expected a reference to an existing GameObject, but '@Crate' names "
         "none or more than one"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string error = TryLoadText(c.text);
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
}

TEST_F(HostileSceneTest, DeepFilesAndFilesThatAreNotFilesAreRefused) {
    const std::string fifo = (m_folder / "pipe.scene.json").string();
    // Opening a FIFO for reading normally waits for a writer, and none ever comes here, so a
    // loader that opened it that way would hang the test.
    ASSERT_EQ(0, mkfifo(fifo.c_str(), 0600));
    std::string deep = R"({"objects": [{"name": "A", "children": [)";
    // Each round opens an object and a list, so the text reaches the limit of 128 levels after a
    // small part of the 50000 rounds.
    for (int i = 0; i < 50000; ++i)
        deep += R"({"name": "B", "children": [)";
    deep += std::string(50000, ']') + "}]}";  // never parsed that far

    EXPECT_NE(TryLoadText(deep).find("/objects/0/children/0/children/0/children/0/children/0"),
              std::string::npos);
    EXPECT_NE(TryLoadText(deep).find("nested deeper than 128 levels"), std::string::npos);
    EXPECT_NE(TryLoadFile(m_folder.Path().string()).find("is a folder, expected a regular file"),
              std::string::npos);
    EXPECT_NE(TryLoadFile(fifo).find("pipe.scene.json: is a FIFO, expected a regular file"),
              std::string::npos);
    // The device never reports an end of file, so it has to be refused by its kind, not by how
    // much was read.
    EXPECT_NE(TryLoadFile("/dev/zero").find("/dev/zero: is a device"), std::string::npos);
}

// Every path is tried twice, as the template of an object and as the value of a template field,
// since both must keep to the same rule. In "tests/../../outside.template.json" the first ".."
// only cancels "tests" and the second leaves the project folder, so looking at the start of the
// path is not enough.
TEST_F(HostileSceneTest, TemplatesStayInsideTheProjectFolder) {
    struct Case {
        const char* path;
        const char* message;
    } cases[] = {
        {"/dev/zero", "'/dev/zero' is not a path relative to the project folder"},
        {"/etc/passwd", "'/etc/passwd' is not a path relative to the project folder"},
        {"../../../../../../etc/passwd", "leads outside the project folder"},
        {"tests/../../outside.template.json", "leads outside the project folder"},
        {"tests/fixtures", "tests/fixtures: is a folder, expected a regular file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const std::string error = TryLoadText(Concat(R"({"objects": [{"template": ")", c.path, R"("}]})"));
        // The text stops after "expected a " because the rest differs between the cases.
        EXPECT_NE(error.find("/objects/0/template: expected a "), std::string::npos) << error;
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
        const std::string field =
            TryLoadText(Concat(R"({"objects": [{"name": "A", "components": [{"type": "Holder", "spawn": ")",
                               c.path, R"("}]}]})"));
        EXPECT_NE(field.find("/objects/0/components/0/spawn: expected a readable template"),
                  std::string::npos)
            << field;
        EXPECT_NE(field.find(c.message), std::string::npos) << field;
    }
}

TEST(TemplateLimitTest, AnExpansionBombStopsAtTheObjectLimitNamingTheTemplates) {
    // The same template is loaded under two limits. It expands to 1111 objects, so 500 stops it
    // partway and 2000 lets it finish, which shows that the limit is what refused it.
    test::TestWorld small(nlohmann::json{{"content", {{"maxObjectsPerLoad", 500}}}});
    const std::string error = small.TryLoadSceneJson(nlohmann::json::parse(
        R"({"objects": [{"template": "tests/fixtures/content/bomb1.template.json"}]})"));
    EXPECT_NE(
        error.find("expected at most 500 objects in one load (content.maxObjectsPerLoad in the project "
                   "settings), but the limit was reached inside the templates "
                   "tests/fixtures/content/bomb1.template.json → tests/fixtures/content/bomb2.template.json"),
        std::string::npos)
        << error;
    small.Step();
    EXPECT_EQ(0u, small->ObjectCount());
    test::TestWorld roomy(nlohmann::json{{"content", {{"maxObjectsPerLoad", 2000}}}});
    // An empty string means that the scene loaded.
    EXPECT_EQ("", roomy.TryLoadSceneJson(nlohmann::json::parse(
                      R"({"objects": [{"template": "tests/fixtures/content/bomb1.template.json"}]})")));
    roomy.Step();
    EXPECT_EQ(1111u, roomy->ObjectCount());
}

// A chain of templates each including the next, written into a folder of its own (the project root of a bare
// world): 16 deep loads, one more is refused naming the whole chain, and nothing of it is built.
TEST(TemplateLimitTest, TemplatesNestedTooDeepAreRefusedNamingTheChain) {
    test::ScratchFolder folder;
    constexpr int kFiles = 20;
    // Each file names the next as its only child, and t19 ends the chain, so loading from file n
    // builds 20 - n objects.
    for (int i = 0; i < kFiles; ++i) {
        std::ofstream file(folder / Concat("t", i, ".template.json"));
        if (i + 1 < kFiles)
            file << Concat(R"({"name": "T)", i, R"(", "children": [{"template": "t)", i + 1,
                           R"(.template.json"}]})");
        else
            file << R"({"name": "Last"})";
    }
    ProjectSettings settings;
    // Template paths are relative to the project root, so it has to point at the scratch folder
    // before a world is made from these settings.
    settings.SetRoot(folder.Path().string());
    // Each call builds a world of its own, so the number of objects it returns comes from that
    // load alone.
    const auto load = [&](int first, std::string& error) {
        World world(settings, WorldOptions{});
        const nlohmann::json scene = {{"objects", {{{"template", Concat("t", first, ".template.json")}}}}};
        const bool loaded = SceneLoader::BuildFromJson(world, scene, "nested scene", error);
        world.RunFrame(1.0f / 60.0f);
        return std::make_pair(loaded, world.ObjectCount());
    };
    std::string error;
    // Starting at t4 leaves t4 to t19, exactly 16 files and as many objects: the limit itself is
    // still allowed.
    EXPECT_EQ(std::make_pair(true, size_t{16}), load(kFiles - 16, error)) << error;
    error.clear();
    // From t0 the sixteenth file is t15, so t16 is the one too many. The two checks below look for
    // the start and the end of the chain in the message.
    EXPECT_EQ(std::make_pair(false, size_t{0}), load(0, error));
    EXPECT_NE(error.find("templates nested at most 16 deep, but 't16.template.json' is one more inside "
                         "t0.template.json → t1.template.json → t2.template.json"),
              std::string::npos)
        << error;
    EXPECT_NE(error.find("t14.template.json → t15.template.json"), std::string::npos) << error;
}

}  // namespace
}  // namespace sky
