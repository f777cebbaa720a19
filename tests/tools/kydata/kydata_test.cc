//------------------------------------------------------------------------------
//  The data tool: the same sources give the same tree, faults in a source
//  name its file and line and stop the run before anything is written, and
//  the files it makes read as their formats say.
//------------------------------------------------------------------------------
#include "kydata/attributeschema.h"
#include "kydata/databuilder.h"
#include "kydata/description.h"
#include "kydata/imagedata.h"
#include "kydata/meshdata.h"
#include "kydata/outputtree.h"
#include "kydata/skycube.h"
#include "kydata/songdata.h"
#include "kydata/wavedata.h"
#include "kydata/worlddatabase.h"
#include "support/testenv.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <functional>

namespace fs = std::filesystem;
using namespace kydata;

namespace
{
/// the faults of one world description
std::vector<std::string> WorldProblems(const std::string& text)
{
    // The path given to Description is the one each message starts with, so the expected texts
    // read "data/db/x.txt:<line>: ...".
    Problems problems;
    const Description description("data/db/x.txt", text, problems);
    WorldDatabase world;
    // Read and Check both report into the same Problems, so the returned lines hold the faults of
    // parsing and of checking the whole database.
    world.Read(description, problems);
    world.Check(problems);
    return problems.Lines();
}

/// a copy of the project's data folder to change
std::string CopyOfData()
{
    // The copy lives in a fresh temporary folder, so a test can add or break source files without
    // touching the project's own data; the returned path ends in "/data", the root DataBuilder
    // takes.
    const std::string dir = testenv::MakeTempDir("kydata");
    fs::copy(testenv::SourceDir() + "/data", dir + "/data", fs::copy_options::recursive);
    return dir + "/data";
}

/// The game's data with one source file more (a path below data/), built
/// and written: `out` is the folder written to.
void BuildWithSource(const std::string& file, const std::string& text, std::string* out)
{
    // The ASSERTs here return from this void function only; callers wrap it in
    // ASSERT_NO_FATAL_FAILURE so that a failed build also ends the test, and `out` is set only
    // after a build that succeeded.
    const std::string data = CopyOfData();
    ASSERT_TRUE(testenv::WriteFile(data + "/" + file, text));
    DataBuilder builder(data);
    ASSERT_TRUE(builder.Build()) << builder.GetProblems().Text();
    *out = testenv::MakeTempDir("out");
    // Write returns the number of files written; into an empty folder a good build must write at
    // least one.
    ASSERT_GT(builder.Write(*out), 0);
}

std::map<std::string, std::string> FilesBelow(const std::string& root)
{
    // Keys are paths relative to root with forward slashes and values the files' bytes, so
    // comparing two maps compares both the set of files and their contents.
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(root))
    {
        if (entry.is_regular_file())
        {
            files[fs::relative(entry.path(), root).generic_string()] = testenv::ReadFile(entry.path().string());
        }
    }
    return files;
}

uint32_t U32(const std::string& bytes, size_t at)
{
    // Reads four bytes at `at` in host byte order; memcpy avoids an unaligned read. The caller
    // keeps at + 4 within bytes, as the size checks before each use do.
    uint32_t v = 0;
    memcpy(&v, bytes.data() + at, 4);
    return v;
}
}

TEST(KyData, TwoRunsWriteTheSameBytes)
{
    // Both runs start from the same source tree but write into separate fresh folders.
    const std::string a = testenv::MakeTempDir("run1"), b = testenv::MakeTempDir("run2");
    for (const std::string& out : {a, b})
    {
        DataBuilder builder(testenv::SourceDir() + "/data");
        ASSERT_TRUE(builder.Build()) << builder.GetProblems().Text();
        ASSERT_GT(builder.Write(out), 0) << builder.GetProblems().Text();
    }
    // The two named files only show that both the export and the data part of the tree were
    // written; the map comparison covers every file.
    const auto first = FilesBelow(a), second = FilesBelow(b);
    EXPECT_TRUE(first.count("export/db/world.db3"));
    EXPECT_TRUE(first.count("data/tables/sound.xml"));
    EXPECT_TRUE(first == second) << "two runs of the tool differ";

    // a third run over the first tree changes nothing
    DataBuilder again(testenv::SourceDir() + "/data");
    // A third build writes over the first tree; Write returns 0 because every file it would write
    // already holds the same bytes.
    ASSERT_TRUE(again.Build());
    EXPECT_EQ(0, again.Write(a));
}

TEST(KyData, FaultsNameTheFileAndLine)
{
    // Each case is a world description and the exact text of the first fault it must give; line
    // numbers count the text's lines from 1, so in the first case "Colour red", the fourth line,
    // gives ":4:".
    const struct
    {
        const char* text;
        const char* problem;
    } cases[] = {
        {"level l\n    Center 0,0,0\n    Extents 1,1,1\n    Colour red\n", "data/db/x.txt:4: unknown attribute 'Colour'"},
        {"level l\n    Center 0,0\n    Extents 1,1,1\n",
         "data/db/x.txt:2: malformed value of 'Center' (vector3): a vector3 takes 3 number(s), '0,0' has 2"},
        {"level l\n    Center 0,0,0\n    Extents 1,1,1\n    StartLevel maybe\n",
         "data/db/x.txt:4: malformed value of 'StartLevel' (bool): 'maybe' is no bool (true, false, yes, no, on, off)"},
        {"level l\n    Center 0,0,0\n    Extents 1,1,1\ninstance Prop\n    Transform at 1,2 yaw 3\n",
         "data/db/x.txt:5: malformed value of 'Transform' (matrix44): 'at' needs 3 number(s), not 2"},
        {"level l\n    Center 0,0,0\n    Extents 1,1,1\ninstance Prop\n    AnimIndex 1.5\n",
         "data/db/x.txt:5: malformed value of 'AnimIndex' (int): '1.5' is no whole number"},
        {"instance Prop\n    Name a\n", "data/db/x.txt:1: 'instance' comes before the file's 'level'"},
        {"template A b\n    GUID 1\n", "data/db/x.txt:2: 'GUID' is set by the tool, not by hand"},
        {"template A b\ntemplate A b\n", "data/db/x.txt:2: template 'b' of category 'A' is described twice"},
        {"level l\n    Center 0,0,0\n", "data/db/x.txt:1: level 'l' needs 'Center' and 'Extents'"},
        {"level l\n    Center 0,0,0\n      Extents 1,1,1\n", "data/db/x.txt:3: an attribute has no lines below it"},
        {"level l\n\tCenter 0,0,0\n", "data/db/x.txt:2: indented with a tab; indent with blanks"},
        {"level l\n    Center 0,0,0\n  Extents 1,1,1\n",
         "data/db/x.txt:3: is indented by 2 blanks, which matches no line above it"},
        {"stage l\n", "data/db/x.txt:1: unknown block 'stage' (template, level, instance, navigation)"},
    };
    // Only problems[0] is compared; faults reported after the first one are not checked.
    for (const auto& c : cases)
    {
        const std::vector<std::string> problems = WorldProblems(c.text);
        ASSERT_FALSE(problems.empty()) << c.text;
        EXPECT_EQ(c.problem, problems[0]) << c.text;
    }
}

