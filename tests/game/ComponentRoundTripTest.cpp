// Every registered component type survives the three uses of its field list: a scene dump loads back to the
// same values, and a copy carries the same values.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/BuildSettings.h"
#include "engine/core/ComponentType.h"
#include "engine/core/Debug.h"
#include "engine/core/Json.h"
#include "engine/core/World.h"
#include "engine/platform/DataFolder.h"
#include "engine/reflect/StateDump.h"
#include "support/TempDataFolder.h"

using namespace ls;

namespace {
Json ComponentsOf(const Json& objectDump) {
    Json comps = objectDump["components"];
    for (auto& c : comps) c.erase("enabled");
    return comps;
}
}  // namespace

TEST(ComponentRoundTrip, EveryRegisteredTypeDumpsReloadsAndCopies) {
    // Some components keep files in the data folder; keep them out of the user's.
    ls::testing::TempDataFolder folder;
    int checked = 0;
    for (const ComponentType* type : ComponentType::All()) {
        if (!type->create || type->name == "Transform") continue;
        SCOPED_TRACE(type->name);
        LogCapture quiet;  // components may log about missing scene references; that is fine here
        World world;
        GameObject* go = GameObject::Create("probe");
        if (!go->AddComponent(*type)) continue;
        world.Frame();
        Json first = DumpWorld(world);

        std::string err;
        if (!world.LoadSceneDocument(first, "dump.json", err)) {
            ADD_FAILURE() << err;  // go on: one faulty type must not hide the others
            continue;
        }
        // Objects kept across loads stay; the reloaded probe is the newest root.
        Json second = DumpWorld(world);
        EXPECT_EQ(ComponentsOf(second["objects"].back()), ComponentsOf(first["objects"][0]));

        GameObject* reloaded = world.RootObjects().back();
        ASSERT_NE(reloaded, nullptr);
        GameObject* copy = Instantiate(reloaded);
        EXPECT_EQ(ComponentsOf(DumpObject(*copy)), ComponentsOf(DumpObject(*reloaded)));
        ++checked;
    }
    if (checked == 0) GTEST_SKIP() << "no component types are registered in this build";
}

// What --dump-state writes of a real scene, after it has run a little, loads again as a scene.
TEST(ComponentRoundTrip, EveryBuiltSceneReloadsFromItsDump) {
    ls::testing::TempDataFolder folder;
    for (const auto& scene : BuildSettings::Get().scenes) {
        SCOPED_TRACE(scene.name);
        LogCapture quiet;
        std::string err;
        Json dump;
        {
            World world;
            ASSERT_TRUE(world.LoadSceneNow(scene.name, err)) << err;
            world.RunFrames(10);
            dump = DumpWorld(world);
        }
        World reloaded;
        EXPECT_TRUE(reloaded.LoadSceneDocument(dump, scene.name + " dump", err)) << err;
        EXPECT_EQ(DumpWorld(reloaded)["objects"].size(), dump["objects"].size());
    }
}
