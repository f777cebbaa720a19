/*
 * Tests the memory animation loader for the binary .oax2 and text .oanim2 formats. Animation
 * descriptions built in code are written out by the fixture's Oax2 and Oanim2 writers or as raw
 * header bytes. They are then loaded through the fixture and checked by group and curve fields,
 * key pools and sampled values. ExpectSameAnimation compares two loaded animations field by field,
 * so a text file can be checked against its binary twin. Further tests cover what the text reader
 * tolerates, the exact extension match, unload and reload, and fatal export errors. A table of
 * broken files must each fail to load with a message naming its reason and leave the animation
 * unloaded and empty.
 */
#include "animtest.h"

#include <cstdio>

using namespace animtest;

namespace
{
/// one group of one collapsed curve over one key of 1 s, no key pool
AnimDesc ConstantAnim()
{
    // The curve is collapsed: its first key is -1 and it is not animated, so sampling gives only
    // its constant value, and the description has no keys at all.
    AnimDesc a;
    a.groups.push_back({0, 1, 1, 1.0f, 0.0f, 1, {{3, -1, 0, vector4(0.5f, -1.0f, 2.0f, 8.0f)}}});
    return a;
}

/// one repeating group of two curves over two keys: a position and a
/// rotation, their keys interleaved
const char* const SmallOanim2 = "type oanim2\n"
                                "numgroups 1\n"
                                "numkeys 4\n"
                                "group 2 0 2 2 0.5 0 repeat\n"
                                "curve linear 0 1 0 0 0 0\n"
                                "curve quat 1 1 0 0 0 1\n"
                                "key 1 2 3 0\n"
                                "key 0 0 0.382683 0.92388\n"
                                "key 5 6 7 0\n"
                                "key 0 0 0.707107 0.707107\n";

/// the binary twin of SmallOanim2
AnimDesc SmallAnim()
{
    AnimDesc a;
    // The fields match the text twin's group and curve lines: start key 0, 2 keys, stride 2, 0.5 s
    // per key, no fade-in, repeating. The curves start at keys 0 and 1, so with stride 2 the
    // position reads keys 0 and 2 and the rotation keys 1 and 3.
    a.groups.push_back({0, 2, 2, 0.5f, 0.0f, 1, {{3, 0, 1, vector4(0, 0, 0, 0)}, {2, 1, 1, vector4(0, 0, 0, 1)}}});
    a.keys = {vector4(1, 2, 3, 0), vector4(0, 0, 0.382683f, 0.92388f), vector4(5, 6, 7, 0),
              vector4(0, 0, 0.707107f, 0.707107f)};
    return a;
}

/// the description with one change made to it
template <class FUNC> AnimDesc Changed(AnimDesc a, FUNC change)
{
    // The description is taken by value, so the change never reaches the shared description that
    // other cases start from.
    change(a);
    return a;
}

/// an oax2 header followed by the given raw values
std::string Oax2Header(int numGroups, int numKeys)
{
    std::string out;
    // Writes only the header of magic, group count and key count, so each case appends what else
    // it needs or leaves the file cut there.
    PutInt(out, 0x4F415832);
    PutInt(out, numGroups);
    PutInt(out, numKeys);
    return out;
}

void ExpectSameAnimation(nMemoryAnimation* a, nMemoryAnimation* b)
{
    // Counts are asserted first so the loops below index only existing groups, curves and keys,
    // and a failed assertion returns only from this helper.
    ASSERT_EQ(a->GetNumGroups(), b->GetNumGroups());
    ASSERT_EQ(a->GetNumKeys(), b->GetNumKeys());
    for (int g = 0; g < a->GetNumGroups(); g++)
    {
        const nAnimation::Group& ga = a->GetGroupAt(g);
        const nAnimation::Group& gb = b->GetGroupAt(g);
        EXPECT_EQ(ga.GetStartKey(), gb.GetStartKey());
        EXPECT_EQ(ga.GetNumKeys(), gb.GetNumKeys());
        EXPECT_EQ(ga.GetKeyStride(), gb.GetKeyStride());
        EXPECT_EQ(ga.GetKeyTime(), gb.GetKeyTime());
        EXPECT_EQ(ga.GetFadeInFrames(), gb.GetFadeInFrames());
        EXPECT_EQ(ga.GetLoopType(), gb.GetLoopType());
        ASSERT_EQ(ga.GetNumCurves(), gb.GetNumCurves());
        for (int c = 0; c < ga.GetNumCurves(); c++)
        {
            EXPECT_EQ(ga.GetCurveAt(c).GetIpolType(), gb.GetCurveAt(c).GetIpolType());
            EXPECT_EQ(ga.GetCurveAt(c).GetFirstKeyIndex(), gb.GetCurveAt(c).GetFirstKeyIndex());
            EXPECT_EQ(ga.GetCurveAt(c).IsAnimated(), gb.GetCurveAt(c).IsAnimated());
            EXPECT_EQ(ga.GetCurveAt(c).GetConstValue(), gb.GetCurveAt(c).GetConstValue());
        }
    }
    for (int k = 0; k < a->GetNumKeys(); k++)
    {
        EXPECT_EQ(a->GetKeyAt(k), b->GetKeyAt(k)) << "key " << k;
    }
}
}