TEST(KyData, AFaultyAssetOrLevelWritesNothing)
{
    // Each case names a file below data/, its faulty text and a fault whose path is "data/"
    // followed by that file name.
    const struct
    {
        const char* file;
        const char* text;
        const char* problem;
    } cases[] = {
        {"assets/bad.txt", "object examples/bad\n    shape s\n        mesh nosuchmesh\n",
         "data/assets/bad.txt:3: no mesh 'nosuchmesh' is described"},
        {"assets/bad.txt", "composite bad\n    body b\n        box 1 1 1 mat Cheese\n",
         "data/assets/bad.txt:3: a shape names a material of the material table with 'mat'"},
        {"assets/bad.txt", "effect examples/Bad\n    file effects/none\n    timeout 1\n",
         "data/assets/bad.txt:1: an effect's 'file' names a described object, not 'effects/none'"},
        {"assets/bad.txt", "object examples/bad\n    shape s\n        shader glossy\n",
         "data/assets/bad.txt:3: the render path has no shader alias 'glossy'"},
        {"assets/bad.txt", "sound Bad\n    file bad.wav\n    loop sometimes\n",
         "data/assets/bad.txt:3: 'loop': 'sometimes' is no bool (true, false, yes, no, on, off)"},
        {"db/levels/bad.txt", "level bad\n    Center 0,0,0\n    Extents 1,1,1\ninstance Prop\n    Graphics ships/none\n",
         "data/db/levels/bad.txt:4: 'Graphics' names no described object (or node): 'ships/none'"},
        {"db/levels/bad.txt", "level bad\n    Center 0,0,0\n    Extents 1,1,1\ninstance Dragon\n",
         "data/db/levels/bad.txt:4: category 'Dragon' has no blueprint in tables/blueprints.xml"},
        {"assets/bad.txt", "mesh bad\n    loft 0,1 1,1,1\n",
         "data/assets/bad.txt:2: a loft section is z,halfwidth,halfheight[,dy[,dx]], not '0,1'"},
        {"assets/bad.txt", "mesh bad\n    loft 0,1,1\n", "data/assets/bad.txt:2: a loft has 2 to 64 sections"},
        {"assets/bad.txt", "mesh bad\n    rock 1 1 1 detail 9\n",
         "data/assets/bad.txt:2: slices lie in 3..128, stacks in 2..128 and detail in 0..4"},
        {"assets/bad.txt", "texture bad\n    size 8 8\n    fbm 1 4 4 paint 0,0,0,0,1\n",
         "data/assets/bad.txt:3: 'fbm' takes a seed, a scale (1..256), octaves (1..10) and a mode (replace, over, "
         "add, multiply, alpha)"},
        {"assets/bad.txt", "texture bad\n    size 8 8\n    fbm 1 4 4 over 1,0,0,0,1 0,1,1,1,1\n",
         "data/assets/bad.txt:3: 'fbm' ramp stops are rising v,r,g,b,a words, not '0,1,1,1,1'"},
        {"assets/bad.txt", "texture bad\n    size 8 8\n    text 0 0 1 1 1 1 1\n",
         "data/assets/bad.txt:3: 'text' takes x, y, scale, a colour and the words"},
        {"assets/bad.txt", "object examples/bad\n    node n\n        spin w 10\n",
         "data/assets/bad.txt:3: 'spin' takes an axis (x, y, z) and degrees a second (0.01 to 36000)"},
        {"assets/bad.txt", "sound Bad\n    file bad.wav\n    song seed 1 style jazz\n",
         "data/assets/bad.txt:3: a song has a tempo of 40..240, bars a multiple of 4 (at most 120 s), a key 0..11 "
         "and a style (drive, pulse, dark, calm)"},
        {"assets/bad.txt", "sound Bad\n    file bad.wav\n    length 2\n    song seed 1\n",
         "data/assets/bad.txt:4: a song makes its own length: no 'length' beside it"},
        {"assets/bad.txt", "cubemap bad\n    size 100\n",
         "data/assets/bad.txt:1: a cube map starts with 'size <edge>', a power of two up to 2048"},
        {"assets/bad.txt", "cubemap bad\n    size 8\n    light 1\n",
         "data/assets/bad.txt:3: 'light' takes nothing"},
        {"assets/bad.txt", "cubemap bad\n    size 8\n    glow\n",
         "data/assets/bad.txt:3: unknown cube map line 'glow' (light, wrap, stars)"},
        {"assets/bad.txt", "object gui/bad\n    node n\n        gui Slider\n",
         "data/assets/bad.txt:3: 'gui' takes an element type (Canvas, Button, Label, TextButton, TextLabel, Frame, "
         "DynamicLabel)"},
        {"assets/bad.txt", "object gui/bad\n    node n\n        gui Button\n        guievent go\n",
         "data/assets/bad.txt:3: a 'Button' node needs 'guienabled'"},
        {"assets/bad.txt", "object gui/bad\n    node n\n        guievent go\n",
         "data/assets/bad.txt:3: 'guievent' needs a 'gui' line"},
        {"assets/bad.txt", "object gui/bad\n    node n\n        gui Label\n        guitooltip Hi\n",
         "data/assets/bad.txt:4: 'guitooltip' belongs to a Button or TextButton node"},
        {"assets/bad.txt", "object gui/bad\n    node n\n        gui TextButton\n        guienabled maybe\n"
                           "        guievent go\n",
         "data/assets/bad.txt:4: 'guienabled': 'maybe' is no bool (true, false, yes, no, on, off)"},
        {"assets/bad.txt", "object gui/bad\n    node n\n        gui Button\n        guienabled yes\n"
                           "        guievent go [exit]\n",
         "data/assets/bad.txt:5: 'guievent' takes a text without quotes, brackets, '$' or '\\'"},
        {"assets/bad.txt", "mesh bad\n    rock 1 1 1\n    facets\nobject examples/bad\n    shape s\n"
                           "        mesh bad\n        shader hull\n",
         "data/assets/bad.txt:5: the mesh 'bad' has no normals ('facets'): its shader 'hull' reads them"},
        {"assets/bad.txt", "object examples/bad\n    shape s\n        mesh examples/cube\n        shader facets\n",
         "data/assets/bad.txt:2: the shader 'facets' works each face's normal out from its plane: its mesh "
         "'examples/cube' needs 'facets'"},
        {"assets/bad.txt", "mesh bad\n    rock 1 1 1\n    sphere 1\n    facets\n",
         "data/assets/bad.txt:1: a mesh with 'facets' is made of flat faces only (box, rock, ring), no sphere, "
         "cylinder, loft or torus"},
        {"assets/bad.txt", "mesh bad\n    rock 1 1 1\n    facets 2\n",
         "data/assets/bad.txt:3: 'facets' takes no value"},
    };
    for (const auto& c : cases)
    {
        // Each case gets its own copy of the data, so each build holds exactly one faulty file.
        const std::string data = CopyOfData();
        ASSERT_TRUE(testenv::WriteFile(data + "/" + c.file, c.text));
        DataBuilder builder(data);
        EXPECT_FALSE(builder.Build()) << c.text;
        const std::vector<std::string>& problems = builder.GetProblems().Lines();
        // Unlike the world cases, the expected fault may stand anywhere among the problems, not
        // only first.
        EXPECT_NE(problems.end(), std::find(problems.begin(), problems.end(), c.problem))
            << c.text << "\n" << builder.GetProblems().Text();
        const std::string out = testenv::MakeTempDir("out");
        // After a failed build Write answers -1 and the empty folder stays empty: nothing is
        // written unless the whole build succeeded.
        EXPECT_EQ(-1, builder.Write(out));
        EXPECT_TRUE(fs::is_empty(out)) << "a faulty run writes nothing";
    }
}

