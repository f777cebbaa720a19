//------------------------------------------------------------------------------
//  The data tool: the same sources give the same tree, faults in a source
//  name its file and line and stop the run before anything is written, and
//  the files it makes read as their formats say.
//------------------------------------------------------------------------------
#include "kydata/attributeschema.h"
#include "kydata/databuilder.h"
#include "kydata/description.h"
#include "kydata/meshdata.h"
#include "kydata/outputtree.h"
#include "kydata/wavedata.h"
#include "kydata/worlddatabase.h"
#include "support/testenv.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>

namespace fs = std::filesystem;
using namespace kydata;

namespace
{
/// the faults of one world description
std::vector<std::string> WorldProblems(const std::string& text)
{
    Problems problems;
    const Description description("data/db/x.txt", text, problems);
    WorldDatabase world;
    world.Read(description, problems);
    world.Check(problems);
    return problems.Lines();
}

/// a copy of the project's data folder to change
std::string CopyOfData()
{
    const std::string dir = testenv::MakeTempDir("kydata");
    fs::copy(testenv::SourceDir() + "/data", dir + "/data", fs::copy_options::recursive);
    return dir + "/data";
}

std::map<std::string, std::string> FilesBelow(const std::string& root)
{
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
    uint32_t v = 0;
    memcpy(&v, bytes.data() + at, 4);
    return v;
}
}

TEST(KyData, TwoRunsWriteTheSameBytes)
{
    const std::string a = testenv::MakeTempDir("run1"), b = testenv::MakeTempDir("run2");
    for (const std::string& out : {a, b})
    {
        DataBuilder builder(testenv::SourceDir() + "/data");
        ASSERT_TRUE(builder.Build()) << builder.GetProblems().Text();
        ASSERT_GT(builder.Write(out), 0) << builder.GetProblems().Text();
    }
    const auto first = FilesBelow(a), second = FilesBelow(b);
    EXPECT_TRUE(first.count("export/db/world.db3"));
    EXPECT_TRUE(first.count("data/tables/sound.xml"));
    EXPECT_TRUE(first == second) << "two runs of the tool differ";

    // a third run over the first tree changes nothing
    DataBuilder again(testenv::SourceDir() + "/data");
    ASSERT_TRUE(again.Build());
    EXPECT_EQ(0, again.Write(a));
}

TEST(KyData, FaultsNameTheFileAndLine)
{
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
    for (const auto& c : cases)
    {
        const std::vector<std::string> problems = WorldProblems(c.text);
        ASSERT_FALSE(problems.empty()) << c.text;
        EXPECT_EQ(c.problem, problems[0]) << c.text;
    }
}

TEST(KyData, AFaultyAssetOrLevelWritesNothing)
{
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
    };
    for (const auto& c : cases)
    {
        const std::string data = CopyOfData();
        ASSERT_TRUE(testenv::WriteFile(data + "/" + c.file, c.text));
        DataBuilder builder(data);
        EXPECT_FALSE(builder.Build()) << c.text;
        const std::vector<std::string>& problems = builder.GetProblems().Lines();
        EXPECT_NE(problems.end(), std::find(problems.begin(), problems.end(), c.problem))
            << c.text << "\n" << builder.GetProblems().Text();
        const std::string out = testenv::MakeTempDir("out");
        EXPECT_EQ(-1, builder.Write(out));
        EXPECT_TRUE(fs::is_empty(out)) << "a faulty run writes nothing";
    }
}

TEST(KyData, GuiLinesMarkTheElementsOfAScreen)
{
    const std::string data = CopyOfData();
    ASSERT_TRUE(testenv::WriteFile(data + "/assets/menu.txt", "object gui/menu\n"
                                                              "    node canvas\n"
                                                              "        gui Canvas\n"
                                                              "        node start\n"
                                                              "            gui Button\n"
                                                              "            guienabled on\n"
                                                              "            guievent start\n"
                                                              "            guitooltip Start a new game\n"));
    DataBuilder builder(data);
    ASSERT_TRUE(builder.Build()) << builder.GetProblems().Text();
    const std::string out = testenv::MakeTempDir("out");
    ASSERT_GT(builder.Write(out), 0);
    const std::string text = testenv::ReadFile(out + "/export/gfxlib/gui/menu.o2");
    for (const char* line : {"\t.setboolattr \"plGui\" true\n\t.setstringattr \"plGuiType\" \"Canvas\"\n",
                             "\t\t.setboolattr \"plGui\" true\n\t\t.setstringattr \"plGuiType\" \"Button\"\n"
                             "\t\t.setboolattr \"plGuiEnabled\" true\n\t\t.setstringattr \"plGuiEvent\" \"start\"\n"
                             "\t\t.setstringattr \"plGuiTooltip\" \"Start a new game\"\n"})
    {
        EXPECT_NE(std::string::npos, text.find(line)) << line << "\n" << text;
    }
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
        ASSERT_TRUE(AttributeSchema::Normalize(c.type, c.text, value, reason)) << c.text << ": " << reason;
        EXPECT_EQ(c.value, value) << c.text;
    }
}