TEST_F(AnimTest, SmallestOax2LoadsAndSamplesItsConstant)
{
    const std::string bytes = Oax2(ConstantAnim());
    // The file holds the header plus one group with one collapsed curve, and with no keys nothing
    // follows.
    ASSERT_EQ(68u, bytes.size());
    EXPECT_EQ(std::string("\x32\x58\x41\x4f", 4), bytes.substr(0, 4)) << "the magic is stored little-endian";

    nMemoryAnimation* anim = this->LoadOk("const.oax2", bytes);
    EXPECT_EQ(nResource::Valid, anim->GetState());
    ASSERT_EQ(1, anim->GetNumGroups());
    EXPECT_EQ(0, anim->GetNumKeys());
    // The byte size counts only the key pool, so no keys means 0.
    EXPECT_EQ(0, anim->GetByteSize());
    const nAnimation::Group& group = anim->GetGroupAt(0);
    EXPECT_EQ(nAnimation::Group::Repeat, group.GetLoopType());
    EXPECT_EQ(1.0f, group.GetKeyTime());
    ASSERT_EQ(1, group.GetNumCurves());
    EXPECT_EQ(0, group.GetCurveAt(0).IsAnimated());
    // Times past the end and below zero give the same value, since a collapsed curve has no keys
    // to choose from.
    for (float t : {0.0f, 0.3f, 1.0f, 17.5f, -2.0f})
    {
        vector4 out;
        anim->SampleCurves(t, 0, 0, 1, &out);
        EXPECT_EQ(vector4(0.5f, -1.0f, 2.0f, 8.0f), out) << t;
    }
    anim->Release();
}

TEST_F(AnimTest, Oanim2EqualsItsBinaryTwin)
{
    nMemoryAnimation* text = this->LoadOk("small.oanim2", SmallOanim2);
    nMemoryAnimation* binary = this->LoadOk("small.oax2", Oax2(SmallAnim()));
    ExpectSameAnimation(text, binary);
    // Four keys of 16 bytes each make 64.
    EXPECT_EQ(64, text->GetByteSize());
    // 1.3 s lies past the last key, so the loop handling is compared as well.
    for (float t : {0.0f, 0.25f, 0.6f, 1.3f})
    {
        vector4 a[2], b[2];
        text->SampleCurves(t, 0, 0, 2, a);
        binary->SampleCurves(t, 0, 0, 2, b);
        EXPECT_EQ(a[0], b[0]) << t;
        EXPECT_EQ(a[1], b[1]) << t;
    }
    vector4 pos[2];
    text->SampleCurves(0.25f, 0, 0, 2, pos);
    // 0.25 s is half the 0.5 s key time, so the position lies midway between key 0 (1,2,3,0) and
    // key 2 (5,6,7,0), at (3,4,5,0).
    EXPECT_TRUE(pos[0].IsEqual(vector4(3, 4, 5, 0), 1e-5f)) << "halfway between the two positions";

    // the fixture writer's text reads back the same as well
    nMemoryAnimation* written = this->LoadOk("written.oanim2", Oanim2(SmallAnim()));
    ExpectSameAnimation(written, binary);
    for (nMemoryAnimation* anim : {text, binary, written})
    {
        anim->Release();
    }
}

