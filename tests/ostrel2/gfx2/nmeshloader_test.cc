/*
 * Checks that the binary (.ovx2) and text (.o3d2) mesh loaders read the same meshes, honour a
 * component mask and an index width, and refuse broken files with a printed message. Each test
 * builds a mesh in memory with meshfiles and writes it into a fresh temporary directory through
 * Write. LoadFile then reads it back: it picks the loader from the file extension and hands it to
 * meshfiles::Load. ExpectSameContent compares the loaded result with the source Mesh field by
 * field. LoadLog wraps LoadFile in stdout capture, so the error cases can match the loader's
 * message against a regular expression.
 */
#include "file/nfileserver2.h"
#include "gfx2/no3d2loader.h"
#include "gfx2/novx2loader.h"
#include "kernel/nkernelserver.h"
#include "meshfiles.h"
#include "support/testenv.h"

#include <gtest/gtest.h>

#include <memory>

using meshfiles::Loaded;
using meshfiles::Mesh;

namespace
{
class MeshLoaderTest : public ::testing::Test
{
protected:
    // Runs before every test, so each test writes its files into its own fresh "mesh" directory.
    void SetUp() override { this->dir = testenv::MakeTempDir("mesh"); }

    // Writes contents under the test directory and answers the full path. A failed write is
    // reported but does not stop the test, and the path is still returned, so the load that
    // follows fails as well.
    std::string Write(const std::string& name, const std::string& contents)
    {
        const std::string path = this->dir + "/" + name;
        EXPECT_TRUE(testenv::WriteFile(path, contents));
        return path;
    }

    /// loads the file with the loader its extension names
    static Loaded LoadFile(const std::string& path, nMeshLoader::IndexType type = nMeshLoader::Index16,
                           int valid = 0xffff)
    {
        std::unique_ptr<nMeshLoader> loader;
        // Only a name ending in ".ovx2" with at least one character before the extension gets the
        // binary loader. Every other path gets the text loader, including assign paths such as
        // "meshes:cube.o3d2".
        if (path.size() > 5 && path.compare(path.size() - 5, 5, ".ovx2") == 0)
        {
            loader.reset(new nOvx2Loader);
        }
        else
        {
            loader.reset(new nO3d2Loader);
        }
        // type chooses 16- or 32-bit indices and valid is the component mask. The default 0xffff
        // keeps every component the cube has, as the first test shows.
        return meshfiles::Load(*loader, path, type, valid);
    }

    /// loads and answers what the loader printed
    static std::string LoadLog(const std::string& path, Loaded& out, nMeshLoader::IndexType type = nMeshLoader::Index16)
    {
        // Stdout is captured around this one load only, so the answer holds exactly what the
        // loader printed for this file.
        testing::internal::CaptureStdout();
        out = LoadFile(path, type);
        return testing::internal::GetCapturedStdout();
    }

    // Constructed with each fixture, so a kernel server exists for the whole of every test.
    nKernelServer ks;
    std::string dir;
};

// Asserts first that the file opened and was read, so the comparisons that follow never run on a
// failed load.
void ExpectSameContent(const Mesh& m, const Loaded& l, const char* what)
{
    SCOPED_TRACE(what);
    ASSERT_TRUE(l.opened);
    ASSERT_TRUE(l.read);
    // The source keeps six ints per group, so a source with 12 ints must load as 2 groups.
    ASSERT_EQ(m.groups.size() / 6, l.groups.size());
    for (size_t g = 0; g < l.groups.size(); g++)
    {
        const nMesh2::Group& group = l.groups[g];
        // Source group layout: first vertex, vertex count, first triangle, triangle count, first
        // edge, edge count.
        const int* v = &m.groups[g * 6];
        EXPECT_EQ(v[0], group.GetFirstVertex());
        EXPECT_EQ(v[1], group.GetNumVertices());
        // The source counts triangles while the loader counts indices, hence the factor three. A
        // group starting at triangle 4 with 2 triangles loads as first index 12 with 6 indices.
        EXPECT_EQ(v[2] * 3, group.GetFirstIndex());
        EXPECT_EQ(v[3] * 3, group.GetNumIndices());
        EXPECT_EQ(v[4], group.GetFirstEdge());
        EXPECT_EQ(v[5], group.GetNumEdges());
    }
    EXPECT_EQ(m.components, l.components);
    EXPECT_EQ(m.width, l.width);
    EXPECT_EQ(m.vertices, l.vertices);
    // The source index and edge lists are copied into vectors of the loader's element types,
    // uint32_t and uint16_t, so both sides compare as the same vector type.
    EXPECT_EQ(std::vector<uint32_t>(m.indices.begin(), m.indices.end()), l.indices);
    EXPECT_EQ(std::vector<uint16_t>(m.edges.begin(), m.edges.end()), l.edges);
}
}