TEST(KyData, MeshFilesHoldOutwardFacingTriangles)
{
    MeshData mesh;
    MeshData::Placement at;
    at.m[3][2] = -5.0f;
    mesh.AddBox(2, 4, 6, at);
    mesh.AddSphere(1, 8, 4, MeshData::Placement());
    mesh.AddCylinder(0.0f, 1.0f, 2.0f, 8, MeshData::Placement());
    const std::string bytes = mesh.Ovx2();
    ASSERT_GE(bytes.size(), 52u);
    EXPECT_EQ(std::string("2XVO"), bytes.substr(0, 4)) << "the four-character code, little-endian";
    const uint32_t numVertices = U32(bytes, 8), width = U32(bytes, 12), numTris = U32(bytes, 16);
    EXPECT_EQ(uint32_t(mesh.NumVertices()), numVertices);
    EXPECT_EQ(8u, width);
    EXPECT_EQ(7u, U32(bytes, 24)) << "coord, normal, uv0";
    EXPECT_EQ(28 + 24 + numVertices * width * 4 + numTris * 6, bytes.size());

    // each triangle of the box turns its front (counter-clockwise) away
    // from the box's centre
    const float* v = reinterpret_cast<const float*>(bytes.data() + 52);
    const uint16_t* idx = reinterpret_cast<const uint16_t*>(bytes.data() + 52 + numVertices * width * 4);
    for (int t = 0; t < 12; t++)
    {
        const float* a = v + idx[3 * t] * 8;
        const float* b = v + idx[3 * t + 1] * 8;
        const float* c = v + idx[3 * t + 2] * 8;
        const float u[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]}, w[3] = {c[0] - a[0], c[1] - a[1], c[2] - a[2]};
        const float n[3] = {u[1] * w[2] - u[2] * w[1], u[2] * w[0] - u[0] * w[2], u[0] * w[1] - u[1] * w[0]};
        const float out[3] = {a[0] + b[0] + c[0], a[1] + b[1] + c[1], a[2] + b[2] + c[2] + 15.0f};
        EXPECT_GT(n[0] * out[0] + n[1] * out[1] + n[2] * out[2], 0.0f) << "triangle " << t;
    }
    // the box reaches from z -8 to -2, sphere and cone from -1 to 1
    float center[3], extents[3];
    mesh.Bounds(center, extents);
    EXPECT_FLOAT_EQ(-3.5f, center[2]);
    EXPECT_FLOAT_EQ(4.5f, extents[2]);
}

TEST(KyData, SoundsAreMonoPcmWaves)
{
    WaveData wave(0.5f);
    wave.Tone(440.0f, 0.5f, 0.0f);
    wave.Noise(0.3f, 5.0f, 1);
    const std::string bytes = wave.Wav();
    ASSERT_EQ(44u + 11025u * 2u, bytes.size());
    EXPECT_EQ("RIFF", bytes.substr(0, 4));
    EXPECT_EQ("WAVEfmt ", bytes.substr(8, 8));
    EXPECT_EQ(uint32_t(1 | (1 << 16)), U32(bytes, 20)) << "PCM, one channel";
    EXPECT_EQ(22050u, U32(bytes, 24));
    EXPECT_EQ(uint32_t(2 | (16 << 16)), U32(bytes, 32)) << "2 bytes a frame, 16 bits";
    EXPECT_EQ(11025u * 2u, U32(bytes, 40));
}

TEST(KyData, WritingLeavesUnchangedFilesAndRemovesStaleOnes)
{
    const std::string root = testenv::MakeTempDir("tree");
    ASSERT_TRUE(testenv::WriteFile(root + "/export/old.txt", "gone"));
    ASSERT_TRUE(testenv::WriteFile(root + "/data/keep.txt", "mine"));
    OutputTree tree;
    EXPECT_TRUE(tree.Add("export/a.txt", "a"));
    EXPECT_FALSE(tree.Add("export/a.txt", "b")) << "a path is taken once";
    std::string error;
    EXPECT_EQ(1, tree.Write(root, {"export/"}, error)) << error;
    EXPECT_FALSE(fs::exists(root + "/export/old.txt"));
    EXPECT_TRUE(fs::exists(root + "/data/keep.txt")) << "only the owned folders are cleaned";
    EXPECT_EQ("a", testenv::ReadFile(root + "/export/a.txt"));
    EXPECT_EQ(0, tree.Write(root, {"export/"}, error)) << "same bytes, nothing written";
}