TEST(KyData, GuiLinesMarkTheElementsOfAScreen)
{
    std::string out;
    // The source nests a Button node under a Canvas node and gives guienabled as "on".
    ASSERT_NO_FATAL_FAILURE(BuildWithSource("assets/screen.txt", "object gui/screen\n"
                                                                 "    node canvas\n"
                                                                 "        gui Canvas\n"
                                                                 "        node start\n"
                                                                 "            gui Button\n"
                                                                 "            guienabled on\n"
                                                                 "            guievent start\n"
                                                                 "            guitooltip Start a new game\n", &out));
    // The screen object's script is written below export/gfxlib under its object name
    // "gui/screen".
    const std::string text = testenv::ReadFile(out + "/export/gfxlib/gui/screen.o2");
    // Each attribute group is searched as one block, so order and nesting both count: one tab for
    // the canvas, two for the button below it, and "on" written as true.
    for (const char* line : {"\t.setboolattr \"plGui\" true\n\t.setstringattr \"plGuiType\" \"Canvas\"\n",
                             "\t\t.setboolattr \"plGui\" true\n\t\t.setstringattr \"plGuiType\" \"Button\"\n"
                             "\t\t.setboolattr \"plGuiEnabled\" true\n\t\t.setstringattr \"plGuiEvent\" \"start\"\n"
                             "\t\t.setstringattr \"plGuiTooltip\" \"Start a new game\"\n"})
    {
        EXPECT_NE(std::string::npos, text.find(line)) << line << "\n" << text;
    }
}

TEST(KyData, AShapeSetsEveryParameterOfItsShader)
{
    std::string out;
    // Shape a names no shader parameters; shape b sets MatDiffuse and DiffMap0 itself.
    ASSERT_NO_FATAL_FAILURE(BuildWithSource("assets/plain.txt", "object examples/plain\n"
                                                                "    shape a\n"
                                                                "        mesh examples/cube\n"
                                                                "        shader static\n"
                                                                "    shape b\n"
                                                                "        mesh examples/cube\n"
                                                                "        shader static\n"
                                                                "        vector MatDiffuse 0.5 0.5 0.5 1\n"
                                                                "        texture DiffMap0 examples/panel\n", &out));
    const std::string text = testenv::ReadFile(out + "/export/gfxlib/examples/plain.o2");
    // The text before "sel b" belongs to shape a and from it on to shape b; the split holds only
    // while shape a's part contains no "sel b".
    const size_t b = text.find("sel b");
    ASSERT_NE(std::string::npos, b) << text;
    // the first takes the effect file's defaults and a white picture
    const std::string first = text.substr(0, b), second = text.substr(b);
    // Values the source leaves out are filled in: white diffuse, cull mode 2, and the system white
    // picture for the unset texture.
    EXPECT_NE(std::string::npos, first.find(".setvector \"MatDiffuse\" 1 1 1 1")) << first;
    EXPECT_NE(std::string::npos, first.find(".setint \"CullMode\" 2")) << first;
    EXPECT_NE(std::string::npos, first.find(".settexture \"DiffMap0\" \"textures:system/white.png\"")) << first;
    // Naming the white picture also makes the tool write that picture into the export tree.
    EXPECT_TRUE(fs::exists(out + "/export/textures/system/white.png"));
    // the second keeps its own, once
    EXPECT_EQ(std::string::npos, second.find("MatDiffuse\" 1 1 1 1")) << second;
    EXPECT_EQ(std::string::npos, second.find("white.png")) << second;
}

TEST(KyData, ValuesTakeTheFrameworksTextForm)
{
    const struct
    {
        AttributeSchema::Type type;
        const char* text;
        const char* value;
    } cases[] = {
        {AttributeSchema::Bool, "Yes", "true"},
        {AttributeSchema::Bool, "off", "false"},
        {AttributeSchema::Int, "-12", "-12"},
        {AttributeSchema::Float, "0.5", "0.500000"},
        {AttributeSchema::Vector3, "1 2, 3", "1.000000,2.000000,3.000000"},
        {AttributeSchema::Vector4, "1,0.95,0.9,1", "1.000000,0.950000,0.900000,1.000000"},
        {AttributeSchema::Matrix44, "at 1,2,3",
         "1.000000, 0.000000, 0.000000, 0.000000, 0.000000, 1.000000, 0.000000, 0.000000, "
         "0.000000, 0.000000, 1.000000, 0.000000, 1.000000, 2.000000, 3.000000, 1.000000"},
        // yaw 90 turns the ship's forward axis (-z) to -x, as the ship's
        // own yaw turns it left
        {AttributeSchema::Matrix44, "yaw 90 at 0 0 -5",
         "0.000000, 0.000000, -1.000000, 0.000000, 0.000000, 1.000000, 0.000000, 0.000000, "
         "1.000000, 0.000000, 0.000000, 0.000000, 0.000000, 0.000000, -5.000000, 1.000000"},
        {AttributeSchema::String, "ships/player", "ships/player"},
    };
    for (const auto& c : cases)
    {
        std::string value, reason;
        // Normalize returns false with a reason on bad text; every case here must succeed.
        ASSERT_TRUE(AttributeSchema::Normalize(c.type, c.text, value, reason)) << c.text << ": " << reason;
        // Bools ignore case ("Yes" gives true), floats get six decimals, blanks and commas both
        // separate numbers, and a matrix is sixteen numbers row by row with the translation last:
        // "at 1,2,3" is the identity with 1, 2, 3 as numbers 13 to 15. In the yaw case row one is
        // (0, 0, -1, 0) and row three (1, 0, 0, 0), so the row vector (0, 0, -1) times the matrix
        // gives (-1, 0, 0).
        EXPECT_EQ(c.value, value) << c.text;
    }
}