TEST_F(MeshLoaderTest, CubeLoadsTheSameFromBothFormats)
{
    const Mesh cube = meshfiles::Cube();
    const std::string binary = this->Write("cube.ovx2", meshfiles::Ovx2(cube));
    const std::string text = this->Write("cube.o3d2", meshfiles::O3d2(cube));
    // The binary file starts with its magic in reversed character order. These are the same four
    // characters that the refused "magic.ovx2" case below writes forwards.
    EXPECT_EQ("2XVO", testenv::ReadFile(binary).substr(0, 4));

    const Loaded fromBinary = LoadFile(binary);
    const Loaded fromText = LoadFile(text);
    ExpectSameContent(cube, fromBinary, "ovx2");
    ExpectSameContent(cube, fromText, "o3d2");
    // Beyond each matching the source, the two loaders must also give groups equal to each other.
    EXPECT_EQ(fromBinary.groups, fromText.groups);

    // paths may use assigns
    nFileServer2::Instance()->SetAssign("meshes", (this->dir + "/").c_str());
    // After the assign, "meshes:cube.o3d2" resolves to the file written above. The name has no
    // ".ovx2" ending, so LoadFile uses the text loader.
    ExpectSameContent(cube, LoadFile("meshes:cube.o3d2"), "o3d2 through an assign");
}

TEST_F(MeshLoaderTest, DroppedComponentsShiftTheLaterOnes)
{
    const Mesh cube = meshfiles::Cube();
    const std::string files[] = {this->Write("cube.ovx2", meshfiles::Ovx2(cube)),
                                 this->Write("cube.o3d2", meshfiles::O3d2(cube))};
    // valid is the component mask handed to the loader. keptFloats lists which of the cube's 14
    // floats per vertex survive, in their order.
    const struct
    {
        int valid;
        std::vector<int> keptFloats;
    } cases[] = {
        // without tangent and binormal: coord, normal, uv0
        {nMesh2::Coord | nMesh2::Normal | nMesh2::Uv0 | nMesh2::Color, {0, 1, 2, 3, 4, 5, 6, 7}},
        // without the normal: uv0, tangent and binormal move up by three
        {0xffff & ~nMesh2::Normal, {0, 1, 2, 6, 7, 8, 9, 10, 11, 12, 13}},
        {nMesh2::Binormal, {11, 12, 13}},
    };
    for (const std::string& file : files)
    {
        for (const auto& c : cases)
        {
            const Loaded l = LoadFile(file, nMeshLoader::Index16, c.valid);
            ASSERT_TRUE(l.read) << file;
            // The loaded width is the count of kept floats: 8 for the first case, 11 without the
            // normal, 3 for the binormal alone.
            ASSERT_EQ(int(c.keptFloats.size()), l.width);
            // A requested component the cube does not have, such as Color in the first case, adds
            // no floats and stays out of the loaded components.
            EXPECT_EQ(c.valid & cube.components, l.components);
            std::vector<float> expected;
            // Builds the expected stream by picking the kept floats from each of the cube's 8
            // vertices. For the binormal case, vertex 1 contributes floats 25, 26 and 27 of the
            // source array (1 × 14 + 11 onwards).
            for (int v = 0; v < 8; v++)
            {
                for (int k : c.keptFloats)
                {
                    expected.push_back(cube.vertices[size_t(v * 14 + k)]);
                }
            }
            EXPECT_EQ(expected, l.vertices) << file << " mask " << c.valid;
        }
    }
}