TEST_F(AnimTest, Oanim2ToleratesWhatTheFormatAllows)
{
    // no type line, blank lines, carriage returns, unknown words for the
    // interpolation and loop types, fewer groups than announced, a line of
    // exactly 1023 characters
    std::string keyLine = "key 1 2 3 4";
    // Pads the key line with spaces to exactly 1023 characters, the longest line that loads; a
    // line of 1024 fails, as a broken case below shows.
    keyLine += std::string(1023 - keyLine.size(), ' ');
    // numgroups announces 3 groups but only two group lines follow, and the last line has no line
    // ending.
    const std::string text = "numgroups 3\r\n"
                             " \t \t\n"
                             "\n"
                             "numkeys 2\n"
                             "group 1 0 2 1 0.5 0 loop\n"
                             "curve spline 0 1 9 9 9 9\n" +
                             keyLine + "\nkey 5 6 7 8\r\n"
                                       "group 0 4 0 0 0 0 clamp";
    nMemoryAnimation* anim = this->LoadOk("loose.oanim2", text);
    ASSERT_EQ(3, anim->GetNumGroups());
    const nAnimation::Group& g0 = anim->GetGroupAt(0);
    // An unknown loop word reads as clamp and an unknown interpolation word as linear, and the
    // curve keeps its constant value although it is animated.
    EXPECT_EQ(nAnimation::Group::Clamp, g0.GetLoopType());
    ASSERT_EQ(1, g0.GetNumCurves());
    EXPECT_EQ(nAnimation::Curve::Linear, g0.GetCurveAt(0).GetIpolType());
    EXPECT_EQ(vector4(9, 9, 9, 9), g0.GetCurveAt(0).GetConstValue());
    EXPECT_EQ(vector4(1, 2, 3, 4), anim->GetKeyAt(0));
    EXPECT_EQ(vector4(5, 6, 7, 8), anim->GetKeyAt(1));
    // The last line is read despite its missing line ending, and a group with no curves, 0 keys
    // and key time 0 loads.
    EXPECT_EQ(4, anim->GetGroupAt(1).GetStartKey());
    EXPECT_EQ(nAnimation::Group::Clamp, anim->GetGroupAt(1).GetLoopType());
    // the group without a line keeps its defaults
    const nAnimation::Group& g2 = anim->GetGroupAt(2);
    EXPECT_EQ(nAnimation::Group::Repeat, g2.GetLoopType());
    EXPECT_EQ(0, g2.GetNumCurves());
    EXPECT_EQ(0, g2.GetNumKeys());
    anim->Release();

    // no keys at all
    nMemoryAnimation* empty =
        this->LoadOk("nokeys.oanim2", "numgroups 1\nnumkeys 0\ngroup 1 0 1 1 1 0 clamp\ncurve step -1 0 1 1 1 1\n");
    // A group whose only curve is collapsed loads with an empty key pool.
    EXPECT_EQ(0, empty->GetNumKeys());
    empty->Release();
}

