/*
 * Tests the archive table-of-contents parser on byte strings built with the shared helpers Dir,
 * File, End, Tag, U32, U16 and Archive. One hand-made archive checks stored offsets and name
 * folding. A long list of malformed archives must each be refused with a specific reason, while
 * the largest accepted limits still mount. A sweep of truncated and altered tables runs straight
 * through nOpkToc::Read to show that no input reads out of bounds.
 */
#include "opktest.h"

#include "file/nopktoc.h"
#include "file/nopktocentry.h"

#include <vector>

using namespace opktest;

namespace
{
// Nests depth folders d0, d1, ... around a one-byte file f and closes each with its own End block;
// for example, Nested(2) is Dir d0, Dir d1, File f, End, End.
std::string Nested(int depth)
{
    std::string toc;
    for (int i = 0; i < depth; i++)
    {
        toc += Dir("d" + std::to_string(i));
    }
    toc += File("f", 0, 1);
    for (int i = 0; i < depth; i++)
    {
        toc += End();
    }
    return toc;
}

/// mounts home/data.opk holding bytes; the printed text in out
bool Mount(nOpkFileServer* fs, const std::string& path, const std::string& bytes, std::string& out)
{
    // Writes the bytes to path, mounts them and returns what the server printed in out.
    EXPECT_TRUE(testenv::WriteFile(path, bytes));
    testing::internal::CaptureStdout();
    // The mount root is everything before the last '/', so At("pak.opk") mounts under home.
    const bool ok = fs->MountOpkFile(path.substr(0, path.rfind('/')).c_str(), path.c_str());
    out = testing::internal::GetCapturedStdout();
    return ok;
}
}

TEST_F(OpkTest, HandMadeArchiveFollowsTheFormat)
{
    // offsets are relative to the first content byte; names fold to lower case
    const std::string toc = Dir("<noname>") + File("a", 0, 3) + Dir("Sub") + File("B", 3, 2) + End() + End();
    std::string out;
    // The data block holds the 5 content bytes "xyzuv": a takes 0..2 and b takes 3..4.
    ASSERT_TRUE(Mount(fs, At("pak.opk"), Archive(toc, "xyzuv"), out)) << out;
    // A successful mount prints nothing.
    EXPECT_EQ("", out);
    EXPECT_EQ("xyz", Read("home:pak/a"));
    EXPECT_EQ("uv", Read("home:pak/sub/b"));
    nOpkTocEntry* b = fs->FindTocEntry(At("pak/sub/b").c_str());
    ASSERT_NE(nullptr, b);
    // The absolute offset is 12 header bytes (tag, a 4 and the data start, 4 bytes each), then the
    // table, then the 8 bytes of the DATA tag and length, then b's relative offset 3.
    EXPECT_EQ(uint(12 + toc.size() + 8 + 3), b->GetFileOffset());
    EXPECT_EQ(2u, b->GetFileLength());
    EXPECT_STREQ("b", b->GetName());
    EXPECT_EQ(At("pak/sub/b"), b->GetFullName().Get());

    // a named root is the folder the contents appear under
    ASSERT_TRUE(Mount(fs, At("x.opk"), Archive(Dir("Stuff") + File("a", 0, 1) + End(), "q"), out)) << out;
    // The named root "Stuff" becomes the folder home/stuff, not a folder named after the archive
    // file.
    EXPECT_EQ("q", Read("home:stuff/a"));
    EXPECT_EQ("<none>", Read("home:x/a"));
}

