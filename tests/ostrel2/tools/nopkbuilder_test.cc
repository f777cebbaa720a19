/*
 * Checks nOpkBuilder byte for byte: the expected archive is spelled out with little-endian helpers
 * and compared with the written file. Each test gets a fresh kernel and an empty temporary root.
 * Pack builds one folder under that root into an archive path. As the helpers lay it out, an
 * archive is a header, a table of tagged records with their lengths, and a DATA block holding the
 * file contents in walk order. The tests cover a depth-first layout, an empty folder, names that
 * collide in lower case, refused inputs, and a write failure under a file size limit run in a
 * forked child.
 */
#include "tools/nopkbuilder.h"

#include "file/nfileserver2.h"
#include "kernel/nkernelserver.h"
#include "support/forkchild.h"
#include "support/testenv.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace
{
// Low byte first: U32(0x01020304) gives the bytes 04 03 02 01.
std::string U32(uint32_t v)
{
    return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)};
}

// Only the low two bytes are kept, low byte first; higher bits are dropped.
std::string U16(uint32_t v)
{
    return std::string{char(v), char(v >> 8)};
}

/// a four-character code as stored: its characters in reverse order
std::string Tag(const char* code)
{
    return std::string{code[3], code[2], code[1], code[0]};
}

std::string Dir(const std::string& name)
{
    // The length counts what follows the length field: two bytes of name length plus the name, so
    // "pack" gives 6.
    return Tag("DIR_") + U32(uint32_t(name.size()) + 2) + U16(uint32_t(name.size())) + name;
}

std::string File(const std::string& name, uint32_t offset, uint32_t length)
{
    // 10 is the offset (4), the length (4) and the name length (2). The offset counts into the
    // DATA block, so File("b", 3, 5) starts right after "aaa".
    return Tag("FILE") + U32(uint32_t(name.size()) + 10) + U32(offset) + U32(length) + U16(uint32_t(name.size())) +
           name;
}

std::string End()
{
    // Closes one folder, with an empty record.
    return Tag("DEND") + U32(0);
}

std::string Archive(const std::string& toc, const std::string& data)
{
    // The third field is the 12 header bytes plus the table, which is where the DATA tag starts.
    return Tag("OPK0") + U32(4) + U32(uint32_t(12 + toc.size())) + toc + Tag("DATA") + U32(uint32_t(data.size())) +
           data;
}

/// a fresh kernel with its plain file server and an empty folder
class OpkBuilderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ks = new nKernelServer;
        root = testenv::MakeTempDir("opkbuild");
    }
    void TearDown() override { delete ks; }

    std::string At(const std::string& rel) const { return root + "/" + rel; }

    // noTopLevelName puts "<noname>" in place of the top folder's name, as the first test shows.
    bool Pack(const char* dirName, const std::string& opk, bool noTopLevelName)
    {
        nOpkBuilder builder;
        return builder.Pack(root.c_str(), dirName, opk.c_str(), noTopLevelName);
    }

    nKernelServer* ks = nullptr;
    std::string root;
};
}

TEST_F(OpkBuilderTest, LayoutFollowsADepthFirstWalk)
{
    ASSERT_TRUE(testenv::WriteFile(At("Pack/a"), "aaa"));
    ASSERT_TRUE(testenv::WriteFile(At("Pack/b"), "bbbbb"));
    ASSERT_TRUE(testenv::WriteFile(At("Pack/c/d"), "dd"));
    ASSERT_TRUE(Pack("Pack", At("out.opk"), false));
    // Depth-first: "c" is entered where it lists, and each folder ends with End(), so one End
    // closes c and one closes pack. Offsets add up: a 0..3, b 3..8, d 8..10. "Pack" is stored as
    // "pack".
    const std::string toc =
        Dir("pack") + File("a", 0, 3) + File("b", 3, 5) + Dir("c") + File("d", 8, 2) + End() + End();
    EXPECT_EQ(Archive(toc, "aaabbbbbdd"), testenv::ReadFile(At("out.opk")));
    // the magic's bytes come in reverse order
    EXPECT_EQ("0KPO", testenv::ReadFile(At("out.opk")).substr(0, 4));

    ASSERT_TRUE(Pack("Pack", At("noname.opk"), true));
    const std::string nonameToc =
        Dir("<noname>") + File("a", 0, 3) + File("b", 3, 5) + Dir("c") + File("d", 8, 2) + End() + End();
    EXPECT_EQ(Archive(nonameToc, "aaabbbbbdd"), testenv::ReadFile(At("noname.opk")));
}