TEST_F(AnimTest, OnlyTheTwoExactExtensionsLoad)
{
    // The extension check is exact and case-sensitive: the bytes are valid oax2, yet each of these
    // names fails without printing anything and stays unloaded.
    for (const char* name : {"anim.OAX2", "anim.Oanim2", "anim.txt", "anim"})
    {
        bool loaded = true;
        std::string out;
        nMemoryAnimation* anim = this->Load(name, Oax2(ConstantAnim()), loaded, &out);
        EXPECT_FALSE(loaded) << name;
        EXPECT_EQ("", out) << name;
        EXPECT_TRUE(anim->IsUnloaded()) << name;
        anim->Release();
    }
}

TEST_F(AnimTest, UnloadEmptiesAndLoadReadsAgain)
{
    nMemoryAnimation* anim = this->LoadOk("small.oax2", Oax2(SmallAnim()));
    // Unload empties groups, keys and byte size, and Load then reads the same file again into the
    // same object.
    anim->Unload();
    EXPECT_TRUE(anim->IsUnloaded());
    EXPECT_EQ(0, anim->GetNumGroups());
    EXPECT_EQ(0, anim->GetNumKeys());
    EXPECT_EQ(0, anim->GetByteSize());
    ASSERT_TRUE(anim->Load());
    EXPECT_EQ(1, anim->GetNumGroups());
    EXPECT_EQ(4, anim->GetNumKeys());
    anim->Release();
}

TEST_F(AnimTest, ExportErrorsEndTheProgramWithTheirMessage)
{
    std::string swappedMagic = Oax2(ConstantAnim());
    // Overwrites the four magic bytes with the text OAX2, which the reader rejects.
    swappedMagic.replace(0, 4, "OAX2");
    // The messages are regular expressions, hence the escaped parentheses and question marks.
    const struct
    {
        const char* name;
        std::string contents;
        const char* message;
    } cases[] = {
        {"magic.oax2", swappedMagic, "nMemoryAnimation::LoadOax2\\(\\): File .*magic.oax2 is not a OAX2 file!"},
        {"nogroups.oax2", Oax2Header(0, 0),
         "nMemoryAnimation::LoadOax2\\(\\): File .*nogroups.oax2 has no groups! Invalid Export \\?"},
        {"nogroups.oanim2", "type oanim2\nnumgroups 0\n",
         "nMemoryAnimation::LoadOanim2\\(\\): File .*nogroups.oanim2 has no groups! Invalid Export \\?"},
        {"type.oanim2", "type oanim\nnumgroups 1\n",
         "nMemoryAnimation::LoadOanim2\\(\\): File .*type.oanim2 has invalid type oanim, must be 'oanim2'"},
        {"keyword.oanim2", "numgroups 1\nbogus 1 2\n",
         "nMemoryAnimation::LoadOanim2\\(\\): Unknown keyword bogus in oanim2 file .*keyword.oanim2"},
    };
    for (const auto& c : cases)
    {
        nMemoryAnimation* anim = this->Prepare(c.name, c.contents);
        // These export errors end the program, unlike the broken files below, which only fail the
        // load.
        EXPECT_OSTREL_FATAL(anim->Load(), c.message);
        anim->Release();
    }

    // missing files
    for (const char* name : {"missing.oax2", "missing.oanim2"})
    {
        nAnimation* anim = animServer->NewMemoryAnimation(name);
        // The file name points at a path where no file was written.
        anim->SetFilename(this->At(name).c_str());
        // Names containing oax2 are read by LoadOax2 and all others by LoadOanim2, and the message
        // names that reader.
        const std::string reader = strstr(name, "oax2") ? "LoadOax2" : "LoadOanim2";
        EXPECT_OSTREL_FATAL(anim->Load(), "nMemoryAnimation::" + reader + "\\(\\): Could not open file .*" + name);
        anim->Release();
    }
}

