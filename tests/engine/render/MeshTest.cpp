/*
 * Checks mesh data from its three sources: built-in primitives, height fields built from samples,
 * and JSON files, the last also through scenes that refer to meshes and materials. The geometry
 * tests share one rule, that a triangle's winding decides which way it faces, and compare the
 * cross product of its edges with a direction known to be outward. The asset tests point the asset
 * root at a fixture folder, so their relative paths resolve there. Refused content is judged by
 * its error text, which must lead to the file and the faulty part.
 */
#include <gtest/gtest.h>

#include "engine/core/Asset.h"
#include "engine/core/World.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"

using namespace ls;

namespace {

// One primitive with the full extent of its bounds, not half of it. A zero marks the axis along
// which a flat shape has no thickness.
struct PrimitiveCase {
    PrimitiveType type;
    Vector3 size;
    bool closed;  // a solid whose faces all point away from its centre
};
const PrimitiveCase kPrimitives[] = {
    {PrimitiveType::Cube, {1, 1, 1}, true},     {PrimitiveType::Sphere, {1, 1, 1}, true},
    {PrimitiveType::Capsule, {1, 2, 1}, true},  {PrimitiveType::Cylinder, {1, 2, 1}, true},
    {PrimitiveType::Plane, {10, 0, 10}, false}, {PrimitiveType::Quad, {1, 1, 0}, false}};

TEST(MeshTest, PrimitivesHaveTheirSizesAndFaceOutward) {
    for (const auto& c : kPrimitives) {
        auto m = Mesh::GetPrimitive(c.type);
        SCOPED_TRACE(m->name);
        std::string error;
        // Validation comes first and stops the test on failure, because the loop below uses the
        // triangle indices without checking them.
        ASSERT_TRUE(m->Validate(error)) << error;
        ASSERT_FALSE(m->triangles.empty());
        EXPECT_EQ(m->normals.size(), m->vertices.size());
        EXPECT_EQ(m->uv.size(), m->vertices.size());
        const Vector3 size = m->bounds().size();
        EXPECT_NEAR(size.x, c.size.x, 1e-4);
        EXPECT_NEAR(size.y, c.size.y, 1e-4);
        EXPECT_NEAR(size.z, c.size.z, 1e-4);
        EXPECT_EQ(m->bounds().center, Vector3::zero());
        // Wrong triangles are counted and reported once, so a primitive wound the wrong way does
        // not print a failure for each face.
        int wrong = 0;
        for (size_t t = 0; t < m->triangles.size(); t += 3) {
            const Vector3& a = m->vertices[m->triangles[t]];
            const Vector3& b = m->vertices[m->triangles[t + 1]];
            const Vector3& d = m->vertices[m->triangles[t + 2]];
            // Clockwise seen from the front: this cross product is the front's direction.
            Vector3 face = Vector3::Cross(b - a, d - a);
            // A solid here is convex and centred on the origin, so the middle of a triangle, taken
            // as a vector, points outward. A flat shape lies in a plane through the origin, where
            // that vector has no part along the face's direction, so its stored normal is used
            // instead.
            Vector3 out = c.closed ? (a + b + d) / 3.0f : m->normals[m->triangles[t]];
            if (Vector3::Dot(face, out) <= 0) ++wrong;
        }
        EXPECT_EQ(wrong, 0);
        // This stops at the first bad normal, as the rest would likely fail in the same way.
        for (const Vector3& n : m->normals) ASSERT_NEAR(n.magnitude(), 1.0f, 1e-4);
    }
    EXPECT_EQ(Mesh::GetPrimitive(PrimitiveType::Quad)->normals[0], Vector3::back());  // faces a camera at -z
    EXPECT_EQ(Mesh::GetPrimitive(PrimitiveType::Plane)->normals[0], Vector3::up());
}

TEST(MeshTest, PrimitivesAreFoundByReference) {
    EXPECT_EQ(Mesh::FindPrimitive("primitive:Cube"), Mesh::GetPrimitive(PrimitiveType::Cube));
    // The mesh carries its own reference as its path, so the text that found it can be read back
    // from it.
    EXPECT_EQ(Mesh::FindPrimitive("primitive:Capsule")->path, "primitive:Capsule");
    EXPECT_EQ(Mesh::FindPrimitive("primitive:Cone"), nullptr);
    // The prefix is required: a bare name is not taken for a primitive.
    EXPECT_EQ(Mesh::FindPrimitive("Cube"), nullptr);
}

TEST(MeshTest, HeightFieldSpreadsSamplesAndColoursThemByHeight) {
    // 3 x 2 samples over 20 x 10 with heights up to 4.
    std::vector<float> h = {0, 0.5f, 1, 0, 0, 0.25f};
    Mesh::HeightFieldOptions opt;
    // The two colours are the ends of a ramp: a sample of 0 is black, 1 is white, and 0.25 is a
    // quarter of the way between.
    opt.heightColors = {Color::black(), Color::white()};
    auto m = Mesh::BuildHeightField(h, 3, 2, {20, 4, 10}, opt);
    ASSERT_EQ(m->vertexCount(), 6);
    // 3 x 2 samples enclose 2 x 1 cells, each of two triangles with three indices, which makes 12.
    EXPECT_EQ(m->triangles.size(), 2u * 2 * 3);
    // Samples run along x first, then z. Index 2 is the last of the first row: x = 20, height 1 *
    // 4 = 4, z = 0.
    EXPECT_EQ(m->vertices[2], Vector3(20, 4, 0));
    // Index 5 is the last of the second row: height 0.25 * 4 = 1 at the far corner.
    EXPECT_EQ(m->vertices[5], Vector3(20, 1, 10));
    EXPECT_EQ(m->colors[1], Color(0.5f, 0.5f, 0.5f));
    EXPECT_EQ(m->colors[5], Color(0.25f, 0.25f, 0.25f));
    EXPECT_EQ(m->bounds().size(), Vector3(20, 4, 10));
    for (const Vector3& n : m->normals) EXPECT_GT(n.y, 0);
    for (size_t t = 0; t < m->triangles.size(); t += 3) {
        const auto& v = m->vertices;
        Vector3 face = Vector3::Cross(v[m->triangles[t + 1]] - v[m->triangles[t]],
                                      v[m->triangles[t + 2]] - v[m->triangles[t]]);
        // Terrain must face up everywhere, whatever the slope, so the sign of y is enough and no
        // exact normal is expected.
        EXPECT_GT(face.y, 0) << "triangle " << t / 3 << " faces down";
    }
    // The height colours are still set in opt, so this also shows that colours given per sample
    // win over them.
    opt.sampleColors = std::vector<Color>(6, Color::red());
    EXPECT_EQ(Mesh::BuildHeightField(h, 3, 2, {20, 4, 10}, opt)->colors[4], Color::red());
    // 4 x 2 needs 8 heights and only 6 are given. The result is an empty mesh, not a null pointer,
    // so it can be asked for its vertex count.
    EXPECT_EQ(Mesh::BuildHeightField(h, 4, 2, {20, 4, 10})->vertexCount(), 0);  // too few heights
}

// Points the asset root at the render fixtures for each test and back to the default afterwards.
// The root is global, so leaving it changed would send later tests in the same process to the
// wrong folder.
class MeshAssetTest : public ::testing::Test {
protected:
    MeshAssetTest() { Assets::SetRoot(std::string(LONGSHOT_FIXTURE_DIR) + "/render"); }
    ~MeshAssetTest() override { Assets::SetRoot(LONGSHOT_DEFAULT_ASSET_DIR); }
    World world;
};

TEST_F(MeshAssetTest, MeshFilesLoadAndBadOnesAreRefusedNamingTheFile) {
    std::string error;
    auto wedge = Assets::Load<Mesh>("meshes/wedge.json", error);
    ASSERT_NE(wedge, nullptr) << error;
    EXPECT_EQ(wedge->name, "Wedge");
    EXPECT_EQ(wedge->normals[0], Vector3(0, 0, -1));  // made from the winding
    auto hill = Assets::Load<Mesh>("meshes/hill.json", error);
    ASSERT_NE(hill, nullptr) << error;
    EXPECT_EQ(hill->vertices[4], Vector3(10, 5, 10));
    EXPECT_EQ(hill->colors[4], Color::white());
    EXPECT_EQ(Assets::Load<Mesh>("meshes/broken.json", error), nullptr);
    EXPECT_NE(error.find("broken.json"), std::string::npos) << error;
    // The error names the offending index as well as the file, so a mistake in a long list can be
    // found.
    EXPECT_NE(error.find("triangles[2]"), std::string::npos) << error;
}

TEST_F(MeshAssetTest, SceneSetsMeshesAndMaterialsByReferenceOrInline) {
    // The scene uses the accepted forms side by side: a primitive and a file for meshes, and for
    // materials a single inline object without a list, or a list that mixes a path with null.
    Json scene = Json::parse(R"({"name": "Props", "objects": [
        {"name": "Rock", "components": [{"type": "MeshFilter", "mesh": "primitive:Sphere"},
                                        {"type": "MeshRenderer", "materials": {"color": [0.5, 0.5, 0.5], "transparent": true}}]},
        {"name": "Tree", "components": [{"type": "MeshFilter", "mesh": "meshes/wedge.json"},
                                        {"type": "MeshRenderer", "materials": ["materials/bark.json", null]}]}]})");
    std::string error;
    ASSERT_TRUE(world.LoadSceneDocument(scene, "Props.json", error)) << error;
    auto* rock = GameObject::Find("Rock");
    EXPECT_EQ(rock->GetComponent<MeshFilter>()->mesh, Mesh::GetPrimitive(PrimitiveType::Sphere));
    const Material& m = rock->GetComponent<MeshRenderer>()->drawMaterial();
    EXPECT_TRUE(m.transparent);
    EXPECT_EQ(m.queue(), RenderQueue::Transparent);
    auto* tree = GameObject::Find("Tree")->GetComponent<MeshRenderer>();
    // The null entry keeps its slot. Dropping it would shift the materials after it to other
    // places in the list.
    ASSERT_EQ(tree->materials.size(), 2u);
    EXPECT_EQ(tree->materials[0]->path, "materials/bark.json");
    EXPECT_EQ(tree->mesh()->name, "Wedge");

    // An inline material is written back whole; a file material by its path.
    WriteContext w;
    const FieldBase* f = rock->GetComponent<MeshRenderer>()->type().FindField("materials");
    Json written = f->Write(rock->GetComponent<MeshRenderer>(), w);
    // The single inline object comes back as the first entry of a list, so writing settles on one
    // form.
    EXPECT_EQ(written[0]["transparent"], true);
    EXPECT_EQ(tree->type().FindField("materials")->Write(tree, w)[0], "materials/bark.json");

    struct Bad {
        const char* component;
        const char* says;
    };
    // Each entry breaks one reference or field, and says holds the piece of text the error must
    // contain to point at it.
    const Bad bad[] = {
        {R"({"type": "MeshFilter", "mesh": "primitive:Cone"})", "unknown primitive"},
        {R"({"type": "MeshFilter", "mesh": "meshes/broken.json"})", "triangles[2]"},
        {R"({"type": "MeshRenderer", "materials": ["materials/bad_field.json"]})", "shininess"},
        {R"({"type": "MeshRenderer", "materials": [{"colour": [1, 0, 0]}]})", "colour"}};
    for (const Bad& b : bad) {
        Json doc =
            Json::parse(std::string(R"({"name": "Bad", "objects": [{"name": "Thing", "components": [)") +
                        b.component + "]}]}");
        // Cleared for each case, so a message left by the one before cannot satisfy the searches
        // below.
        error.clear();
        EXPECT_FALSE(world.LoadSceneDocument(doc, "Bad.json", error)) << b.component;
        EXPECT_NE(error.find(b.says), std::string::npos) << error;
        // The scene is named too, even when the fault lies in a mesh or material file that it
        // refers to.
        EXPECT_NE(error.find("Bad.json"), std::string::npos) << error;
    }
}

}  // namespace
