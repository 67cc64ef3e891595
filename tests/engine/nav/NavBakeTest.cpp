/*
 * Checks how navigation meshes are baked from scene colliders or hand-made sources, stored on disk
 * and read back. NavigationWorld::Bake looks for a stored bake under a fingerprint of geometry and
 * settings, and bakes and writes to the cache folder when there is none or its contents do not
 * hold up; lastBake tells which way was taken. The tests reach the file through the same
 * fingerprint, damage it, and expect a fresh bake with one log line. NavMeshBaker::Bake is also
 * called directly, without a cache, to check its limit on work.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/World.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshCache.h"
#include "engine/nav/NavigationWorld.h"

using namespace ls;

namespace {

class NavBakeTest : public ::testing::Test {
protected:
    // Looked up in the world at each call, since the world owns the subsystem and the tests keep
    // no copy.
    NavigationWorld& nav() { return *world.GetSubsystem<NavigationWorld>(); }
    World world;
};

TEST_F(NavBakeTest, SceneLoadBakesFromNavigationStaticColliders) {
    std::string err;
    ASSERT_TRUE(world.LoadSceneDocument(Json::parse(R"({
        "settings": {"navigation": {"agentRadius": 0.5, "agentHeight": 2, "agentClimb": 0.4, "agentSlope": 45}},
        "objects": [
            {"name": "Ground", "position": [-20, 0, -20], "components": [
                {"type": "TerrainCollider", "width": 40, "length": 40, "resolution": 5, "navigationStatic": true}]},
            {"name": "Wall", "position": [0, 1, 0], "components": [
                {"type": "BoxCollider", "size": [1, 2, 16], "navigationStatic": true}]},
            {"name": "Crate", "position": [6, 0.5, 6], "components": [{"type": "BoxCollider"}]},
            {"name": "Zone", "position": [-6, 1, 6], "components": [
                {"type": "BoxCollider", "size": [3, 2, 3], "isTrigger": true, "navigationStatic": true}]},
            {"name": "Hidden", "active": false, "position": [6, 1, -6], "components": [
                {"type": "BoxCollider", "size": [3, 2, 3], "navigationStatic": true}]},
            {"name": "Dino", "position": [-6, 0, 0], "components": [{"type": "NavMeshAgent"}]}
        ]})"),
                                        "level.json", err))
        << err;
    // The test never calls Bake, so the mesh can only come from loading the scene.
    ASSERT_TRUE(nav().hasMesh());

    // Only solid, active, navigation-static colliders shape the mesh.
    struct Probe {
        const char* what;
        Vector3 at;
        bool onMesh;
    } probes[] = {
        {"ground", {-10, 0, -10}, true},
        {"wall", {0, 0, 0}, false},
        {"crate that is not navigation-static", {6, 0, 6}, true},
        {"trigger", {-6, 0, 6}, true},
        {"inactive object", {6, 0, -6}, true},
    };
    NavMeshHit hit;
    // The radius has to stay small. Walkable ground starts 1 unit from the wall's middle, half its
    // width of 1 plus the agent radius of 0.5, so a search of 0.3 cannot reach it and report a
    // false hit.
    for (const Probe& p : probes) EXPECT_EQ(NavMesh::SamplePosition(p.at, hit, 0.3f), p.onMesh) << p.what;

    auto* dino = GameObject::Find("Dino")->GetComponent<NavMeshAgent>();
    ASSERT_TRUE(dino->isOnNavMesh());
    ASSERT_TRUE(dino->SetDestination({6, 0, 0}));
    float widest = 0;
    // The cap of 900 frames, 15 s at 1/60 s, ends the test if the agent gets stuck. pathPending is
    // asked first, because the remaining distance says nothing about the new goal until its path
    // is there.
    for (int i = 0; i < 900 && (dino->pathPending() || dino->remainingDistance() > 0.05f); ++i) {
        world.Frame();
        widest = std::max(widest, std::fabs(dino->transform()->position().z));
    }
    EXPECT_LT(Vector3::Distance(dino->transform()->position(), {6, 0, 0}), 0.3f);
    // Start and goal both have z = 0 and the wall reaches from z = -8 to 8, so an agent that went
    // through it would never get this far out.
    EXPECT_GT(widest, 8.0f);  // round the end of the wall
}

// A folder of its own for a test, removed with its contents when the object goes out of scope,
// also when an ASSERT leaves the test early.
class TempFolder {
public:
    TempFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "longshot-nav-XXXXXX").string();
        // mkdtemp writes the chosen name over the X characters in place, so it needs the string's
        // own writable buffer, and pattern holds the real path afterwards.
        if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
        path = pattern;
    }
    ~TempFolder() {
        std::error_code ec;
        // The form with an error code does not throw, which matters in a destructor.
        std::filesystem::remove_all(path, ec);
    }
    std::filesystem::path path;
};

TEST_F(NavBakeTest, CachedBakesAreReadBackAndDamagedOnesBakedAgain) {
    TempFolder folder;
    nav().cacheFolder = folder.path.string();
    NavMeshSource floor;
    floor.AddQuad(-20, -20, 20, 20, 0);
    floor.AddBox({0, 1, 0}, {2, 2, 10});
    const NavMeshBuildSettings settings;
    // Worked out from the same source and settings as the bakes below, so it names the very file
    // that Bake writes and reads.
    const std::string file =
        NavMeshCache::PathFor(nav().cacheFolder, NavMeshCache::Fingerprint(floor, settings));

    ASSERT_TRUE(nav().Bake(floor, settings));
    EXPECT_FALSE(nav().lastBake().fromCache);
    const int polygons = nav().lastBake().polygons;
    ASSERT_TRUE(std::filesystem::exists(file));

    ASSERT_TRUE(nav().Bake(floor, settings));
    EXPECT_TRUE(nav().lastBake().fromCache);
    EXPECT_EQ(nav().lastBake().polygons, polygons);
    NavMeshPath path;
    // Equal polygon counts do not prove that a mesh read back can be used, so a path is asked for
    // as well. The box stands between the two points, and a way round it needs at least one corner
    // besides start and end.
    ASSERT_TRUE(NavMesh::CalculatePath({-5, 0, 0}, {5, 0, 0}, NavMesh::AllAreas, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::PathComplete);
    EXPECT_GE(path.corners.size(), 3u);

    // Other settings are another bake.
    NavMeshBuildSettings thinner = settings;
    // The radius is part of the fingerprint, so the bake stored for the other settings must not be
    // taken for this one.
    thinner.agentRadius = 0.3f;
    ASSERT_TRUE(nav().Bake(floor, thinner));
    EXPECT_FALSE(nav().lastBake().fromCache);

    struct Damage {
        const char* what;
        void (*apply)(const std::string& file);
    } damages[] = {
        {"a byte flipped",
         [](const std::string& f) {
             // Opened for both reading and writing, which keeps the contents; opening for output
             // alone would empty the file.
             std::fstream s(f, std::ios::in | std::ios::out | std::ios::binary);
             s.seekg(200);
             char c = 0;
             s.get(c);
             // get has moved on by one byte, and a stream needs a seek between reading and
             // writing, so this goes back to the byte just read.
             s.seekp(200);
             s.put(static_cast<char>(c ^ 0x40));
         }},
        {"cut short",
         [](const std::string& f) { std::filesystem::resize_file(f, std::filesystem::file_size(f) / 2); }},
        {"empty", [](const std::string& f) { std::ofstream(f, std::ios::trunc); }},
    };
    for (const Damage& d : damages) {
        SCOPED_TRACE(d.what);
        // Each round starts from a good file, because the bake of the round before wrote it again.
        d.apply(file);
        LogCapture log;
        ASSERT_TRUE(nav().Bake(floor, settings));
        EXPECT_FALSE(nav().lastBake().fromCache);
        EXPECT_EQ(nav().lastBake().polygons, polygons);
        // Damage is reported once and is not an error for the caller: Bake still succeeds with the
        // same polygons.
        EXPECT_EQ(log.lines().size(), 1u);
        ASSERT_TRUE(nav().Bake(floor, settings));  // the bake was written again
        EXPECT_TRUE(nav().lastBake().fromCache);
    }
}

// The file's layout: magic 8, version 4, fingerprint 8, mesh parameters 28 (origin 12, tile width and
// depth 8, maxTiles 4, maxPolys 4), tile count 4, then per tile its size 4 and Detour's tile: a header of
// 100 bytes (counts from byte 24: polygons, vertices, links), vertices 12 each, polygons 32 each.
constexpr size_t kMaxTilesAt = 40, kTileAt = 56;
// The places follow from the layout above: maxTiles is at 8 + 4 + 8 + 12 + 8 = 40, and after it,
// maxPolys, the tile count and the tile's size comes the first tile at 40 + 4 * 4 = 56. In
// Detour's header the tile's x is the third 4-byte field, at byte 8.
constexpr size_t kTileX = kTileAt + 8, kPolyCount = kTileAt + 24, kVertCount = kTileAt + 28,
                 kLinkCount = kTileAt + 32;

TEST_F(NavBakeTest, CachedBakesWithAGoodChecksumButBadContentsAreBakedAgain) {
    TempFolder folder;
    nav().cacheFolder = folder.path.string();
    NavMeshSource floor;
    floor.AddQuad(-20, -20, 20, 20, 0);
    const NavMeshBuildSettings settings;
    const std::string file =
        NavMeshCache::PathFor(nav().cacheFolder, NavMeshCache::Fingerprint(floor, settings));
    ASSERT_TRUE(nav().Bake(floor, settings));
    std::ifstream in(file, std::ios::binary);
    const std::vector<unsigned char> good{std::istreambuf_iterator<char>(in), {}};
    in.close();
    auto intAt = [&](size_t at) {
        int32_t v;
        // Copied out byte by byte, because a place in the file need not be aligned for an int32_t.
        std::memcpy(&v, good.data() + at, 4);
        return v;
    };
    // Past the header and the vertices comes the first polygon, whose first 4 bytes are its link
    // index and whose corners follow as 16-bit numbers. With 10 vertices this would be 56 + 100 +
    // 120 + 4 = 280.
    const size_t firstPolyVertex = kTileAt + 100 + 12 * size_t(intAt(kVertCount)) + 4;

    struct Case {
        const char* what;
        size_t at;
        int32_t value;
    } cases[] = {
        {"2^30 tiles asked for", kMaxTilesAt, 1 << 30},  // Detour would allocate about 100 GB
        {"no links", kLinkCount, 0},                     // Detour writes the link before the first
        {"a polygon more than the tile holds", kPolyCount, intAt(kPolyCount) + 1},
        {"2^24 vertices", kVertCount, 1 << 24},
        {"a tile left of the grid", kTileX, -5},
        {"a polygon corner past the vertices", firstPolyVertex, 0x7fff},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Starts from the good bytes again, so that a single value is wrong in each case.
        std::vector<unsigned char> bytes = good;
        // A corner is 2 bytes wide; writing 4 would change the next corner too.
        std::memcpy(bytes.data() + c.at, &c.value, c.at == firstPolyVertex ? 2 : 4);
        // The last 8 bytes hold the checksum of all that comes before them. It is worked out anew
        // so that the file passes that test and has to be refused for its contents.
        const uint64_t sum = NavMeshCache::Checksum(bytes.data(), bytes.size() - 8);
        std::memcpy(bytes.data() + bytes.size() - 8, &sum, 8);
        std::ofstream(file, std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        LogCapture log;
        ASSERT_TRUE(nav().Bake(floor, settings));
        EXPECT_FALSE(nav().lastBake().fromCache);
        // An ASSERT, because the lines below read the first entry and must not run on an empty
        // log.
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_NE(log.lines()[0].text.find("damaged"), std::string::npos) << log.lines()[0].text;
        EXPECT_NE(log.lines()[0].text.find("baking again"), std::string::npos) << log.lines()[0].text;
    }
}

// The bake's work is capped, not only its area: stacked ground multiplies the rasteriser's work and a vast
// fine area, coarsened to the largest grid, still fills it. Hand-worked with the default settings (cells
// of 0.3, tiles of 128 cells with a border of 5, so 138 x 138 per tile): a 1000 x 1000 ground is 27 x 27
// tiles (13,883,076 cells) and each copy's two triangles rasterise 12,931,940 cells, so nine stacked
// copies come to 130,270,536 cells, under the cap of 2^27 (134,217,728), and ten to 143,202,476.
TEST_F(NavBakeTest, BakesPastTheWorkCapAreRefusedWithOneLine) {
    // Copies lie 0.001 apart in height, so they add work for the rasteriser without adding
    // walkable area.
    auto stacked = [](int copies, float size) {
        NavMeshSource s;
        for (int i = 0; i < copies; ++i) s.AddQuad(0, 0, size, size, 0.001f * static_cast<float>(i));
        return s;
    };
    struct Case {
        const char* what;
        NavMeshSource source;
        bool bakes;
    };
    const Case cases[] = {
        {"nine stacked grounds", stacked(9, 1000), true},
        {"ten stacked grounds", stacked(10, 1000), false},
        {"a thousand stacked grounds", stacked(1000, 1000), false},
        {"20000 x 20000 at cells of 0.3", stacked(1, 20000), false},
    };
    for (const Case& c : cases) {
        LogCapture log;
        NavMeshBakeStats stats;
        // Goes past NavigationWorld and its folders, so a stored bake cannot hide the work being
        // measured. A null result means refused.
        NavMeshPtr mesh = NavMeshBaker::Bake(c.source, NavMeshBuildSettings{}, &stats);
        EXPECT_EQ(mesh != nullptr, c.bakes) << c.what;
        if (c.bakes) {
            // The tolerance of a thousandth is about 130,000 cells, while one copy more or less
            // would change the sum by nearly 13 million.
            EXPECT_NEAR(stats.cells, 130270536.0, 130270536.0 * 1e-3) << c.what;
            EXPECT_EQ(log.ErrorCount(), 0) << c.what;
            continue;
        }
        // The estimate is filled in even when the bake is refused, and no tile may have been built
        // by then: the cap has to stop the work before it starts.
        EXPECT_GT(stats.cells, NavMeshBaker::kMaxCells) << c.what;
        EXPECT_EQ(stats.tilesBuilt, 0) << c.what;
        EXPECT_EQ(log.ErrorCount(), 1) << c.what;
        // 1.34218e+08 is the cap of 134,217,728 printed with six digits.
        EXPECT_EQ(log.Count("more than 1.34218e+08; the scene has no navigation mesh"), 1) << c.what;
    }
}

// Bakes made ahead (the shipped scenes') are read first; a scene whose geometry changed since is baked
// again into the cache folder, never into the folder of bakes made ahead.
TEST_F(NavBakeTest, BakesMadeAheadAreReadWhileTheirGeometryHoldsAndNeverWritten) {
    TempFolder ahead, cache;
    NavMeshSource scene;
    scene.AddQuad(-20, -20, 20, 20, 0);
    scene.AddBox({0, 1, 0}, {2, 2, 10});
    const NavMeshBuildSettings settings;
    // Bake writes to the cache folder, so the folder of bakes made ahead is filled by using it as
    // the cache once.
    nav().cacheFolder = ahead.path.string();
    ASSERT_TRUE(nav().Bake(scene, settings));
    ASSERT_FALSE(nav().lastBake().fromCache);

    nav().cacheFolder = cache.path.string();
    nav().bakedFolder = ahead.path.string();
    auto files = [](const TempFolder& f) {
        return std::distance(std::filesystem::directory_iterator(f.path),
                             std::filesystem::directory_iterator());
    };
    ASSERT_TRUE(nav().Bake(scene, settings));
    EXPECT_TRUE(nav().lastBake().fromCache);
    // A bake found in bakedFolder is used from there and not copied into the cache.
    EXPECT_EQ(files(cache), 0);

    // The wall moved by a tenth: the bake made ahead no longer fits and is left as it was.
    NavMeshSource moved;
    moved.AddQuad(-20, -20, 20, 20, 0);
    moved.AddBox({0.1f, 1, 0}, {2, 2, 10});
    LogCapture log;
    ASSERT_TRUE(nav().Bake(moved, settings));
    EXPECT_FALSE(nav().lastBake().fromCache);
    // Still the one file from the start: the new bake went to the cache folder, where the next
    // call finds it.
    EXPECT_EQ(files(ahead), 1);
    EXPECT_EQ(files(cache), 1);
    ASSERT_TRUE(nav().Bake(moved, settings));
    EXPECT_TRUE(nav().lastBake().fromCache);
    // Changed geometry has another fingerprint and so looks for another file. That is a plain miss
    // and not damage, and nothing is logged.
    EXPECT_TRUE(log.lines().empty());
}

}  // namespace