TEST_F(OpkTest, BrokenArchivesAreRefusedWithTheirReason)
{
    const std::string good = Dir("<noname>") + File("a", 0, 3) + End();
    // Header start without the data-block offset; most cases below append their own offset after
    // it.
    const std::string hdr = Tag("OPK0") + U32(4);
    struct Case
    {
        const char* what;
        std::string bytes;
        const char* reason;
    };
    // Offsets are unsigned 32-bit values: -1 prints as 4294967295, and 0xfffffffe + 3 would wrap
    // to 1, yet it is still refused. Names of 512 bytes are refused while 511 is accepted below.
    const std::vector<Case> cases = {
        {"empty file", "", "Error reading header in opk file"},
        {"short header", Tag("OPK0") + U32(4), "Error reading header in opk file"},
        {"bad magic", Tag("OPK1") + Archive(good, "abc").substr(4), "Error reading header in opk file"},
        {"magic in reading order", "OPK0" + Archive(good, "abc").substr(4), "Error reading header in opk file"},
        {"data block start past the end", hdr + U32(1000) + good, "no data block at offset 1000"},
        {"data block start inside the header", hdr + U32(4) + good, "no data block at offset 4"},
        {"data block start at -1", hdr + U32(0xffffffffu) + good, "no data block at offset 4294967295"},
        {"no DATA tag", hdr + U32(uint32_t(12 + good.size())) + good + Tag("DATX") + U32(3) + "abc",
         "no data block"},
        {"data length past the end", hdr + U32(uint32_t(12 + good.size())) + good + Tag("DATA") + U32(4) + "abc",
         "reaches past the end of the file"},
        {"file past the data block", Archive(Dir("<noname>") + File("a", 1, 3) + End(), "abc"),
         "a file that reaches past the data block"},
        {"file offset wrapping around", Archive(Dir("<noname>") + File("a", 0xfffffffeu, 3) + End(), "abc"),
         "a file that reaches past the data block"},
        {"17 nested folders", Archive(Nested(17), "x"), "folders nested deeper than 16 levels"},
        {"end block without a folder", Archive(good + End(), "abc"), "an end block without a folder"},
        {"end block first", Archive(End() + good, "abc"), "an end block without a folder"},
        {"name of 512 bytes", Archive(Dir("<noname>") + File(std::string(512, 'n'), 0, 3) + End(), "abc"),
         "a file name that is no single path component"},
        {"empty name", Archive(Dir("<noname>") + File("", 0, 3) + End(), "abc"),
         "a file name that is no single path component"},
        {"name with a slash", Archive(Dir("<noname>") + File("a/b", 0, 3) + End(), "abc"),
         "a file name that is no single path component"},
        {"folder named ..", Archive(Dir("<noname>") + Dir("..") + End() + End(), ""),
         "a folder name that is no single path component"},
        {"zero byte in a name", Archive(Dir("<noname>") + File(std::string("a\0b", 3), 0, 3) + End(), "abc"),
         "a file name that is no single path component"},
        {"name longer than the table", Archive(Dir("<noname>") + Tag("FILE") + U32(0) + U32(0) + U32(1) + U16(60000),
                                               "abc"),
         "a file block cut off"},
        {"folder block cut off", Archive(Tag("DIR_") + U32(7) + U16(5) + "ab", ""), "a folder block cut off"},
        {"file outside any folder", Archive(File("a", 0, 3), "abc"), "a file outside any folder"},
        {"no root folder", Archive("", "abc"), "no root folder"},
        {"unclosed folder", Archive(Dir("<noname>") + File("a", 0, 3), "abc"), "a folder that is never closed"},
        {"second root", Archive(good + Dir("again") + End(), "abc"), "a second root folder"},
    };
    // Every case overwrites the same data.opk and must fail, print its reason and the general
    // parse error, and leave nothing mounted.
    for (const Case& c : cases)
    {
        std::string out;
        EXPECT_FALSE(Mount(fs, At("data.opk"), c.bytes, out)) << c.what;
        EXPECT_NE(std::string::npos, out.find(c.reason)) << c.what << ": " << out;
        EXPECT_NE(std::string::npos,
                  out.find("nOpkFileWrapper: could not parse table of contents in file '" + At("data.opk") + "'!\n"))
            << c.what << ": " << out;
        EXPECT_EQ(0, fs->GetNumOpkFiles()) << c.what;
        EXPECT_EQ("<none>", Read("home:data/a")) << c.what;
    }

    // the program goes on: the well-formed limits still mount
    std::string out;
    // After all the refusals the same server still mounts a good archive.
    ASSERT_TRUE(Mount(fs, At("data.opk"), Archive(good, "abc"), out)) << out;
    EXPECT_EQ("abc", Read("home:data/a"));
    // Sixteen nested folders is the deepest accepted; seventeen is refused above.
    ASSERT_TRUE(Mount(fs, At("deep.opk"), Archive(Nested(16), "x"), out)) << out;
    EXPECT_EQ("x", Read("home:d0/d1/d2/d3/d4/d5/d6/d7/d8/d9/d10/d11/d12/d13/d14/d15/f"));
    const std::string longName(511, 'n');
    ASSERT_TRUE(Mount(fs, At("long.opk"), Archive(Dir("<noname>") + File(longName, 0, 1) + End(), "z"), out)) << out;
    EXPECT_EQ("z", Read(("home:long/" + longName).c_str()));
}

TEST_F(OpkTest, MissingArchiveIsReported)
{
    testing::internal::CaptureStdout();
    // A missing archive fails to open in read-binary mode and is reported with its full path.
    EXPECT_FALSE(fs->MountOpkFile(home.c_str(), At("none.opk").c_str()));
    EXPECT_EQ("nOpkFileWrapper: could not open file '" + At("none.opk") + "' in read binary mode!\n",
              testing::internal::GetCapturedStdout());
}

TEST(OpkToc, ReadsAnyBytesWithoutReadingOutOfBounds)
{
    // every prefix of a valid table and every single-byte change of it reads
    // or is refused, never out of bounds (the ASAN build checks that)
    const std::string toc = Dir("<noname>") + File("a", 0, 3) + Dir("s") + File("b", 3, 2) + End() + End();
    const nString archive("/x/data.opk");
    testing::internal::CaptureStdout();
    int accepted = 0;
    // Every prefix from the empty one to the full table is parsed, each into a fresh nOpkToc.
    for (size_t len = 0; len <= toc.size(); len++)
    {
        std::vector<uchar> bytes(toc.begin(), toc.begin() + long(len));
        nOpkToc t;
        t.SetRootPath("/x");
        // The same trailing arguments are passed in every call, and a success adds 1 to accepted.
        accepted += t.Read(bytes.data(), int(bytes.size()), 20, 5, archive, nullptr) ? 1 : 0;
    }
    for (size_t i = 0; i < toc.size(); i++)
    {
        // Each byte position is set in turn to each of these five values.
        for (int v : {0x00, 0x01, 0x7f, 0x80, 0xff})
        {
            std::vector<uchar> bytes(toc.begin(), toc.end());
            bytes[i] = uchar(v);
            nOpkToc t;
            t.SetRootPath("/x");
            if (t.Read(bytes.data(), int(bytes.size()), 20, 5, archive, nullptr))
            {
                accepted++;
                // Any table the parser accepts must yield a root entry.
                EXPECT_NE(nullptr, t.GetRootEntry());
            }
        }
    }
    testing::internal::GetCapturedStdout();
    // The unchanged full table is one acceptance, so more than one shows that some altered tables
    // also parse.
    EXPECT_GT(accepted, 1);
}