TEST_F(OpkBuilderTest, EmptyFolderGivesOneFolderAndNoData)
{
    ASSERT_TRUE(testenv::WriteFile(At("e/x"), ""));
    // Writing e/x and then removing it leaves e as an empty folder.
    ASSERT_EQ(0, remove(At("e/x").c_str()));
    ASSERT_TRUE(Pack("e", At("e.opk"), false));
    EXPECT_EQ(Archive(Dir("e") + End(), ""), testenv::ReadFile(At("e.opk")));
}

TEST_F(OpkBuilderTest, MixedCaseNamesAreStoredLowerAndReadUnderTheirOwnNames)
{
    ASSERT_TRUE(testenv::WriteFile(At("Src/Read.ME"), "12"));
    ASSERT_TRUE(testenv::WriteFile(At("Src/SUB/X.Txt"), "345"));
    ASSERT_TRUE(testenv::WriteFile(At("Src/read.me"), "6"));
    testing::internal::CaptureStdout();
    // The archive is written inside the folder being packed, and the expected table below has no
    // entry for it.
    ASSERT_TRUE(Pack("Src", At("Src/self.opk"), false));
    const std::string out = testing::internal::GetCapturedStdout();
    // "Read.ME" lists before "read.me": the later twin is left out, and so
    // is the archive being written inside the folder
    EXPECT_EQ("nOpkBuilder: left out '" + At("Src/read.me") +
                  "': its lower-case name can't be looked up in the archive\n",
              out);
    // Both mixed-case names are stored in lower case. Their data sits at 0..2 and 2..5.
    const std::string toc = Dir("src") + File("read.me", 0, 2) + Dir("sub") + File("x.txt", 2, 3) + End() + End();
    EXPECT_EQ(Archive(toc, "12345"), testenv::ReadFile(At("Src/self.opk")));
}

TEST_F(OpkBuilderTest, RefusesWhatCannotBeArchived)
{
    // a folder that does not exist creates nothing
    EXPECT_FALSE(Pack("missing", At("m.opk"), false));
    EXPECT_FALSE(nFileServer2::Instance()->FileExists(At("m.opk").c_str()));

    // an archive that can't be written
    ASSERT_TRUE(testenv::WriteFile(At("ok/a"), "a"));
    EXPECT_FALSE(Pack("ok", At("no/such/folder/x.opk"), false));

    // deeper than an archive's folder stack
    std::string deep = "deep";
    // "deep" plus 16 "d" folders makes 17 levels, one more than the message allows.
    for (int i = 0; i < 16; i++)
    {
        deep += "/d";
    }
    ASSERT_TRUE(testenv::WriteFile(At(deep + "/f"), "f"));
    testing::internal::CaptureStdout();
    EXPECT_FALSE(Pack("deep", At("deep.opk"), false));
    EXPECT_EQ("nOpkBuilder: folders nested deeper than 16 levels can't be archived\n",
              testing::internal::GetCapturedStdout());
}

TEST_F(OpkBuilderTest, AFullDiskKeepsTheOldArchive)
{
    ASSERT_TRUE(testenv::WriteFile(At("Pack/a"), "aaa"));
    ASSERT_TRUE(Pack("Pack", At("out.opk"), false));
    const std::string before = testenv::ReadFile(At("out.opk"));
    ASSERT_TRUE(testenv::WriteFile(At("Pack/big"), std::string(20000, 'b')));

    // writes past 1000 bytes fail; the build reports it and the old archive stays
    const forkchild::Outcome full = forkchild::Run([&] {
        // The first archive fits under 1000 bytes; the rebuild, now with the 20000-byte file,
        // can't.
        forkchild::LimitFileSize(1000);
        testing::internal::CaptureStdout();
        const bool packed = Pack("Pack", At("out.opk"), false);
        const std::string out = testing::internal::GetCapturedStdout();
        return std::string(packed ? "packed|" : "failed|") + out;
    });
    EXPECT_TRUE(full.exited);
    EXPECT_EQ("failed|nOpkBuilder: could not write '" + At("out.opk") + "' (write: File too large), the old archive "
              "stays\n",
              full.report);
    EXPECT_EQ(before, testenv::ReadFile(At("out.opk")));
    // The failed build must leave the archive as the only file in root.
    const nArray<nString> files = nFileServer2::Instance()->ListFiles(root.c_str());
    ASSERT_EQ(1, files.Size()) << "no temporary file is left";
    EXPECT_EQ(At("out.opk"), files[0].Get());
}
