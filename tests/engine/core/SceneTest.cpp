/*
 * Loads scenes, templates and text files into a World and checks what arrives in live objects,
 * what is refused, and what survives a copy or a dump. The Holder component describes its fields
 * to the reflection layer, and the loader, Instantiate and the dump all work from that
 * description. Successful loads are checked through the objects they make; failed ones through a
 * one-line error and a running scene that stays untouched. The fixture sets the asset root before
 * a test loads anything, because scene names and relative file paths depend on it.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Asset.h"
#include "engine/core/Debug.h"
#include "engine/core/SceneManager.h"
#include "engine/core/TextAsset.h"
#include "engine/core/World.h"
#include "engine/reflect/StateDump.h"
#include "engine/reflect/TypeBuilder.h"

using namespace ls;

namespace {
enum class FireMode { Slow, Fast };

// A described type nested inside a component. An error in it names both levels, as in
// "Holder.record: count: ...".
struct Record {
    int count = 0;
    std::string label;
    template <class B>
    static void Describe(B& b) {
        b.Field("count", &Record::count);
        b.Field("label", &Record::label);
    }
};

// Carries one field for each kind of value the tests load: references to objects and components,
// numbers, an enum, a list, a colour, a nested record, an event and a text asset.
class Holder : public Behaviour {
public:
    Ref<GameObject> target;
    Ref<Transform> targetTransform;
    // Points at a component of its own type, so a copy that still referred to the original would
    // show up at once.
    Ref<Holder> self;
    Ref<GameObject> shot;
    float power = 1;
    FireMode mode = FireMode::Slow;
    std::vector<Vector3> points;
    Color tint = Color::white();
    Record record;
    Event onFire;
    std::shared_ptr<TextAsset> notes;
    int rounds = 0;
    // A one-byte field, so the loader has to check a range narrower than an int: 0 to 255.
    uint8_t level = 0;
    // This and awakeCount are left out of Describe, so a scene cannot set them; they change only
    // when Fire or Awake runs.
    int fired = 0;
    int awakeCount = 0;
    void Awake() override { ++awakeCount; }
    void Fire(int n) { fired += n; }
    // The strings are the keys used in scene files. A key that is not described is refused, as
    // "powr" is in the cases below, so a new field needs its line here before a scene can set it.
    template <class B>
    static void Describe(B& b) {
        b.Field("target", &Holder::target);
        b.Field("targetTransform", &Holder::targetTransform);
        b.Field("self", &Holder::self);
        b.Field("shot", &Holder::shot);
        b.Field("power", &Holder::power);
        b.Field("mode", &Holder::mode);
        b.Field("points", &Holder::points);
        b.Field("tint", &Holder::tint);
        b.Field("record", &Holder::record);
        b.Field("onFire", &Holder::onFire);
        b.Field("notes", &Holder::notes);
        b.Field("rounds", &Holder::rounds);
        b.Field("level", &Holder::level);
        // Listeners in a scene name the operation as text, so Fire has to be described here before
        // an event can call it.
        b.Method("Fire", &Holder::Fire);
    }
};
// Lets scene files ask for this component with "type": "Holder"; a type name that is not known is
// an error.
LS_COMPONENT(Holder);
}  // namespace

template <>
struct ls::EnumNames<FireMode> {
    // The position in the list is the enum's value, so Slow is 0 and Fast is 1. Keep the order in
    // step with FireMode: scenes may give either the name or the number, and error texts list
    // both.
    static constexpr std::array<const char*, 2> names{"Slow", "Fast"};
};

namespace {
class SceneTest : public ::testing::Test {
protected:
    // The asset root is shared by the whole process. The constructor points it at the core
    // fixtures, and the destructor puts the default back so that later tests do not read from
    // here.
    SceneTest() { Assets::SetRoot(std::string(LONGSHOT_FIXTURE_DIR) + "/core"); }
    ~SceneTest() override { Assets::SetRoot(LONGSHOT_DEFAULT_ASSET_DIR); }
    World world;
};
}  // namespace

TEST_F(SceneTest, LoadsObjectsFieldsTemplatesAndReferences) {
    std::string err;
    ASSERT_TRUE(world.LoadSceneNow("Alpha", err)) << err;
    EXPECT_EQ(world.activeSceneName(), "Alpha");
    // Settings that belong to the scene and not to an object are kept as plain JSON for other code
    // to read.
    EXPECT_EQ(world.sceneSettings()["probe"]["value"], 3);

    GameObject* ground = GameObject::Find("Ground");
    ASSERT_NE(ground, nullptr);
    EXPECT_EQ(ground->tag(), "scene");
    EXPECT_EQ(ground->layer(), 4);

    auto* gun = GameObject::Find("Gun")->GetComponent<Holder>();
    // The reference was text in the scene file and has to end up as the very object that was
    // created, hence the pointer comparison.
    EXPECT_EQ(gun->target.get(), ground);
    EXPECT_FLOAT_EQ(gun->power, 2.5f);
    EXPECT_EQ(gun->mode, FireMode::Fast);
    ASSERT_EQ(gun->points.size(), 2u);
    EXPECT_EQ(gun->points[1], Vector3(1, 2, 3));
    EXPECT_EQ(gun->tint, Color(1, 128 / 255.0f, 0, 1));
    EXPECT_EQ(gun->record.count, 4);
    EXPECT_EQ(gun->record.label, "rec");
    EXPECT_EQ(gun->transform()->position(), Vector3(1, 2, 3));
    EXPECT_EQ(gun->transform()->forward(), Vector3::right());
    ASSERT_TRUE(gun->shot);
    // The field refers to the template itself, not to an object in the scene; Instantiate is what
    // makes a live copy of it.
    EXPECT_TRUE(gun->shot->isTemplate());
    EXPECT_EQ(gun->shot->layer(), 4);
    EXPECT_EQ(gun->awakeCount, 1);
    // Invoke is given no argument, so the amount that Fire adds comes from the listener stored in
    // the scene.
    gun->onFire.Invoke();
    EXPECT_EQ(gun->fired, 5);

    // Each template instance refers to its own parts, and overrides reach the instance's component.
    auto* left = GameObject::Find("Left")->GetComponent<Holder>();
    auto* right = GameObject::Find("Right")->GetComponent<Holder>();
    ASSERT_TRUE(left && right);
    EXPECT_EQ(left->target.get(), left->transform()->Find("Barrel")->gameObject());
    EXPECT_EQ(left->targetTransform.get(), left->transform()->Find("Barrel"));
    EXPECT_EQ(left->self.get(), left);
    EXPECT_EQ(right->target.get(), right->transform()->Find("Barrel")->gameObject());
    EXPECT_FLOAT_EQ(left->power, 7);
    EXPECT_FLOAT_EQ(right->power, 99);
    EXPECT_EQ(left->gameObject()->tag(), "Enemy");
    EXPECT_EQ(left->transform()->Find("Barrel")->position(), Vector3(-10, 1, 0));
    EXPECT_EQ(left->transform()->Find("Barrel")->GetComponent<Holder>()->shot.get(), gun->shot.get())
        << "a template is loaded once";

    GameObject* sleeper = GameObject::Find("Sleeper");
    EXPECT_EQ(sleeper, nullptr) << "inactive objects are not found by name";
    // Passing true takes in inactive objects, which is how Sleeper is reached although Find gives
    // null for it. Its Awake must not have run.
    auto all = world.FindObjectsOfType<Holder>(true);
    EXPECT_EQ(all.size(), 6u);
    for (Holder* h : all)
        if (h->gameObject()->name() == "Sleeper") {
            EXPECT_EQ(h->awakeCount, 0);
        }
}

TEST_F(SceneTest, InstantiateRemapsInsideReferencesAndKeepsOutsideOnes) {
    std::string err;
    ASSERT_TRUE(world.LoadSceneNow("Alpha", err)) << err;
    GameObject* left = GameObject::Find("Left");
    GameObject* copy = Instantiate(left, Vector3(0, 0, 50), Quaternion::identity());
    EXPECT_EQ(copy->name(), "Left(Clone)");
    auto* h = copy->GetComponent<Holder>();
    EXPECT_EQ(h->awakeCount, 1) << "Awake runs inside Instantiate";
    // A reference that pointed inside the copied tree now points at the matching part of the copy,
    // while the original keeps its own barrel.
    EXPECT_EQ(h->target.get(), copy->transform()->Find("Barrel")->gameObject());
    EXPECT_EQ(h->self.get(), h);
    EXPECT_NE(h->target.get(), left->GetComponent<Holder>()->target.get());
    // The barrel sits one unit above its parent, so a copy placed at (0, 0, 50) has it at (0, 1,
    // 50).
    EXPECT_EQ(copy->transform()->Find("Barrel")->position(), Vector3(0, 1, 50));

    auto* gun = GameObject::Find("Gun");
    GameObject* gunCopy = Instantiate(gun);
    // Ground is not part of the copied tree and has no counterpart in the copy, so both guns share
    // it.
    EXPECT_EQ(gunCopy->GetComponent<Holder>()->target.get(), GameObject::Find("Ground")) << "outside: kept";
    EXPECT_EQ(gunCopy->GetComponent<Holder>()->onFire.persistent[0].target.get(), gunCopy)
        << "listeners on the copied object follow the copy";

    // Copies of a template are live; the template itself never runs.
    GameObject* shell = gun->GetComponent<Holder>()->shot.get();
    GameObject* s1 = Instantiate(shell);
    EXPECT_FALSE(s1->isTemplate());
    EXPECT_EQ(s1->GetComponent<Holder>()->awakeCount, 1);
    EXPECT_EQ(shell->GetComponent<Holder>()->awakeCount, 0);
}

TEST_F(SceneTest, BadScenesAreRefusedWithOneLineNamingFileObjectAndField) {
    struct Case {
        const char* what;
        const char* json;
        const char* expect;  // must appear in the error
    };
    // The expected text is only a fragment of the error: the path of the object from the root,
    // then component and field, then the reason. Some fragments stop early, as in the first case,
    // where the JSON parser's own wording follows the position. In two listener cases "#a" sits on
    // the first object and "#b" on a later one, so references can be resolved only after the whole
    // document has been read.
    const Case cases[] = {
        {"trailing comma in a template",
         R"({"objects": [{"name": "A", "template": "templates/TrailingComma.json"}]})",
         "/A: templates/TrailingComma.json: bad JSON: parse error at line 4, column 1: "},
        {"short position", R"({"objects": [{"name": "A", "position": [1, 2]}]})",
         "/A: \"position\": expected Vector3 as an array of 3 numbers"},
        {"scale of strings", R"({"objects": [{"name": "A", "scale": ["1", 1, 1]}]})",
         "/A: \"scale\": expected Vector3 as numbers"},
        {"missing text file",
         R"({"objects": [{"name": "A", "components": [{"type": "Holder", "notes": "data/none.txt"}]}]})",
         "/A: Holder.notes: data/none.txt: cannot open file"},
        {"unknown component type", R"({"objects": [{"name": "A", "components": [{"type": "Nope"}]}]})",
         "/A: unknown component type \"Nope\""},
        {"unknown field", R"({"objects": [{"name": "A", "components": [{"type": "Holder", "powr": 1}]}]})",
         "/A: Holder: unknown field \"powr\""},
        {"wrong type", R"({"objects": [{"name": "A", "components": [{"type": "Holder", "power": "x"}]}]})",
         "/A: Holder.power: expected a number"},
        {"wrong type in a nested record",
         R"({"objects": [{"name": "A", "children": [{"name": "B", "components": [{"type": "Holder", "record": {"count": 1.5}}]}]}]})",
         "/A/B: Holder.record: count: expected a whole number"},
        {"reference to nothing",
         R"({"objects": [{"name": "A", "components": [{"type": "Holder", "target": "#ghost"}]}]})",
         "/A: Holder.target: reference \"#ghost\" names no object"},
        {"missing template", R"({"objects": [{"name": "A", "template": "templates/Missing.json"}]})",
         "templates/Missing.json: cannot open file"},
        {"unknown enum name",
         R"({"objects": [{"name": "A", "components": [{"type": "Holder", "mode": "Warp"}]}]})",
         "Holder.mode: unknown value \"Warp\""},
        {"unknown object key", R"({"objects": [{"name": "A", "colour": 1}]})", "/A: unknown key \"colour\""},
        {"bad layer", R"({"objects": [{"name": "A", "layer": 40}]})", "/A: \"layer\""},
        {"duplicate id", R"({"objects": [{"name": "A", "id": "x"}, {"name": "B", "id": "x"}]})",
         "used twice"},
        {"listener to a missing operation",
         R"({"objects": [{"name": "A", "id": "a", "components": [{"type": "Holder", "onFire": [{"target": "#a", "type": "Holder", "method": "Nope"}]}]}]})",
         "Holder has no operation \"Nope\""},
        {"listener to a component its target lacks",
         R"({"objects": [{"name": "A", "components": [{"type": "Holder", "onFire": [{"target": "#b", "type": "Holder", "method": "Fire"}]}]}, {"name": "B", "id": "b"}]})",
         "/A: Holder.onFire: the listener's target \"B\" has no Holder"},
        {"listener by name to an operation its target lacks",
         R"({"objects": [{"name": "A", "id": "a", "components": [{"type": "Holder", "onFire": [{"target": "#a", "method": "Fire"}, {"target": "#b", "method": "Fire"}]}]}, {"name": "B", "id": "b"}]})",
         "/A: Holder.onFire: no component of the listener's target \"B\" has an operation \"Fire\""},
    };
    // A scene must be running first, or the checks below could not show that a refused load leaves
    // it alone.
    std::string ok;
    ASSERT_TRUE(world.LoadSceneNow("Beta", ok)) << ok;
    for (const Case& c : cases) {
        std::string err;
        // The documents passed to parse are all valid JSON, so each refusal comes from the loader.
        // The broken JSON of the first case is in the template file it names.
        EXPECT_FALSE(world.LoadSceneDocument(Json::parse(c.json), "case.json", err)) << c.what;
        EXPECT_NE(err.find(c.expect), std::string::npos) << c.what << ": " << err;
        EXPECT_EQ(err.find('\n'), std::string::npos) << c.what;
        // Searching backwards from position 0 can match only at the start, so this asks whether
        // the line begins with the file name.
        EXPECT_EQ(err.rfind("case.json: ", 0), 0u) << err;
        // The running scene stays as it was.
        EXPECT_NE(GameObject::Find("OnlyBeta"), nullptr) << c.what;
        // An object made before the error was found must not be left behind in the world.
        EXPECT_EQ(GameObject::Find("A"), nullptr) << c.what;
    }
}

TEST_F(SceneTest, DumpLoadsBackAsTheSameWorld) {
    std::string err;
    ASSERT_TRUE(world.LoadSceneNow("Alpha", err)) << err;
    // Frames run before the dump, so it is taken from a world in motion and not from one just
    // loaded.
    world.RunFrames(2);
    Json first = DumpWorld(world);
    // The dump has the form of a scene document, so it goes through the same loader and replaces
    // the scene it was taken from.
    ASSERT_TRUE(world.LoadSceneDocument(first, "dump.json", err)) << err;
    Json second = DumpWorld(world);
    // Ids are instance ids and differ between loads; everything else must match.
    auto strip = [](Json j) {
        // Only the objects are compared; other parts of the dump do not take part.
        std::string s = j["objects"].dump();
        std::string out;
        for (size_t i = 0; i < s.size(); ++i) {
            // An id is an "o" followed by digits, right after a quote or after the "#" of a
            // reference. Asking for that character in front keeps an "o" in the middle of a word
            // from matching.
            if (s[i] == 'o' && i > 0 && (s[i - 1] == '"' || s[i - 1] == '#') && i + 1 < s.size() &&
                isdigit(s[i + 1])) {
                // Ids of any length shrink to the same mark: both "o7" and "#o1234" lose their
                // digits and become "o?" and "#o?". The inner loop stops on the last digit, and
                // the outer one then steps past it.
                out += "o?";
                while (i + 1 < s.size() && isdigit(s[i + 1])) ++i;
                continue;
            }
            out += s[i];
        }
        return out;
    };
    EXPECT_EQ(strip(first), strip(second));
}

TEST_F(SceneTest, ScenesByAliasAndInTheBackground) {
    world.Frame();
    // The name is an alias in other letters; once loaded, the scene reports its proper name,
    // "Beta".
    SceneManager::LoadScene("BETA");
    EXPECT_EQ(GameObject::Find("OnlyBeta"), nullptr) << "loads at the end of the frame";
    world.Frame();
    EXPECT_NE(GameObject::Find("OnlyBeta"), nullptr);
    EXPECT_EQ(SceneManager::GetActiveScene().name, "Beta");
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex, 1);

    auto op = SceneManager::LoadSceneAsync("Alpha");
    // Holds the finished load back. Without this the new scene could replace Beta during the
    // frames below.
    op->allowSceneActivation = false;
    // Starts below any real progress, so a first reading of 0 passes. After that the value may
    // stand still but not fall.
    float last = -1;
    for (int i = 0; i < 5; ++i) {
        world.Frame();
        EXPECT_GE(op->progress, last);
        last = op->progress;
    }
    // 0.9 means that loading is finished and only the activation is outstanding, so isDone stays
    // false and Beta goes on running.
    EXPECT_FLOAT_EQ(op->progress, 0.9f);
    EXPECT_FALSE(op->isDone);
    EXPECT_NE(GameObject::Find("OnlyBeta"), nullptr);
    op->allowSceneActivation = true;
    // The next frame after permission is given swaps the scenes and completes the operation.
    world.Frame();
    EXPECT_TRUE(op->isDone);
    EXPECT_NE(GameObject::Find("Gun"), nullptr);

    // Captures the log because LoadScene returns before the load is tried, so a failure shows as a
    // logged error. Alpha has to stay in place.
    LogCapture logs;
    SceneManager::LoadScene("Gamma");
    world.Frame();
    EXPECT_EQ(logs.ErrorCount(), 1);
    EXPECT_NE(GameObject::Find("Gun"), nullptr);
}

TEST_F(SceneTest, TextFilesReachFieldsWhole) {
    std::string err;
    ASSERT_TRUE(world.LoadSceneDocument(
        Json::parse(
            R"({"objects": [{"name": "A", "components": [{"type": "Holder", "notes": "data/notes.txt"}]}]})"),
        "case.json", err))
        << err;
    auto* h = GameObject::Find("A")->GetComponent<Holder>();
    ASSERT_TRUE(h->notes);
    // The text arrives byte for byte: the quotes, both line ends and nothing added or trimmed.
    EXPECT_EQ(h->notes->text, "first line\nsecond, \"quoted\"\n");
    // A dump names the file, so the copy and a reload share the one asset.
    EXPECT_EQ(DumpObject(*h->gameObject())["components"][0]["notes"], "data/notes.txt");
    // Comparing shared pointers compares identity, so this fails if the copy has loaded the file a
    // second time, even with equal text.
    EXPECT_EQ(Instantiate(h->gameObject())->GetComponent<Holder>()->notes, h->notes);
}

// Numbers a field's type cannot hold, and trees nested past the loader's depth, are refused with one line
// naming the field and what it allows; the values at each limit load.
TEST_F(SceneTest, OutOfRangeNumbersAndDeepTreesAreRefused) {
    // Wraps the given fields in a scene with one object A that has one Holder, so each case shows
    // only what matters.
    auto holder = [](const std::string& fields) {
        return R"({"objects": [{"name": "A", "components": [{"type": "Holder", )" + fields + "}]}]}";
    };
    // Builds a chain of objects, each the only child of the one before. For nested(2) the opening
    // text is written twice, then "]}" closes the innermost object with no children, and the
    // second loop adds the one that is still due.
    auto nested = [](int levels) {
        std::string s;
        for (int i = 0; i < levels; ++i) s += R"({"name": "N", "children": [)";
        s += "]}";
        for (int i = 1; i < levels; ++i) s += "]}";
        return R"({"objects": [)" + s + "]}";
    };
    const std::string ints = "Holder.rounds: expected a whole number from -2147483648 to 2147483647";
    const std::string bytes = "Holder.level: expected a whole number from 0 to 255";
    struct Case {
        std::string what, json, expect;
    };
    // Most of these numbers would turn into something plausible if they were simply cast:
    // 4294967296 cut to 32 bits is 0, a valid layer, and 256 cut to a byte is 0 as well. 1e39 lies
    // beyond the largest float, about 3.4e38. 257 levels is the first depth refused, and 20000
    // must fail in the same orderly way.
    const Case cases[] = {
        {"float far past an int", holder(R"("rounds": 1e20)"), ints},
        {"whole number of 2^32", holder(R"("rounds": 4294967296)"), ints},
        {"one past the top", holder(R"("rounds": 2147483648)"), ints},
        {"one past the bottom", holder(R"("rounds": -2147483649)"), ints},
        {"a fraction", holder(R"("rounds": 2.5)"), ints},
        {"a byte of 256", holder(R"("level": 256)"), bytes},
        {"a negative byte", holder(R"("level": -1)"), bytes},
        {"an enum number without a name", holder(R"("mode": 1000)"),
         "Holder.mode: value 1000 has no name (expected Slow, Fast or 0 to 1)"},
        {"a negative enum number", holder(R"("mode": -1)"), "Holder.mode: value -1 has no name"},
        {"a float past the float range", holder(R"("power": 1e39)"),
         "Holder.power: expected a number within the float range"},
        {"a vector past the float range", holder(R"("points": [[0, 1e39, 0]])"),
         "Holder.points: [0]: expected Vector3 as numbers within the float range"},
        {"a layer of 2^32", R"({"objects": [{"name": "A", "layer": 4294967296}]})",
         "/A: \"layer\" must be a layer number (0-31) or name"},
        {"257 levels", nested(257), ": objects nest deeper than 256 levels"},
        {"20000 levels", nested(20000), ": objects nest deeper than 256 levels"},
    };
    for (const Case& c : cases) {
        std::string err;
        EXPECT_FALSE(world.LoadSceneDocument(Json::parse(c.json), "case.json", err)) << c.what;
        EXPECT_NE(err.find(c.expect), std::string::npos) << c.what << ": " << err;
        // The slash after the file name shows that the line goes on with the path of an object.
        EXPECT_EQ(err.rfind("case.json: /", 0), 0u) << c.what << ": " << err;
    }

    std::string err;
    // The values exactly at the limits must load. Mode 1 is the last enum value and shows that
    // numbers work as well as names.
    ASSERT_TRUE(world.LoadSceneDocument(
        Json::parse(holder(R"("rounds": -2147483648, "level": 255, "mode": 1)")), "case.json", err))
        << err;
    auto* h = GameObject::Find("A")->GetComponent<Holder>();
    EXPECT_EQ(h->rounds, -2147483648);
    EXPECT_EQ(h->level, 255);
    EXPECT_EQ(h->mode, FireMode::Fast);
    // Written with a decimal point, but without a fraction it still counts as a whole number.
    ASSERT_TRUE(world.LoadSceneDocument(Json::parse(holder(R"("rounds": 2147483647.0)")), "case.json", err))
        << err;
    EXPECT_EQ(GameObject::Find("A")->GetComponent<Holder>()->rounds, 2147483647);
    // The deepest tree allowed; one more level is refused above.
    ASSERT_TRUE(world.LoadSceneDocument(Json::parse(nested(256)), "case.json", err)) << err;
}

// A scene, template or text file that is a FIFO, a folder or too large is refused at once with one line
// naming the file: a plain open of a FIFO would wait for a writer forever.
TEST_F(SceneTest, HostileFilesAreRefusedWithoutWaiting) {
    const std::string dir = ::testing::TempDir() + "hostile_scene_files";
    // Clears what an interrupted run may have left; mkfifo fails if the path already exists.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir + "/folder.json");
    const std::string fifo = dir + "/fifo.json", big = dir + "/big.json";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    std::ofstream(big).close();
    // One byte over the limit of 64 * 1024 * 1024 = 67108864, which is why the message speaks of
    // 67108865.
    std::filesystem::resize_file(big, Assets::kMaxTextBytes + 1);  // sparse: nothing is written
    const std::pair<std::string, std::string> cases[] = {
        {fifo, "not a regular file"},
        {dir + "/folder.json", "not a regular file"},
        {big, "the file is 67108865 bytes, more than 67108864"},
        {dir + "/none.json", "cannot open file"},
    };
    // Each path goes through the three ways a file can be read: as a scene, as a template and as a
    // text field. All must give the same reason.
    for (const auto& [path, says] : cases) {
        std::string err;
        EXPECT_FALSE(world.LoadSceneNow(path, err)) << path;
        // The whole message is compared here. Only the missing file carries the system's own
        // explanation in brackets.
        EXPECT_EQ(err,
                  path + ": " + says + (says == "cannot open file" ? " (No such file or directory)" : ""));
        // Emptied so that the text of the previous failure cannot satisfy the next check.
        err.clear();
        EXPECT_EQ(world.LoadTemplate(path, err), nullptr) << path;
        EXPECT_NE(err.find(path + ": " + says), std::string::npos) << err;
        const std::string scene =
            R"({"objects": [{"name": "A", "components": [{"type": "Holder", "notes": ")" + path + R"("}]}]})";
        err.clear();
        EXPECT_FALSE(world.LoadSceneDocument(Json::parse(scene), "case.json", err)) << path;
        EXPECT_NE(err.find("/A: Holder.notes: " + path + ": " + says), std::string::npos) << err;
        EXPECT_EQ(err.find('\n'), std::string::npos) << err;
    }
    std::filesystem::remove_all(dir);
}