TEST_F(MeshLoaderTest, ThirtyTwoBitIndicesAreZeroExtended)
{
    // indices above 32767 show a sign extension
    Mesh m;
    m.components = nMesh2::Coord;
    m.width = 3;
    // 40001 vertices make 40000 the last valid index, so both large indices below pass the range
    // check.
    m.vertices.assign(40001 * 3, 0.5f);
    m.indices = {0, 40000, 32768};
    // One group covering all 40001 vertices, with one triangle and no edges.
    m.groups = {0, 40001, 0, 1, 0, 0};
    // Both files are written before either loads. The binary one stays on disk for the direct
    // loader check below.
    for (const std::string& file : {this->Write("big.ovx2", meshfiles::Ovx2(m)), this->Write("big.o3d2", meshfiles::O3d2(m))})
    {
        const Loaded l = LoadFile(file, nMeshLoader::Index32);
        ASSERT_TRUE(l.read) << file;
        // The expected values are compared as uint32_t, so a sign-extended 32768 or 40000 would
        // show up as a huge number.
        EXPECT_EQ((std::vector<uint32_t>{0, 40000, 32768}), l.indices) << file;
        // The mesh has no edges, so both loaders give an empty edge list.
        EXPECT_TRUE(l.edges.empty());
    }

    // a binary file without edges has nothing to read
    nOvx2Loader loader;
    // Drives the binary loader directly to reach ReadEdges, which LoadFile does not expose.
    loader.SetFilename((this->dir + "/big.ovx2").c_str());
    ASSERT_TRUE(loader.Open());
    // With no edges in the file, ReadEdges answers false even for a null buffer of size zero.
    EXPECT_FALSE(loader.ReadEdges(nullptr, 0));
    loader.Close();
}

TEST_F(MeshLoaderTest, TextHeaderSkipsOtherLines)
{
    const Mesh cube = meshfiles::Cube();
    std::string text = meshfiles::O3d2(cube);
    // comments before and between the header lines, an unknown component
    // name, empty lines before the vertices
    text.insert(0, "# exported by hand\n\n");
    // Each position is looked up in the text as it stands after the earlier insertions, so no
    // offset goes stale.
    const size_t comps = text.find("vertexcomps");
    // Appends an unknown name to the end of the vertexcomps line. The load must still match the
    // cube, so the name has to be skipped.
    text.insert(text.find('\n', comps), " sparkle");
    // Inserts a line that starts with another word but contains "numgroups 99", placed before the
    // vertexcomps line. The cube's real group count must still win.
    text.insert(comps, "comment numgroups 99\n");
    // Puts an empty line and a line of spaces just before the first vertex line.
    text.insert(text.find("\nv ") + 1, "\n   \n");
    ExpectSameContent(cube, LoadFile(this->Write("commented.o3d2", text)), "commented");
}