TEST(KyData, MeshFilesHoldOutwardFacingTriangles)
{
    MeshData mesh;
    MeshData::Placement at;
    // m[3][2] sets the z of the placement's last row, which shifts the box to centre z -5; the
    // corner sums and the bounds below rely on that.
    at.m[3][2] = -5.0f;
    mesh.AddBox(2, 4, 6, at);
    mesh.AddSphere(1, 8, 4, MeshData::Placement());
    mesh.AddCylinder(0.0f, 1.0f, 2.0f, 8, MeshData::Placement());
    const std::string bytes = mesh.Ovx2();
    // The vertex data starts at byte 52, so anything shorter holds no vertices to read.
    ASSERT_GE(bytes.size(), 52u);
    // The four-character code is stored as a little-endian 32-bit value, so its bytes read
    // backwards.
    EXPECT_EQ(std::string("2XVO"), bytes.substr(0, 4)) << "the four-character code, little-endian";
    // Offsets 8, 12 and 16 hold the vertex count, the floats per vertex and the triangle count.
    const uint32_t numVertices = U32(bytes, 8), width = U32(bytes, 12), numTris = U32(bytes, 16);
    EXPECT_EQ(uint32_t(mesh.NumVertices()), numVertices);
    EXPECT_EQ(8u, width);
    // The component mask 7 has coordinate, normal and uv0 set; the facet test later sees 5 for
    // coordinate and uv0 alone.
    EXPECT_EQ(7u, U32(bytes, 24)) << "coord, normal, uv0";
    // The size is 28 + 24 header bytes, 4 bytes for each float of every vertex, and three 16-bit
    // indices, 6 bytes, per triangle.
    EXPECT_EQ(28 + 24 + numVertices * width * 4 + numTris * 6, bytes.size());

    // each triangle of the box turns its front (counter-clockwise) away
    // from the box's centre
    const float* v = reinterpret_cast<const float*>(bytes.data() + 52);
    // The 16-bit indices follow right after the vertex floats.
    const uint16_t* idx = reinterpret_cast<const uint16_t*>(bytes.data() + 52 + numVertices * width * 4);
    // The box was added first, so its 6 faces of 2 triangles are the mesh's first 12 triangles.
    for (int t = 0; t < 12; t++)
    {
        const float* a = v + idx[3 * t] * 8;
        const float* b = v + idx[3 * t + 1] * 8;
        const float* c = v + idx[3 * t + 2] * 8;
        const float u[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]}, w[3] = {c[0] - a[0], c[1] - a[1], c[2] - a[2]};
        // n is the cross product of two edges from corner a; for a counter-clockwise triangle it
        // points out of the front.
        const float n[3] = {u[1] * w[2] - u[2] * w[1], u[2] * w[0] - u[0] * w[2], u[0] * w[1] - u[1] * w[0]};
        // The corner sum is three times the centroid; adding 15 to z subtracts three times the
        // box's centre (0, 0, -5), so `out` points from the box's centre towards the triangle and
        // a positive dot product means the front faces away from it.
        const float out[3] = {a[0] + b[0] + c[0], a[1] + b[1] + c[1], a[2] + b[2] + c[2] + 15.0f};
        EXPECT_GT(n[0] * out[0] + n[1] * out[1] + n[2] * out[2], 0.0f) << "triangle " << t;
    }
    // the box reaches from z -8 to -2, sphere and cone from -1 to 1
    float center[3], extents[3];
    // Bounds gives centre and half-extents: the box spans z -8 to -2 (depth 6 around -5) and
    // sphere and cylinder -1 to 1, so z runs from -8 to 1, centre -3.5 and half-extent 4.5.
    mesh.Bounds(center, extents);
    EXPECT_FLOAT_EQ(-3.5f, center[2]);
    EXPECT_FLOAT_EQ(4.5f, extents[2]);
}

namespace
{
/// every triangle of an ovx2 mesh: its corners (x y z nx ny nz u v each)
void ForEachTriangle(const std::string& bytes, const std::function<void(const float* const corner[3])>& check)
{
    // Reads the same header fields as above; corners are taken 8 floats apart whatever the width
    // field says, so this suits only meshes that still carry normals.
    const uint32_t numVertices = U32(bytes, 8), width = U32(bytes, 12), numTris = U32(bytes, 16);
    const float* v = reinterpret_cast<const float*>(bytes.data() + 52);
    const uint16_t* idx = reinterpret_cast<const uint16_t*>(bytes.data() + 52 + numVertices * width * 4);
    for (uint32_t t = 0; t < numTris; t++)
    {
        // The corner pointers point into bytes, which must outlive each call of check.
        const float* const corner[3] = {v + idx[3 * t] * 8, v + idx[3 * t + 1] * 8, v + idx[3 * t + 2] * 8};
        check(corner);
    }
}
}

