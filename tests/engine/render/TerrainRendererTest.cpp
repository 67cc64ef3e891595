/*
 * Checks that TerrainRenderer turns the heights of the TerrainCollider on the same object into a
 * drawable mesh. The collider is the source of the shape: the first test compares the mesh with
 * the collider's own triangles, the second follows a terrain from a scene document to the camera
 * and through a rebuild, and the last feeds in missing, flat and broken height fields. Changes
 * made to either component after the mesh was built are followed by Rebuild before the result is
 * read.
 */
#include <gtest/gtest.h>

#include "RenderFixture.h"
#include "engine/core/Debug.h"
#include "engine/physics/TerrainCollider.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/TerrainRenderer.h"

using namespace ls;
using ls::testing::RenderFixture;

namespace {

class TerrainRendererTest : public RenderFixture {
protected:
    // A 4 x 4 field with a ridge, scaled and offset so heights, sizes and the pose all matter.
    GameObject* MakeTerrain(const char* name = "Terrain") {
        GameObject* go = GameObject::Create(name);
        go->transform()->setPosition({-20, 3, 5});
        auto* t = go->AddComponent<TerrainCollider>();
        t->width = 40;
        t->length = 30;
        t->resolution = 4;
        t->heightScale = 2;
        // Sixteen samples, 4 to a row. Index 0 holds the lowest (0), index 15 the highest (5, or
        // 10 once scaled by 2) and index 9 holds 4, or 8 scaled; the colour checks rely on these
        // places.
        t->heights = {0, 1, 2, 0, 1, 3, 1, 0, 0.5f, 4, 0, 1, 0, 0, 2, 5};
        return go;
    }
};

}  // namespace

TEST_F(TerrainRendererTest, MeshIsTheColliderSurfaceFacingUpAndColouredLowToHigh) {
    GameObject* go = MakeTerrain();
    auto* tr = go->AddComponent<TerrainRenderer>();
    tr->heightColors = {Color(1, 0, 0, 1), Color(0, 0, 1, 1)};
    // The colours were set after the component was added, so the mesh is made again to take them
    // up.
    tr->Rebuild();
    const Mesh* m = tr->mesh().get();
    ASSERT_NE(m, nullptr);
    std::string err;
    EXPECT_TRUE(m->Validate(err)) << err;

    // The physics' world triangles, vertex for vertex and index for index.
    std::vector<Vector3> wv;
    std::vector<int> wi;
    go->GetComponent<TerrainCollider>()->AppendWorldTriangles(wv, wi);
    ASSERT_EQ(m->vertexCount(), static_cast<int>(wv.size()));
    // Mesh vertices are local while the collider's are in world space, so each goes through the
    // object's transform, here an offset of (-20, 3, 5), before the two are compared.
    const Transform* t = go->transform();
    for (size_t i = 0; i < wv.size(); ++i)
        EXPECT_EQ(t->TransformPoint(m->vertices[i]), wv[i]) << "vertex " << i;
    EXPECT_EQ(m->triangles, wi);

    // Fronts (clockwise from above) face up; so do the normals.
    for (size_t i = 0; i < m->triangles.size(); i += 3) {
        const Vector3 a = m->vertices[m->triangles[i]], b = m->vertices[m->triangles[i + 1]],
                      c = m->vertices[m->triangles[i + 2]];
        // With a = (0, 0, 0), b = (0, 0, 1) and c = (1, 0, 0), clockwise seen from above, the
        // cross product's y is 1 * 1 - 0 * 0 = 1, so a positive y means the front faces up.
        EXPECT_GT(Vector3::Cross(b - a, c - a).y, 0) << "triangle " << i / 3;
    }
    for (const Vector3& n : m->normals) EXPECT_GT(n.y, 0);

    // Lowest sample (0) takes the first colour, the highest (5 x 2) the last, half-way blends.
    ASSERT_EQ(m->colors.size(), wv.size());
    EXPECT_EQ(m->colors[0], Color(1, 0, 0, 1));
    EXPECT_EQ(m->colors[15], Color(0, 0, 1, 1));
    // Sample 9 is 4 x 2 = 8 in a range of 0 to 10, so the blend is 0.8 of the way from red to
    // blue.
    EXPECT_EQ(m->colors[9], Color(0.2f, 0, 0.8f, 1)) << "sample 8 of 10";
}