TEST_F(MeshLoaderTest, BadFilesAreRefusedWithAMessage)
{
    const Mesh cube = meshfiles::Cube();
    const std::string ovx2 = meshfiles::Ovx2(cube);
    const std::string o3d2 = meshfiles::O3d2(cube);
    // Replaces the first occurrence of from. A from that is not found is reported, so a case
    // cannot quietly test the unchanged file.
    auto replaced = [](std::string s, const std::string& from, const std::string& to) {
        const size_t at = s.find(from);
        EXPECT_NE(std::string::npos, at) << from;
        return s.replace(at, from.size(), to);
    };
    // Overwrites four bytes at a byte offset with an int in the layout meshfiles::PutInt uses. By
    // the messages checked below, offsets 8 and 16 hold counts, 12 the vertex width, 24 the
    // component mask, and 28 starts the group table.
    auto patched = [](std::string s, size_t at, int value) {
        std::string bytes;
        meshfiles::PutInt(bytes, value);
        return s.replace(at, 4, bytes);
    };
    // an index past the vertices, as the binary stores it
    std::string badIndex = ovx2;
    // Skips the 28-byte header, two groups of six 4-byte ints and 8 vertices of 14 4-byte floats,
    // landing 2 bytes into the index data. Writing 8 there yields an index of 8 on a cube of 8
    // vertices.
    badIndex[28 + 24 * 2 + 8 * 14 * 4 + 2] = 8;

    // opens says whether Open must succeed, which separates header checks from problems only found
    // while reading. message is a regular expression searched for in the printed output.
    const struct
    {
        const char* name;
        std::string contents;
        bool opens;
        const char* message;
    } cases[] = {
        {"missing.ovx2", "", false, "nOvx2Loader: could not open file '.*missing.ovx2'!"},
        {"magic.ovx2", "OVX2" + ovx2.substr(4), false, "nOvx2Loader: '.*magic.ovx2' is not a OVX2 file!"},
        {"short.ovx2", ovx2.substr(0, ovx2.size() - 1), false, "is 739 bytes long, its header asks for 740"},
        {"header.ovx2", ovx2.substr(0, 20), false, "too short for a mesh header"},
        {"huge.ovx2", patched(ovx2, 8, 0x7fffffff), false, "impossible count"},
        {"negative.ovx2", patched(ovx2, 16, -1), false, "impossible count"},
        {"width.ovx2", patched(ovx2, 12, 13), false, "vertex width of 13, but its components take 14"},
        {"mask.ovx2", patched(ovx2, 24, 0x1001), false, "unknown vertex components"},
        {"group.ovx2", patched(ovx2, 28 + 4, 9), false, "group 0 reaching past its 8 vertices"},
        {"index.ovx2", badIndex, true, "the index 8 past its 8 vertices"},
        {"type.o3d2", replaced(o3d2, "type o3d2", "type o3d3"), false,
         "nO3d2Loader: In file '.*type.o3d2' invalid type 'o3d3', must be 'o3d2'"},
        {"nogroups.o3d2", replaced(o3d2, "numgroups 2", "numgrups 2"), false, "group line before a 'numgroups' line"},
        {"noheader.o3d2", "type o3d2\nnumvertices 3\n", false, "has no 'numgroups' line"},
        {"fewgroups.o3d2", o3d2.substr(0, o3d2.find("\ng ") + 1), false, "ends after 0 of its 2 groups"},
        {"novalue.o3d2", replaced(o3d2, "numtris 12", "numtris"), false, "a 'numtris' line without its value"},
        {"width.o3d2", replaced(o3d2, "vertexwidth 14", "vertexwidth 12"), false, "vertex width of 12"},
        {"word.o3d2", replaced(o3d2, "numedges 18", "numedges many"), false, "'many' where a whole number"},
        {"vertex.o3d2", replaced(o3d2, "\nv -1 -1 -1 ", "\nv -1 -1 "), true, "has 13 values for vertex 0"},
        {"nan.o3d2", replaced(o3d2, "\nv -1 -1 -1 ", "\nv -1 x -1 "), true, "'x' where a number should be"},
        {"index.o3d2", replaced(o3d2, "\nt 0 1 3", "\nt 0 1 8"), true, "the index 8 past its 8 vertices"},
        {"big.o3d2", replaced(o3d2, "\nt 0 1 3", "\nt 0 1 65536"), true, "the index 65536, which does not fit 16"},
        {"face.o3d2", replaced(o3d2, "\ne 0 ", "\ne 12 "), true, "an edge on face 12 past its 12 triangles"},
        {"lines.o3d2", o3d2.substr(0, o3d2.find("\nt ") + 1), true, "ends before triangle 0"},
        {"order.o3d2", replaced(o3d2, "\nt 0 1 3", "\ne 0 1 3"), true, "'e' line where triangle 0 should be"},
    };
    for (const auto& c : cases)
    {
        // Empty contents means no file is written at all, which is how "missing.ovx2" stays
        // absent.
        const std::string path =
            c.contents.empty() ? this->dir + "/" + c.name : this->Write(c.name, c.contents);
        Loaded l;
        const std::string log = LoadLog(path, l);
        EXPECT_EQ(c.opens, l.opened) << c.name;
        // No case may both open and read, whichever stage is expected to fail.
        EXPECT_FALSE(l.opened && l.read) << c.name;
        // PartialMatch finds the pattern anywhere in the log, so the message may carry more text
        // around the part quoted here.
        EXPECT_TRUE(testing::internal::RE::PartialMatch(log, testing::internal::RE(c.message)))
            << c.name << ": " << log;
    }
}