TEST(KyData, HullsRocksAndRingsFaceOutwards)
{
    typedef std::function<void(MeshData&)> Make;
    // the direction "out" from the part at a point, or none for a flat part
    typedef std::function<bool(const float* p, float out[3])> Out;
    const MeshData::Placement at;
    const struct
    {
        const char* name;
        Make make;
        Out out;
    } cases[] = {
        {"a loft with a point and a capped end",
         [&](MeshData& m) {
             // By the section form z,halfwidth,halfheight, the first section (-2, 0, 0) is a point
             // and the last (2, 0.5, 0.5) a capped end.
             m.AddLoft({{-2, 0, 0}, {-1, 1, 0.5f}, {1, 1, 0.5f}, {2, 0.5f, 0.5f}}, 12, 3.0f, 1.0f, at);
         },
         [](const float* p, float out[3]) {
             // from the axis, or from its ends
             const float z = std::max(-1.5f, std::min(1.5f, p[2]));
             out[0] = p[0], out[1] = p[1], out[2] = p[2] - z;
             return true;
         }},
        {"a rock",
         [&](MeshData& m) { m.AddRock(3, 2, 2.5f, 7, 0.4f, 2, at); },
         [](const float* p, float out[3]) {
             // A rock's normals must point away from the origin.
             out[0] = p[0], out[1] = p[1], out[2] = p[2];
             return true;
         }},
        {"a torus",
         [&](MeshData& m) { m.AddTorus(2, 0.5f, 16, 8, at); },
         [](const float* p, float out[3]) {
             // Out is the point minus the nearest point of the circle of radius 2 in the xy plane,
             // so (2.5, 0, 0) gives (0.5, 0, 0).
             const float len = std::sqrt(p[0] * p[0] + p[1] * p[1]);
             out[0] = p[0] - 2 * p[0] / len, out[1] = p[1] - 2 * p[1] / len, out[2] = p[2];
             return true;
         }},
        {"a ring seen from both sides", [&](MeshData& m) { m.AddRing(1, 2, 16, at); },
         [](const float*, float*) { return false; }},
    };
    for (const auto& c : cases)
    {
        MeshData mesh;
        c.make(mesh);
        ASSERT_GT(mesh.NumTriangles(), 0) << c.name;
        int checked = 0;
        // An ASSERT inside the lambda returns from the lambda alone; the triangle then goes
        // uncounted and the count check after the loop fails too.
        ForEachTriangle(mesh.Ovx2(), [&](const float* const corner[3]) {
            const float* a = corner[0];
            const float* b = corner[1];
            const float* d = corner[2];
            const float u[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]}, w[3] = {d[0] - a[0], d[1] - a[1], d[2] - a[2]};
            const float n[3] = {u[1] * w[2] - u[2] * w[1], u[2] * w[0] - u[0] * w[2], u[0] * w[1] - u[1] * w[0]};
            // counter-clockwise seen from where the normals point
            const float normal[3] = {a[3] + b[3] + d[3], a[4] + b[4] + d[4], a[5] + b[5] + d[5]};
            ASSERT_GE(n[0] * normal[0] + n[1] * normal[1] + n[2] * normal[2], 0.0f) << c.name;
            for (const float* p : {a, b, d})
            {
                float out[3];
                if (c.out(p, out))
                {
                    // Every corner normal may point against the out direction by no more than a
                    // rounding error of 1e-4.
                    ASSERT_GE(p[3] * out[0] + p[4] * out[1] + p[5] * out[2], -1e-4f)
                        << c.name << " at " << p[0] << " " << p[1] << " " << p[2];
                }
            }
            checked++;
        });
        // The checks must have reached every triangle the mesh reports.
        EXPECT_EQ(mesh.NumTriangles(), checked) << c.name;
    }

    // a box shows its picture upright: the top row of the picture (v 0) at
    // the top of its front face
    MeshData box;
    // A box of edge 2 at the default placement: its +z face is the one whose corner normals have z
    // above 0.5.
    box.AddBox(2, 2, 2, at);
    ForEachTriangle(box.Ovx2(), [](const float* const corner[3]) {
        for (int k = 0; k < 3; k++)
        {
            const float* p = corner[k];
            if (p[5] > 0.5f)
            {
                // On that face corners above the middle (y > 0) take v 0 and those below v 1, so v
                // grows downwards from the picture's top row.
                EXPECT_FLOAT_EQ(p[1] > 0 ? 0.0f : 1.0f, p[7]);
            }
        }
    });
}

namespace
{
/// the corners of every triangle of a mesh: x y z nx ny nz u v each
std::vector<std::vector<float>> Corners(const MeshData& mesh)
{
    // Three entries per triangle in triangle order, each a copy of a corner's 8 floats; going
    // through ForEachTriangle, it also needs a mesh with normals.
    std::vector<std::vector<float>> corners;
    ForEachTriangle(mesh.Ovx2(), [&](const float* const corner[3]) {
        for (int k = 0; k < 3; k++)
        {
            corners.emplace_back(corner[k], corner[k] + 8);
        }
    });
    return corners;
}
}

TEST(KyData, FacetsShareTheirCornersAndKeepTheirFaces)
{
    // `moved` only shifts x by 2; `stretched` also scales x by 1.5 and adds 0.5 of it to y, which
    // no rigid move does.
    MeshData::Placement moved;
    moved.m[3][0] = 2.0f;
    MeshData::Placement stretched = moved;
    stretched.m[0][0] = 1.5f;
    stretched.m[0][1] = 0.5f;
    const struct
    {
        const char* name;
        std::function<void(MeshData&)> make;
        /// the corners' places (-1: not counted here), or 0 for a mesh that is refused
        int places;
    } cases[] = {
        {"a rock", [&](MeshData& m) { m.AddRock(3, 2, 2.5f, 7, 0.4f, 2, moved); }, 162},
        {"a fine rock", [&](MeshData& m) { m.AddRock(4, 4, 4, 3, 0.3f, 3, MeshData::Placement()); }, 642},
        {"a box and a ring", [&](MeshData& m) {
             m.AddBox(1, 2, 3, moved);
             m.AddRing(1, 2, 8, MeshData::Placement());
         }, -1},
        // a placement that shears turns the normals off their faces
        {"a sheared rock", [&](MeshData& m) { m.AddRock(3, 2, 2.5f, 7, 0.4f, 1, stretched); }, 0},
        {"a rock and a smooth ball", [&](MeshData& m) {
             m.AddRock(1, 1, 1, 1, 0.3f, 1, moved);
             m.AddSphere(1, 8, 4, moved);
         }, 0},
    };
    for (const auto& c : cases)
    {
        MeshData mesh;
        c.make(mesh);
        // The corners with their normals are taken before sharing, to compare against afterwards.
        const std::vector<std::vector<float>> before = Corners(mesh);
        const std::string bytes = mesh.Ovx2();
        // A refused mesh must make ShareFacetCorners return false and leave its Ovx2 bytes
        // unchanged.
        if (!c.places)
        {
            EXPECT_FALSE(mesh.ShareFacetCorners()) << c.name;
            EXPECT_EQ(bytes, mesh.Ovx2()) << c.name << ": unchanged";
            continue;
        }
        ASSERT_TRUE(mesh.ShareFacetCorners()) << c.name;
        // Shared corners carry no normals; the facets shader works each face's normal out from its
        // plane.
        EXPECT_FALSE(mesh.HasNormals()) << c.name;
        if (c.places > 0)
        {
            // 162 and 642 equal 10 × 4^n + 2 for n 2 and 3, the point count of an icosahedron
            // whose faces are split n times.
            EXPECT_EQ(c.places, mesh.NumVertices()) << c.name << ": an icosahedron's points";
        }
        // positions and uvs alone, the faces with their corners in their order
        const std::string shared = mesh.Ovx2();
        ASSERT_GE(shared.size(), 52u);
        // Width 5 is three position and two uv floats; mask 5 keeps the coordinate and uv0 bits of
        // the 7 seen before.
        EXPECT_EQ(5u, U32(shared, 12)) << c.name;
        EXPECT_EQ(5u, U32(shared, 24)) << c.name << ": coord and uv0";
        // Sharing keeps the triangle count.
        ASSERT_EQ(uint32_t(before.size() / 3), U32(shared, 16)) << c.name;
        const float* v = reinterpret_cast<const float*>(shared.data() + 52);
        // Indices start after the vertex block, at 20 bytes (5 floats) per vertex.
        const uint16_t* idx = reinterpret_cast<const uint16_t*>(shared.data() + 52 + size_t(mesh.NumVertices()) * 20);
        // Corner k of the shared mesh, found through index k, must match corner k from before byte
        // for byte in position and uv (floats 0 to 2, 6 and 7), so every face keeps its corners in
        // their order.
        for (size_t k = 0; k < before.size(); k++)
        {
            const float* corner = v + idx[k] * 5;
            const float expected[5] = {before[k][0], before[k][1], before[k][2], before[k][6], before[k][7]};
            ASSERT_EQ(0, memcmp(expected, corner, sizeof(expected))) << c.name << ": corner " << k;
        }
    }
}