TEST_F(AnimTest, BrokenFilesAreRefusedWithTheirReason)
{
    const AnimDesc small = SmallAnim();
    const std::string smallOax2 = Oax2(small);
    std::string hugeCurves = Oax2Header(1, 0);
    // Announces a curve count far beyond what the file holds, followed by 24 zero bytes.
    PutInt(hugeCurves, 50000000);
    hugeCurves += std::string(24, '\0');
    std::string negativeCurves = Oax2Header(1, 0);
    PutInt(negativeCurves, -1);
    negativeCurves += std::string(24, '\0');
    const std::string longLine = "numgroups 1\nkey" + std::string(1021, ' ') + "\n";

    // Each case must fail to load. For the key range cases, a curve reads keys first through first
    // + (numKeys - 1) × stride. So curve 1 moved to key 4, with 2 keys of stride 2, reaches 4 + 1
    // × 2 = 6, past the pool's last index 3. Other cases check counts, key times and text line
    // order, and a count too large for an int reads as 2147483647 before it is refused.
    const struct
    {
        const char* name;
        std::string contents;
        const char* reason;
    } cases[] = {
        // oax2 files cut short or announcing more than they hold
        {"short.oax2", std::string("\x32\x58\x41", 3), "3 bytes long, too short for the magic"},
        {"header.oax2", smallOax2.substr(0, 8), "shorter than its 12-byte header"},
        {"neggroups.oax2", Oax2Header(-1, 0), "announces -1 groups"},
        {"hugegroups.oax2", Oax2Header(1000000000, 0), "announces 1000000000 groups"},
        {"negkeys.oax2", Oax2Header(1, -5) + std::string(28, '\0'), "and -5 keys"},
        {"hugecurves.oax2", hugeCurves, "group 0 announces 50000000 curves"},
        {"negcurves.oax2", negativeCurves, "group 0 announces -1 curves"},
        {"cutcurves.oax2", smallOax2.substr(0, 12 + 28 + 40), "group 0 announces 2 curves, more than the file holds"},
        {"cutkeys.oax2", smallOax2.substr(0, smallOax2.size() - 1), "ends inside its pool of 4 keys"},
        // oax2 values the data model cannot hold
        {"ipol.oax2", Oax2(Changed(small, [](AnimDesc& a) { a.groups[0].curves[1].ipolType = 9; })),
         "curve 1 of group 0 has the unknown interpolation type 9"},
        {"loop.oax2", Oax2(Changed(small, [](AnimDesc& a) { a.groups[0].loopType = 5; })),
         "group 0 has the unknown loop type 5"},
        // groups that cannot be sampled
        {"firstkey.oax2", Oax2(Changed(small, [](AnimDesc& a) { a.groups[0].curves[1].firstKeyIndex = 4; })),
         "the keys 4 to 6 of curve 1 of group 0 lie outside the pool of 4 keys"},
        {"lastkey.oax2", Oax2(Changed(small, [](AnimDesc& a) { a.groups[0].numKeys = 3; })),
         "the keys 0 to 4 of curve 0 of group 0 lie outside the pool of 4 keys"},
        {"negfirst.oax2", Oax2(Changed(small, [](AnimDesc& a) { a.groups[0].curves[0].firstKeyIndex = -2; })),
         "the keys -2 to 0 of curve 0"},
        {"overflow.oax2", Oax2(Changed(small,
                                       [](AnimDesc& a) {
                                           // (2^30 - 1) × 2^30 does not fit in 32 bits, and the
                                           // load must still be refused rather than let a wrapped
                                           // value pass the range check.
                                           a.groups[0].numKeys = 1 << 30;
                                           a.groups[0].keyStride = 1 << 30;
                                       })),
         "of curve 0 of group 0 lie outside the pool of 4 keys"},
        {"nokeys.oax2", Oax2(Changed(small, [](AnimDesc& a) { a.groups[0].numKeys = 0; })), "group 0 has 0 keys"},
        {"zerotime.oax2", Oax2(Changed(small, [](AnimDesc& a) { a.groups[0].keyTime = 0.0f; })),
         "group 0 has the key time 0.000000"},
        {"negtime.oanim2", Oanim2(Changed(small, [](AnimDesc& a) { a.groups[0].keyTime = -0.1f; })),
         "group 0 has the key time -0.100000"},
        {"inftime.oax2", Oax2(Changed(small, [](AnimDesc& a) { a.groups[0].keyTime = INFINITY; })),
         "group 0 has the key time inf"},
        // oanim2 lines out of order, beyond their counts or too long
        {"long.oanim2", longLine, "line 2 is longer than 1023 characters"},
        {"curvefirst.oanim2", "numgroups 1\nnumkeys 0\ncurve linear -1 0 0 0 0 0\n",
         "line 3: a curve before any group"},
        {"groupfirst.oanim2", "group 0 0 1 1 1 0 clamp\nnumgroups 1\n", "line 1: a group before the numgroups line"},
        {"keyfirst.oanim2", "numgroups 1\nkey 1 2 3 4\nnumkeys 1\n", "line 2: a key before the numkeys line"},
        {"morekeys.oanim2", "numgroups 1\nnumkeys 1\nkey 1 2 3 4\nkey 1 2 3 4\n",
         "line 4: more keys than the 1 announced"},
        {"morecurves.oanim2", "numgroups 1\ngroup 1 0 1 1 1 0 clamp\ncurve step -1 0 0 0 0 0\ncurve step -1 0 0 0 0 0\n",
         "line 4: more curves than the 1 announced for group 0"},
        {"moregroups.oanim2", "numgroups 1\ngroup 0 0 1 1 1 0 clamp\ngroup 0 0 1 1 1 0 clamp\n",
         "line 3: more groups than the 1 announced"},
        {"twice.oanim2", "numgroups 1\nnumgroups 2\n", "line 2: a second numgroups line"},
        {"negkeys.oanim2", "numgroups 1\nnumkeys -3\n", "line 2: -3 keys"},
        {"neggroups.oanim2", "numgroups -1\n", "line 1: -1 groups"},
        {"hugegroups.oanim2", "numgroups 99999999\n", "line 1: 99999999 groups"},
        {"hugenumber.oanim2", "numkeys 99999999999999999999\n", "line 1: 2147483647 keys"},
        {"negcurves.oanim2", "numgroups 1\ngroup -2 0 1 1 1 0 clamp\n", "line 2: -2 curves"},
        {"fewvalues.oanim2", "numgroups 1\ngroup 1 0\n", "line 2: \"group\" needs 7 values, the line has 2"},
        {"novalue.oanim2", "type\n", "line 1: \"type\" needs 1 values, the line has 0"},
        {"textfirstkey.oanim2", Oanim2(Changed(small, [](AnimDesc& a) { a.groups[0].curves[0].firstKeyIndex = 3; })),
         "the keys 3 to 5 of curve 0 of group 0 lie outside the pool of 4 keys"},
    };
    // Each case goes through Load, which must report failure, print the broken-file line with its
    // reason, and leave the animation unloaded with no groups or keys.
    for (const auto& c : cases)
    {
        bool loaded = true;
        std::string out;
        nMemoryAnimation* anim = this->Load(c.name, c.contents, loaded, &out);
        EXPECT_FALSE(loaded) << c.name;
        const std::string reader = strstr(c.name, "oax2") ? "LoadOax2" : "LoadOanim2";
        // find must return 0, so the broken-file line has to open the output, with the reader's
        // name and the full path.
        EXPECT_EQ(0u, out.find("nMemoryAnimation::" + reader + "(): File " + this->At(c.name) + " is broken: "))
            << c.name << ": " << out;
        EXPECT_NE(std::string::npos, out.find(c.reason)) << c.name << ": " << out;
        EXPECT_TRUE(anim->IsUnloaded()) << c.name;
        EXPECT_EQ(0, anim->GetNumGroups()) << c.name;
        EXPECT_EQ(0, anim->GetNumKeys()) << c.name;
        anim->Release();
    }
}
