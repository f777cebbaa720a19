/*
 * Tests nMesh2's vertex layout arithmetic and group bounding boxes on meshes created through the
 * resource server without loading. The component mask fixes the vertex width in floats and each
 * component's offset. UpdateGroupBoundingBoxes reads each group's index range and grows its box
 * from the indexed vertices.
 */
#include "gfxtest.h"
#include "gfx2/nmesh2.h"

TEST_F(GfxTest, VertexLayoutWidthsAndOffsets)
{
    nMesh2* mesh = static_cast<nMesh2*>(resourceServer->NewResource("nmesh2", "m", nResource::Mesh));
    // In the first rows, Normal at offset 3 and Uv0 at 6 give Coord 3 floats and Normal 3, and the
    // width of 8 leaves 2 for Uv0. Offsets follow the component order, so the Tangent offset of 9
    // depends on the components before it.
    const struct
    {
        int mask;
        int width;
        nMesh2::VertexComponent component;
        int offset;
    } cases[] = {
        {nMesh2::Coord | nMesh2::Normal | nMesh2::Uv0, 8, nMesh2::Uv0, 6},
        {nMesh2::Coord | nMesh2::Normal | nMesh2::Uv0, 8, nMesh2::Normal, 3},
        {nMesh2::Coord | nMesh2::Uv3 | nMesh2::Color | nMesh2::Tangent, 12, nMesh2::Tangent, 9},
        {nMesh2::Coord4 | nMesh2::Normal, 7, nMesh2::Normal, 4},
        {nMesh2::Coord4, 4, nMesh2::Coord4, 0},
        {nMesh2::AllComponents, 36, nMesh2::JIndices, 28},
    };
    for (const auto& c : cases)
    {
        // Only the mask changes between rows; width and offsets are recomputed from it each time.
        mesh->SetVertexComponents(c.mask);
        EXPECT_EQ(c.width, mesh->GetVertexWidth()) << c.mask;
        EXPECT_EQ(c.offset, mesh->GetVertexComponentOffset(c.component)) << c.mask;
    }
    mesh->SetVertexComponents(nMesh2::Coord | nMesh2::Normal | nMesh2::Uv0);
    EXPECT_TRUE(mesh->HasAllVertexComponents(nMesh2::Coord | nMesh2::Normal));
    // HasAllVertexComponents needs every requested bit, and Uv1 is missing.
    EXPECT_FALSE(mesh->HasAllVertexComponents(nMesh2::Coord | nMesh2::Uv1));
    // two bits name no single component; a value outside the enum's range would itself be undefined
    EXPECT_OSTREL_FATAL(mesh->GetVertexComponentOffset(nMesh2::VertexComponent(nMesh2::Normal | nMesh2::Uv0)),
                        "Requested component\\('6'\\) was not found!");
    mesh->Release();
}

TEST_F(GfxTest, GroupBoxesSurroundTheirIndexedVertices)
{
    nMesh2* mesh = static_cast<nMesh2*>(resourceServer->NewResource("nmesh2", "m", nResource::Mesh));
    mesh->SetVertexComponents(nMesh2::Coord | nMesh2::Uv0);
    // There are five floats per vertex, xyz followed by two uv values of 9. The four positions are
    // (0,0,0), (1,2,3), (-1,5,0) and (7,7,7).
    const float vertices[] = {0, 0, 0, 9, 9, 1, 2, 3, 9, 9, -1, 5, 0, 9, 9, 7, 7, 7, 9, 9};
    const ushort indices[] = {0, 1, 2, 3, 3, 3};
    mesh->SetNumGroups(3);
    mesh->GetGroup(0).SetNumIndices(3);
    mesh->GetGroup(1).SetFirstIndex(3);
    mesh->GetGroup(1).SetNumIndices(3);
    mesh->UpdateGroupBoundingBoxes(vertices, indices);
    // Group 0 uses indices 0 to 2, so its box spans (-1,0,0) to (1,5,3).
    EXPECT_EQ(vector3(-1, 0, 0), mesh->GetGroup(0).GetBoundingBox().minCorner);
    EXPECT_EQ(vector3(1, 5, 3), mesh->GetGroup(0).GetBoundingBox().maxCorner);
    // Group 1 indexes vertex 3 three times, so its box shrinks to the point (7,7,7).
    EXPECT_EQ(vector3(7, 7, 7), mesh->GetGroup(1).GetBoundingBox().minCorner);
    // a group without indices keeps the inverted box
    EXPECT_EQ(vector3(1000000.0f, 1000000.0f, 1000000.0f), mesh->GetGroup(2).GetBoundingBox().minCorner);
    // Only groups 0 to 2 exist.
    EXPECT_OSTREL_FATAL(mesh->GetGroup(3), "expression: \\(i >= 0\\) && \\(i < this->numGroups\\)");
    mesh->Release();
}