TEST(KyData, AMeshWithFacetsSharesItsCornersWhereItIsDrawnNotWhereItCollides)
{
    std::string out;
    // One faceted rock serves both as the drawn mesh, with the facets shader, and as the collision
    // shape.
    ASSERT_NO_FATAL_FAILURE(BuildWithSource("assets/facet.txt", "mesh examples/facet\n"
                                                                "    rock 2 2 2 detail 2\n"
                                                                "    facets\n"
                                                                "object examples/facet\n"
                                                                "    collide examples/facet\n"
                                                                "    shape s\n"
                                                                "        mesh examples/facet\n"
                                                                "        shader facets\n", &out));
    const std::string drawn = testenv::ReadFile(out + "/export/meshes/examples/facet.ovx2");
    const std::string collided = testenv::ReadFile(out + "/export/meshes/examples/facet_c_0.ovx2");
    ASSERT_GE(drawn.size(), 52u);
    ASSERT_GE(collided.size(), 52u);
    // Both files hold 320 triangles; the drawn one shares 162 places without normals, while the
    // collision file keeps 960 = 3 × 320 corners of its own with normals.
    EXPECT_EQ(320u, U32(drawn, 16));
    EXPECT_EQ(162u, U32(drawn, 8)) << "a vertex a place";
    EXPECT_EQ(5u, U32(drawn, 12)) << "no normals";
    EXPECT_EQ(320u, U32(collided, 16));
    EXPECT_EQ(960u, U32(collided, 8)) << "every face its own corners";
    EXPECT_EQ(8u, U32(collided, 12)) << "and normals";
    // The object's script names the facets shader.
    EXPECT_NE(std::string::npos,
              testenv::ReadFile(out + "/export/gfxlib/examples/facet.o2").find(".setshader \"facets\""));
}

TEST(KyData, TextureLayersPaintWhatTheySay)
{
    const ImageData::Color white{1, 1, 1, 1}, black{0, 0, 0, 1}, red{1, 0, 0, 1};
    // Colours count as the same when their summed channel differences stay below 0.01.
    auto same = [](const ImageData::Color& a, const ImageData::Color& b) {
        return std::fabs(a.r - b.r) + std::fabs(a.g - b.g) + std::fabs(a.b - b.b) + std::fabs(a.a - b.a) < 0.01f;
    };
    {
        // an "I" is three cells wide at its top
        ImageData image(16, 16);
        image.Fill(black);
        // At (1, 1) and scale 1 the I's top bar covers x 2 to 4 of row 1 while x 1 stays black,
        // and its stem lies at x 3, checked in row 4 with x 2 black beside it.
        image.Text(1, 1, 1, red, "I", false);
        EXPECT_TRUE(same(red, image.Pixel(2, 1)));
        EXPECT_TRUE(same(red, image.Pixel(4, 1)));
        EXPECT_TRUE(same(black, image.Pixel(1, 1)));
        EXPECT_TRUE(same(red, image.Pixel(3, 4))) << "the stem";
        EXPECT_TRUE(same(black, image.Pixel(2, 4)));
    }
    {
        // a disc covers its centre, not the corners; a ring leaves its hole
        ImageData image(32, 32);
        image.Fill(black);
        // A disc from 0 to 6 is solid; one from 10 to 14 leaves a hole. (16, 8) lies 8 from the
        // centre, between the two, so it stays black, and (16, 4) lies 12 out, inside the white
        // ring.
        image.Disc(16, 16, 0, 6, red);
        image.Disc(16, 16, 10, 14, white);
        EXPECT_TRUE(same(red, image.Pixel(16, 16)));
        EXPECT_TRUE(same(black, image.Pixel(0, 0)));
        EXPECT_TRUE(same(black, image.Pixel(16, 8)));
        EXPECT_TRUE(same(white, image.Pixel(16, 4)));
    }
    {
        // plates are seamed along their upper edges, the picture's top
        // row among them; lit windows are marked by their alpha
        ImageData image(64, 64);
        image.Fill(white);
        image.Panels(3, 4, 16, 0.1f, red);
        image.Lights(5, 10, 2, 1, ImageData::Color{0.5f, 0.8f, 1, 0});
        int glowing = 0;
        for (int x = 0; x < 64; x++)
        {
            // Each pixel of row 0 is either the red seam or a lit window, whose alpha is 0.
            EXPECT_TRUE(same(red, image.Pixel(x, 0)) || image.Pixel(x, 0).a == 0.0f) << x;
            for (int y = 0; y < 64; y++)
            {
                // Counts the pixels whose alpha is 0, the lit windows' mark.
                glowing += (image.Pixel(x, y).a == 0.0f) ? 1 : 0;
            }
        }
        EXPECT_GT(glowing, 0);
    }
    {
        // fractal noise runs on over the edges: the first and last column
        // differ as little as neighbours do
        ImageData::Fbm fbm;
        fbm.seed = 9;
        fbm.scale = 4;
        fbm.octaves = 4;
        // The ramp maps noise 0 to black and 1 to white, so the red channel carries the noise.
        fbm.ramp = {{0, black}, {1, white}};
        ImageData image(64, 64);
        image.FractalNoise(fbm);
        float across = 0, within = 0;
        for (int y = 0; y < 64; y++)
        {
            // Columns 63 and 0 are neighbours once the picture repeats; their summed difference
            // may be up to three times that of the inner neighbours 31 and 32, plus 0.1 of slack.
            across += std::fabs(image.Pixel(63, y).r - image.Pixel(0, y).r);
            within += std::fabs(image.Pixel(32, y).r - image.Pixel(31, y).r);
        }
        EXPECT_LT(across, 3 * within + 0.1f);
        // Without this check a flat picture would also pass the seam check.
        EXPECT_GT(within, 0.1f) << "the noise varies";
    }
}

