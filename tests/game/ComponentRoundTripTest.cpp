// Every registered component type survives the three uses of its field list: a scene dump loads back to the
// same values, and a copy carries the same values.
#include <gtest/gtest.h>

#include "engine/core/ComponentType.h"
#include "engine/core/Debug.h"
#include "engine/core/World.h"
#include "engine/reflect/StateDump.h"

using namespace ls;

namespace {
Json ComponentsOf(const Json& objectDump) {
    Json comps = objectDump["components"];
    for (auto& c : comps) c.erase("enabled");
    return comps;
}
}  // namespace

TEST(ComponentRoundTrip, EveryRegisteredTypeDumpsReloadsAndCopies) {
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
        ASSERT_TRUE(world.LoadSceneDocument(first, "dump.json", err)) << err;
        Json second = DumpWorld(world);
        ASSERT_EQ(second["objects"].size(), first["objects"].size());
        EXPECT_EQ(ComponentsOf(second["objects"][0]), ComponentsOf(first["objects"][0]));

        GameObject* reloaded = GameObject::Find("probe");
        ASSERT_NE(reloaded, nullptr);
        GameObject* copy = Instantiate(reloaded);
        EXPECT_EQ(ComponentsOf(DumpObject(*copy)), ComponentsOf(DumpObject(*reloaded)));
        ++checked;
    }
    if (checked == 0) GTEST_SKIP() << "no component types are registered in this build";
}