TEST_F(TerrainRendererTest, TerrainFromASceneIsDrawnThroughItsOwnFilterAndRenderer) {
    std::string err;
    ASSERT_TRUE(world.LoadSceneDocument(Json::parse(R"({"objects": [
        {"name": "Main Camera", "tag": "MainCamera", "position": [50, 40, -60], "rotation": [30, 0, 0],
         "components": [{"type": "Camera"}]},
        {"name": "Hills", "components": [
            {"type": "TerrainCollider", "width": 100, "length": 100, "resolution": 3,
             "heights": [0, 1, 0, 1, 2, 1, 0, 1, 0], "heightScale": 4},
            {"type": "TerrainRenderer"}]}]})"),
                                        "terrain.json", err))
        << err;
    world.Frame();
    GameObject* hills = GameObject::Find("Hills");
    auto* filter = hills->GetComponent<MeshFilter>();
    auto* renderer = hills->GetComponent<MeshRenderer>();
    ASSERT_NE(filter, nullptr);
    ASSERT_NE(renderer, nullptr);
    EXPECT_EQ(filter->mesh, hills->GetComponent<TerrainRenderer>()->mesh());
    // The middle sample is the peak: 2 times the height scale of 4 gives 8, with no position in
    // the scene to shift it.
    EXPECT_NEAR(renderer->bounds().max().y, 8, 1e-4f);
    EXPECT_NEAR(renderer->bounds().size().x, 100, 1e-3f);
    EXPECT_TRUE(DrawnBy(Camera::main()).Sees(renderer));

    // A rebuilt terrain keeps the one filter and renderer, with the new surface.
    hills->GetComponent<TerrainCollider>()->heightScale = 1;
    hills->GetComponent<TerrainRenderer>()->Rebuild();
    EXPECT_EQ(hills->GetComponents<MeshFilter>().size(), 1u);
    EXPECT_EQ(hills->GetComponents<MeshRenderer>().size(), 1u);
    // The peak is now 2 x 1 = 2. The pointer was fetched before the rebuild, so this also shows
    // that the same renderer carries the new surface.
    EXPECT_NEAR(renderer->bounds().max().y, 2, 1e-4f);
}

TEST_F(TerrainRendererTest, FlatOrDegenerateTerrainsAndObjectsWithoutOneAreHandled) {
    LogCapture log;
    GameObject* bare = GameObject::Create("Bare");
    auto* none = bare->AddComponent<TerrainRenderer>();
    EXPECT_EQ(none->mesh(), nullptr);
    EXPECT_EQ(bare->GetComponent<MeshRenderer>(), nullptr) << "nothing to draw, nothing added";

    struct Case {
        const char* what;
        int resolution;
        std::vector<float> heights;
        int vertices;
        bool flat;
    };
    // Vertex counts are the resolution squared: 5 gives 25, while 0 is raised to 2 and gives 4.
    // That second case also supplies one height for four samples, so the missing ones must be
    // filled in for the mesh to validate.
    for (const Case& c :
         {Case{"flat, no heights given", 5, {}, 25, true}, Case{"resolution below two", 0, {3}, 4, false},
          Case{"non-finite samples", 2, {NAN, INFINITY, 1, 1}, 4, false}}) {
        SCOPED_TRACE(c.what);
        GameObject* go = GameObject::Create(c.what);
        auto* t = go->AddComponent<TerrainCollider>();
        t->resolution = c.resolution;
        t->heights = c.heights;
        auto* tr = go->AddComponent<TerrainRenderer>();
        ASSERT_NE(tr->mesh(), nullptr);
        EXPECT_EQ(tr->mesh()->vertexCount(), c.vertices);
        std::string err;
        EXPECT_TRUE(tr->mesh()->Validate(err)) << err;
        for (const Vector3& v : tr->mesh()->vertices) EXPECT_TRUE(std::isfinite(v.y));
        // A flat field has no span between lowest and highest to place a sample in, so the colour
        // has to be settled without dividing by that span.
        if (c.flat) {
            for (const Color& col : tr->mesh()->colors)
                EXPECT_EQ(col, tr->heightColors.front()) << "one level: the lowest band";
        }
    }
    // The odd terrains must also get through a drawn frame; the log has been captured since the
    // top of the test, so errors from building them count as well.
    world.Frame();
    EXPECT_EQ(log.ErrorCount(), 0);
}