TEST(KyData, SongsLoopTheirBarsTheSameInEveryRun)
{
    SongData::Settings settings;
    settings.seed = 4;
    settings.tempo = 120;
    settings.bars = 8;
    settings.style = SongData::Pulse;
    const std::vector<float> song = SongData::Compose(settings, 22050);
    // Eight bars of four beats are 32 beats; at 120 a minute a beat lasts 0.5 s, so 16 s, or
    // 352800 samples at 22050 a second.
    EXPECT_FLOAT_EQ(16.0f, SongData::Seconds(settings));
    EXPECT_EQ(size_t(16 * 22050), song.size()) << "eight bars of four beats at 120 a minute";
    // The same settings must give exactly the same samples.
    EXPECT_EQ(song, SongData::Compose(settings, 22050));
    settings.seed = 5;
    EXPECT_NE(song, SongData::Compose(settings, 22050)) << "another seed, another song";
    // the third section is the full band, the last one a break
    float peak = 0;
    double full = 0, rest = 0;
    for (size_t i = 0; i < song.size(); i++)
    {
        peak = std::max(peak, std::fabs(song[i]));
        const double energy = double(song[i]) * song[i];
        // The last quarter, bars 7 and 8 of 8, sums as the break and the third quarter, bars 5 and
        // 6, as the full band; the first half is not summed.
        if (i >= song.size() * 3 / 4)
        {
            rest += energy;
        }
        else if (i >= song.size() / 2)
        {
            full += energy;
        }
    }
    // A peak of at most 0.86 leaves headroom below full scale.
    EXPECT_LE(peak, 0.86f) << "no clipping";
    EXPECT_LT(rest, full);
    EXPECT_EQ(SongData::Dark, SongData::StyleByName("dark"));
    // An unknown style name maps to NumStyles.
    EXPECT_EQ(SongData::NumStyles, SongData::StyleByName("jazz"));
}

TEST(KyData, SoundsAreMonoPcmWaves)
{
    WaveData wave(0.5f);
    wave.Tone(440.0f, 0.5f, 0.0f);
    wave.Noise(0.3f, 5.0f, 1);
    const std::string bytes = wave.Wav();
    // Half a second at 22050 samples a second is 11025 16-bit samples behind the 44-byte header.
    ASSERT_EQ(44u + 11025u * 2u, bytes.size());
    EXPECT_EQ("RIFF", bytes.substr(0, 4));
    EXPECT_EQ("WAVEfmt ", bytes.substr(8, 8));
    // The format tag and the channel count are read as one word: low half 1 for PCM, high half 1
    // channel; at 32 block align 2 and 16 bits are read the same way.
    EXPECT_EQ(uint32_t(1 | (1 << 16)), U32(bytes, 20)) << "PCM, one channel";
    // Offset 24 holds the sample rate and offset 40 the data size in bytes.
    EXPECT_EQ(22050u, U32(bytes, 24));
    EXPECT_EQ(uint32_t(2 | (16 << 16)), U32(bytes, 32)) << "2 bytes a frame, 16 bits";
    EXPECT_EQ(11025u * 2u, U32(bytes, 40));
}

TEST(KyData, ALoopingSoundRunsIntoItsStart)
{
    // a tone that does not fit its length a whole number of times: cut
    // plain, its end jumps to its start
    WaveData wave(1.0f);
    // 101.3 Hz over the 0.9 s kept is no whole number of periods.
    wave.Tone(101.3f, 0.5f, 0.0f);
    wave.Noise(0.2f, 0.0f, 3);
    wave.Loop(0.1f);
    const std::string bytes = wave.Wav();
    // Of one second, Loop(0.1f) keeps 0.9 × 22050 samples.
    ASSERT_EQ(44u + size_t(0.9f * 22050) * 2, bytes.size()) << "the faded tenth is cut off";
    const int16_t* s = reinterpret_cast<const int16_t*>(bytes.data() + 44);
    const size_t n = (bytes.size() - 44) / 2;
    int largestStep = 0;
    for (size_t i = 1; i < n; i++)
    {
        // The largest step between neighbouring samples measures the sound's own roughness, noise
        // included.
        largestStep = std::max(largestStep, std::abs(int(s[i]) - int(s[i - 1])));
    }
    // The step from the last sample back to the first is the seam of the loop.
    EXPECT_LE(std::abs(int(s[0]) - int(s[n - 1])), largestStep) << "no step at the seam beyond the sound's own";
    // and no dip: as loud around the seam as elsewhere
    double all = 0, seam = 0;
    for (size_t i = 0; i < n; i++)
    {
        all += double(s[i]) * s[i];
        // The first and last 64 samples, 128 together, form the seam; their RMS must reach 80% of
        // the whole sound's.
        seam += (i < 64 || i >= n - 64) ? double(s[i]) * s[i] : 0.0;
    }
    EXPECT_GT(std::sqrt(seam / 128), 0.8 * std::sqrt(all / double(n)));
}

