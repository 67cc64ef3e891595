/*
 * Checks that Instantiate makes a faithful copy of an object tree and that a template which fails
 * to load leaves others usable. Trees are written as JSON text and loaded as scene objects or
 * through template files in a temporary folder; the copy is then compared with the text's directly
 * loaded tree through a dump in which ids are replaced by positions. The asset root and the
 * component factories outlive a single case, so the tests put both back after changing them.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <map>
#include <regex>

#include "engine/core/Asset.h"
#include "engine/core/Debug.h"
#include "engine/core/World.h"
#include "engine/reflect/StateDump.h"
#include "engine/reflect/TypeBuilder.h"
#include "support/TempFolder.h"

using namespace ls;

namespace {
// Carries one reference and one plain value, the two kinds of content a copy has to treat
// differently. awakeCount is left out of Describe and just records how often Awake ran.
class Linker : public Behaviour {
public:
    Ref<GameObject> link;
    float power = 1;
    int awakeCount = 0;
    void Awake() override { ++awakeCount; }
    template <class B>
    static void Describe(B& b) {
        b.Field("link", &Linker::link);
        b.Field("power", &Linker::power);
    }
};
LS_COMPONENT(Linker);

// Stands for a component the copy cannot make (its type's factory is taken away while copying).
class Uncreatable : public Behaviour {
public:
    int value = 0;
    template <class B>
    static void Describe(B& b) {
        b.Field("value", &Uncreatable::value);
    }
};
LS_COMPONENT(Uncreatable);

// A dump with the tree's own instance ids replaced by their place in the tree, so the dumps of a tree and
// of its copy compare equal exactly when the copy has the same content and its references follow it.
std::string Normalised(const GameObject& root) {
    std::map<std::string, int> place;
    // The walk goes depth first and gives the root 0, its first child 1 and so on. Children
    // therefore have to come in the same order in both trees for the dumps to match. It is a
    // std::function so that the lambda can call itself.
    std::function<void(const GameObject&)> walk = [&](const GameObject& g) {
        place.emplace(std::to_string(g.GetInstanceID()), static_cast<int>(place.size()));
        for (const Transform* c : g.transform()->children()) walk(*c->gameObject());
    };
    walk(root);
    Json dump = DumpObject(root);
    // The copy's root is called "Tree(Clone)", so the root name is evened out before comparing.
    dump["name"] = "ROOT";
    const std::string text = dump.dump();
    std::string out;
    // An id counts only between a quote or # and a quote or slash, which leaves other text alone.
    // If object 12 is the second one visited, #o12 becomes #@1. An id from outside the tree keeps
    // its number, so both dumps must name the very same outside object.
    std::regex id(R"((["#])o(\d+)(["/]))");
    auto last = text.cbegin();
    // The iterator and last both point into text, so text has to stay alive and unchanged until
    // the tail is appended.
    for (std::sregex_iterator it(text.begin(), text.end(), id), end; it != end; ++it) {
        out.append(last, (*it)[0].first);
        auto p = place.find((*it)[2].str());
        out += (*it)[1].str() + (p == place.end() ? "o" + (*it)[2].str() : "@" + std::to_string(p->second)) +
               (*it)[3].str();
        last = (*it)[0].second;
    }
    out.append(last, text.cend());
    return out;
}

// An ofstream does not create folders, hence the first step. The unnamed stream closes at the end
// of its statement, so the file is complete when the function returns.
void WriteFile(const std::filesystem::path& p, const std::string& text) {
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p) << text;
}
}  // namespace

// {live object, template} x {nested template, inactive child, a component that cannot be created,
// references into and out of the tree}: Instantiate's copy dumps as the source does (a template's as the
// same tree loaded straight from its text), with the copy's references pointing into the copy.
TEST(ObjectTreeTest, CopiesOfLiveObjectsAndTemplatesDumpAsTheirSource) {
    ls::testing::TempFolder assets;
    WriteFile(assets.path() / "templates/Other.json",
              R"({"name": "Other", "layer": 4, "tag": "drop", "components": [{"type": "Linker", "power": 5}],
                  "children": [{"name": "OtherKid", "position": [0, 1, 0]}]})");
    // Paths such as templates/Other.json are looked up under this root from here on.
    Assets::SetRoot(assets.path().string());
    struct Case {
        const char* what;
        const char* tree;  // $OUT: a reference out of the tree
        std::function<void(GameObject& source, GameObject& copy, GameObject* outside)> check;
    };
    const Case cases[] = {
        {"nested template",
         R"({"name": "Tree", "tag": "target", "layer": 3, "position": [1, 2, 3], "rotation": [0, 90, 0],
             "scale": [2, 2, 2], "components": [{"type": "Linker", "power": 2}],
             "children": [{"name": "Inner", "template": "templates/Other.json",
                           "components": [{"type": "Linker", "power": 9}]}]})",
         [](GameObject&, GameObject& copy, GameObject*) {
             // Inner takes its tag and its child from the template file, while its own power of 9
             // wins over the file's 5.
             Transform* inner = copy.transform()->Find("Inner");
             // A failed ASSERT leaves just this lambda, before the null pointer is used; the loop
             // that called it goes on.
             ASSERT_NE(inner, nullptr);
             EXPECT_EQ(inner->gameObject()->tag(), "drop");
             EXPECT_FLOAT_EQ(inner->gameObject()->GetComponent<Linker>()->power, 9);
             ASSERT_NE(inner->Find("OtherKid"), nullptr);
             EXPECT_EQ(inner->Find("OtherKid")->localPosition(), Vector3(0, 1, 0));
         }},
        {"inactive child",
         R"({"name": "Tree", "children": [{"name": "Sleeper", "active": false, "layer": 7,
             "components": [{"type": "Linker", "enabled": false, "power": 3}]}]})",
         [](GameObject&, GameObject& copy, GameObject*) {
             GameObject* sleeper = copy.transform()->Find("Sleeper")->gameObject();
             EXPECT_FALSE(sleeper->activeSelf());
             EXPECT_EQ(sleeper->GetComponent<Linker>()->awakeCount, 0) << "an inactive copy does not wake";
         }},
        {"component that cannot be created",
         R"({"name": "Tree", "children": [{"name": "Leaf", "components": [{"type": "Linker"}]}]})",
         [](GameObject&, GameObject& copy, GameObject*) {
             // Leaf itself is still copied; it merely lacks the one component.
             EXPECT_EQ(copy.transform()->Find("Leaf")->gameObject()->GetComponent<Uncreatable>(), nullptr);
         }},
        {"references into and out of the tree",
         R"({"name": "Tree", "id": "root", "components": [{"type": "Linker", "link": "#leaf"}],
             "children": [{"name": "Leaf", "id": "leaf", "components": [{"type": "Linker", "link": "$OUT"}]},
                          {"name": "Back", "components": [{"type": "Linker", "link": "#root"}]}]})",
         [](GameObject&, GameObject& copy, GameObject* outside) {
             // References within the tree must lead to the copy's own objects, including one back
             // up to the root. The reference out of the tree must still lead to the original
             // object.
             GameObject* leaf = copy.transform()->Find("Leaf")->gameObject();
             EXPECT_EQ(copy.GetComponent<Linker>()->link.get(), leaf);
             EXPECT_EQ(leaf->GetComponent<Linker>()->link.get(), outside);
             EXPECT_EQ(copy.transform()->Find("Back")->GetComponent<Linker>()->link.get(), &copy);
         }},
    };
    int n = 0;
    for (const Case& c : cases)
        for (bool fromTemplate : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (fromTemplate ? ", template" : ", live object"));
            // A fresh World for every run means that finding "Tree" by name cannot return an
            // object from an earlier one.
            World world;
            std::string tree = c.tree;
            // The outside object is named by file path when the tree is a template and by scene id
            // when it is live, so the placeholder is filled in to suit.
            if (auto p = tree.find("$OUT"); p != std::string::npos)
                tree.replace(p, 4, fromTemplate ? "templates/Other.json" : "#out");
            std::string err;
            // The expected dump: the tree loaded straight from its text as live objects.
            ASSERT_TRUE(world.LoadSceneDocument(
                Json::parse(R"({"objects": [)" + tree + R"(, {"name": "Out", "id": "out"}]})"), "case", err))
                << err;
            GameObject* loaded = GameObject::Find("Tree");
            GameObject* outside =
                fromTemplate ? world.LoadTemplate("templates/Other.json", err) : GameObject::Find("Out");
            // Taken before Uncreatable is added to Leaf below, so the expected text does not
            // contain it, just as the copy will not.
            const std::string expected = Normalised(*loaded);
            GameObject* source = loaded;
            if (fromTemplate) {
                // n is counted across all cases, which gives each template run its own file:
                // Case0.json, Case1.json and so on.
                const std::string path = "templates/Case" + std::to_string(n++) + ".json";
                WriteFile(assets.path() / path, tree);
                source = world.LoadTemplate(path, err);
                ASSERT_NE(source, nullptr) << err;
            }
            ComponentType& uncreatable = ComponentTypeOf<Uncreatable>();
            auto factory = uncreatable.create;
            // The first letter c picks out the row "component that cannot be created"; another
            // label starting with c would switch this on as well. The references row also has a
            // Leaf, so finding one is not enough.
            if (Transform* leaf = source->transform()->Find("Leaf"); leaf && c.what[0] == 'c') {
                leaf->gameObject()->AddComponent<Uncreatable>();
                // The factory goes once the source has its component, and comes back right after
                // Instantiate, because later cases use the same type record.
                uncreatable.create = nullptr;
            }
            // Created just before the copy, so that the counts below are about Instantiate and not
            // about loading.
            LogCapture logs;
            GameObject* copy = Instantiate(source);
            uncreatable.create = factory;
            EXPECT_EQ(logs.ErrorCount(), c.what[0] == 'c' ? 1 : 0);
            EXPECT_EQ(logs.Count("Cannot copy component Uncreatable of Leaf"), c.what[0] == 'c' ? 1 : 0);
            EXPECT_EQ(copy->name(), "Tree(Clone)");
            // Copying a template must give an ordinary live object.
            EXPECT_FALSE(copy->isTemplate());
            EXPECT_EQ(Normalised(*copy), expected);
            c.check(*source, *copy, outside);
        }
    Assets::SetRoot(LONGSHOT_DEFAULT_ASSET_DIR);
}

// A template refused after it loaded another one on the way takes nothing of the other with it.
TEST(ObjectTreeTest, ARefusedTemplateLeavesTheTemplatesItLoadedWhole) {
    ls::testing::TempFolder assets;
    WriteFile(assets.path() / "templates/Inner.json",
              R"({"name": "Inner", "components": [{"type": "Linker"}]})");
    // The child refers to a good template, while the object's own power is a string where a number
    // is needed, so the load as a whole must fail.
    WriteFile(assets.path() / "templates/Broken.json",
              R"({"name": "Broken", "children": [{"template": "templates/Inner.json"}],
                  "components": [{"type": "Linker", "power": "high"}]})");
    Assets::SetRoot(assets.path().string());
    {
        // The inner block ends the World before the asset root is put back.
        World world;
        std::string err;
        EXPECT_EQ(world.LoadTemplate("templates/Broken.json", err), nullptr);
        // The message names the file, the object's path in the tree, and the component and field
        // at fault.
        EXPECT_EQ(err, "templates/Broken.json: /Broken: Linker.power: expected a number");
        // Asked for in the same World that refused Broken, so any harm done to Inner by that
        // failure would show here or in its copy below.
        GameObject* inner = world.LoadTemplate("templates/Inner.json", err);
        ASSERT_NE(inner, nullptr) << err;
        EXPECT_EQ(inner->name(), "Inner");
        GameObject* copy = Instantiate(inner);
        EXPECT_NE(copy->GetComponent<Linker>(), nullptr);
    }
    Assets::SetRoot(LONGSHOT_DEFAULT_ASSET_DIR);
}