TEST(KyData, WritingLeavesUnchangedFilesAndRemovesStaleOnes)
{
    const std::string root = testenv::MakeTempDir("tree");
    // One stale file inside the export folder, which the tree owns, and one in data/, which it
    // does not own.
    ASSERT_TRUE(testenv::WriteFile(root + "/export/old.txt", "gone"));
    ASSERT_TRUE(testenv::WriteFile(root + "/data/keep.txt", "mine"));
    OutputTree tree;
    EXPECT_TRUE(tree.Add("export/a.txt", "a"));
    // A second Add on a taken path is refused and the first content stays, as reading back "a"
    // shows.
    EXPECT_FALSE(tree.Add("export/a.txt", "b")) << "a path is taken once";
    std::string error;
    // The prefixes name the folders Write owns: files there that the tree does not hold are
    // removed, and the return value counts the files written.
    EXPECT_EQ(1, tree.Write(root, {"export/"}, error)) << error;
    EXPECT_FALSE(fs::exists(root + "/export/old.txt"));
    EXPECT_TRUE(fs::exists(root + "/data/keep.txt")) << "only the owned folders are cleaned";
    EXPECT_EQ("a", testenv::ReadFile(root + "/export/a.txt"));
    // Files whose bytes are unchanged are not written again, so the count is 0.
    EXPECT_EQ(0, tree.Write(root, {"export/"}, error)) << "same bytes, nothing written";
}

TEST(KyData, ASkyCubeWrapsItsPictureAroundTheSkyFaceByFace)
{
    // green above, red towards -z, blue towards +z (longitude across)
    ImageData picture(64, 32);
    // The top 8 of 32 rows are green; below them the left half is red and the right half blue,
    // with x running across the longitude.
    for (int y = 0; y < 32; y++)
    {
        for (int x = 0; x < 64; x++)
        {
            picture.Rect(x, y, 1, 1,
                         y < 8 ? ImageData::Color{0, 1, 0, 1}
                               : (x < 32 ? ImageData::Color{1, 0, 0, 1} : ImageData::Color{0, 0, 1, 1}));
        }
    }
    SkyCube cube(16);
    cube.Wrap(picture, ImageData::Color{1, 1, 1, 1});
    const struct
    {
        int face;
        float dir[3];
        float r, g, b;
    } cases[] = {
        {2, {0, 1, 0}, 0, 1, 0},   // +Y: up
        {4, {0, 0, 1}, 0, 0, 1},   // +Z
        {5, {0, 0, -1}, 1, 0, 0},  // -Z
    };
    for (const auto& c : cases)
    {
        float d[3];
        // Texel (8, 8) is the middle of a 16-wide face, so the direction is the face's axis: face
        // 2 +Y, 4 +Z, 5 -Z.
        cube.Direction(c.face, 8.0f, 8.0f, d);
        EXPECT_EQ((std::vector<float>{c.dir[0], c.dir[1], c.dir[2]}), (std::vector<float>{d[0], d[1], d[2]}))
            << "face " << c.face;
        const ImageData::Color& texel = cube.Texel(c.face, 8, 8);
        EXPECT_NEAR(c.r, texel.r, 0.01f) << "face " << c.face;
        EXPECT_NEAR(c.g, texel.g, 0.01f) << "face " << c.face;
        EXPECT_NEAR(c.b, texel.b, 0.01f) << "face " << c.face;
    }
    // row 0 is the top: on the side faces it looks upwards
    float top[3];
    // On side face 0 the middle of the top row lies at y = 1, the cube's upper edge.
    cube.Direction(0, 8.0f, 0.0f, top);
    EXPECT_FLOAT_EQ(1.0f, top[1]);
}

TEST(KyData, SkyCubeStarsAddLightByTheirGainAndTheFilesAreCompleteCubeMaps)
{
    // Builds a cube of 64 texels an edge with stars at the given gain and returns the red summed
    // over all 6 × 64 × 64 texels together with how many are lit.
    const auto light = [](float gain) {
        SkyCube cube(64);
        cube.Stars(3, 20.0f, 0.95f, 0.3f, gain);
        double sum = 0.0;
        int lit = 0;
        for (int face = 0; face < 6; face++)
        {
            for (int y = 0; y < 64; y++)
            {
                for (int x = 0; x < 64; x++)
                {
                    sum += cube.Texel(face, x, y).r;
                    lit += cube.Texel(face, x, y).r > 0.0f;
                }
            }
        }
        return std::make_pair(sum, lit);
    };
    const auto one = light(0.1f);
    const auto two = light(0.2f);
    EXPECT_GT(one.first, 0.0);
    // Doubling the gain doubles the light within 0.1%, so the light scales linearly and nothing
    // clips at these gains.
    EXPECT_NEAR(2.0 * one.first, two.first, 1e-3 * one.first);
    // Fewer than half of the 24576 texels may be lit.
    EXPECT_LT(one.second, 6 * 64 * 64 / 2) << "stars are dots, not a veil";

    // colour as X8R8G8B8; light alone as A8, the texels' luminance
    SkyCube cube(8);
    cube.Stars(5, 3.0f, 0.5f, 0.5f, 1.0f);
    const struct
    {
        SkyCube::Channels channels;
        size_t texelBytes;
        uint32_t flags, bits, alphaMask;
    } forms[] = {{SkyCube::Colour, 4, 0x40u, 32, 0}, {SkyCube::Light, 1, 0x2u, 8, 0xffu}};
    for (const auto& form : forms)
    {
        const std::string dds = cube.Dds(form.channels);
        // 128 header bytes, then six faces of 8 × 8 texels of 4 or 1 bytes each.
        ASSERT_EQ(128 + 6 * 8 * 8 * form.texelBytes, dds.size());
        EXPECT_EQ("DDS ", dds.substr(0, 4));
        EXPECT_EQ(form.flags, U32(dds, 80));
        EXPECT_EQ(form.bits, U32(dds, 88));
        EXPECT_EQ(form.alphaMask, U32(dds, 104));
        // 0xfe00 is the cube map bit together with the bits for all six faces.
        EXPECT_EQ(0xfe00u, U32(dds, 112)) << "a cube map with all six faces";
    }
    const std::string alpha = cube.Dds(SkyCube::Light);
    int lit = 0;
    for (int face = 0; face < 6; face++)
    {
        for (int i = 0; i < 64; i++)
        {
            // Texel i of a face sits at x = i % 8, y = i / 8; the faces follow one another, 64
            // bytes each, rows from the top.
            const ImageData::Color& c = cube.Texel(face, i % 8, i / 8);
            // Luminance takes the weights 0.299, 0.587 and 0.114, clamped at 1; the byte must lie
            // within 0.51 of luminance × 255, that is rounded to the nearest value.
            const float luminance = std::min(0.299f * c.r + 0.587f * c.g + 0.114f * c.b, 1.0f);
            const int byte = uint8_t(alpha[128 + size_t(face) * 64 + size_t(i)]);
            EXPECT_NEAR(luminance * 255.0f, float(byte), 0.51f) << "face " << face << " texel " << i;
            lit += byte > 0;
        }
    }
    EXPECT_GT(lit, 0);
}
