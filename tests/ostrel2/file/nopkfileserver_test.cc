/*
 * Tests the archive file server with one archive built from a small source folder. The fixture
 * writes loose files under home/src, packs them into home/data.opk and mounts it by scanning home
 * for ".opk" files, so each test starts with that archive's contents under home/data. The tests
 * read through path lookup, file objects, folder listings and the "parsedirectory" command. They
 * also check how loose files, a second archive, unmounting and concurrent readers interact with
 * the mount.
 */
#include "opktest.h"

#include "file/ndirectory.h"
#include "file/nopkfile.h"
#include "file/nopktocentry.h"
#include "kernel/ncmd.h"
#include "kernel/ncmdproto.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <thread>
#include <vector>

using namespace opktest;

namespace
{
/// the text of a file of n bytes: "0123456789" repeated
std::string Digits(int n)
{
    // Builds the text by repeating the digit cycle, so Digits(12) is "012345678901" and any
    // slice's content is known from its offsets.
    std::string s;
    for (int i = 0; i < n; i++)
    {
        s += char('0' + i % 10);
    }
    return s;
}
}

// Fixture whose SetUp leaves exactly one mounted archive, so every test body can read
// "home:data/..." at once.
class OpkMounted : public OpkTest
{
protected:
    /// packs home/src (a.txt, Sub/B.txt, sub2/c/d.bin, e.txt of 100 bytes)
    /// into home/data.opk as "<noname>" and mounts what is in home
    void SetUp() override
    {
        OpkTest::SetUp();
        ASSERT_TRUE(testenv::WriteFile(At("src/a.txt"), "alpha\nbeta\n"));
        ASSERT_TRUE(testenv::WriteFile(At("src/Sub/B.txt"), "bee"));
        ASSERT_TRUE(testenv::WriteFile(At("src/sub2/c/d.bin"), std::string("\0\1\2", 3)));
        ASSERT_TRUE(testenv::WriteFile(At("src/e.txt"), Digits(100)));
        // Writing and then removing .keep leaves src/empty as an empty folder, which the listing
        // test expects to see archived as a folder with no entries.
        ASSERT_TRUE(testenv::WriteFile(At("src/empty/.keep"), ""));
        ASSERT_EQ(0, remove(At("src/empty/.keep").c_str()));
        ASSERT_TRUE(fs->BuildOpkFile(home.c_str(), "src", "home:data.opk", true));
        // Stdout is captured so the one line printed while mounting can be compared exactly.
        testing::internal::CaptureStdout();
        // The return value counts the archives found and mounted; home holds data.opk and nothing
        // else with that extension, so it must be 1.
        const int num = fs->ParseDirectory("home:", "opk");
        const std::string out = testing::internal::GetCapturedStdout();
        ASSERT_EQ(1, num) << out;
        EXPECT_EQ("*** Reading opk file '" + At("data.opk") + "'\n", out);
    }
};

TEST_F(OpkMounted, ArchivedFilesReadLikeLooseFiles)
{
    EXPECT_EQ("alpha\nbeta\n", Read("home:data/a.txt"));
    EXPECT_EQ("alpha\nbeta\n", Read("home:data/a.txt", "r"));
    EXPECT_EQ("bee", Read("home:data/sub/b.txt"));
    EXPECT_EQ(std::string("\0\1\2", 3), Read("home:data/sub2/c/d.bin"));
    EXPECT_EQ(Digits(100), Read("home:data/e.txt"));
    // The "." and ".." segments are resolved before the lookup, so "./sub2/../sub" reduces to
    // "sub".
    EXPECT_EQ("bee", Read("home:data/./sub2/../sub/b.txt"));

    // only the part inside the archive ignores case
    EXPECT_EQ("bee", Read("home:data/SUB/B.TXT"));
    // Case is folded from the archive's own folder name onward, so "DATA" and "Sub" still match.
    EXPECT_EQ("bee", Read("home:DATA/Sub/b.txt"));
    std::string upperHome = home;
    std::transform(upperHome.begin(), upperHome.end(), upperHome.begin(), ::toupper);
    // FindTocEntry takes absolute paths; upper-casing the home part makes the lookup fail, which
    // shows that case folding does not reach above the archive's folder.
    EXPECT_EQ(nullptr, fs->FindTocEntry((upperHome + "/data/a.txt").c_str()));
    EXPECT_NE(nullptr, fs->FindTocEntry((home + "/data/a.txt").c_str()));

    struct Lookup
    {
        const char* path;
        bool found;
    };
    // Each path goes through ManglePath first, so "home:" becomes an absolute path; folders are
    // entries too, which is why "home:data" and "home:data/sub" are found.
    const Lookup lookups[] = {
        {"home:data/missing.txt", false},
        {"home:data/a.txt/x", false},          // nothing below a file
        {"home:data/../data/a.txt", false},    // above the archive's root
        {"home:dat/a.txt", false},
        {"home:other/a.txt", false},
        {"home:data", true},
        {"home:data/sub", true},
    };
    for (const Lookup& l : lookups)
    {
        EXPECT_EQ(l.found, nullptr != fs->FindTocEntry(fs->ManglePath(l.path))) << l.path;
    }
    // a folder next to the archive's folder whose name starts the same
    EXPECT_EQ(nullptr, fs->FindTocEntry((home + "x/data/a.txt").c_str()));

    // the file server's own services go through the archive's file objects
    EXPECT_TRUE(fs->FileExists("home:data/a.txt"));
    // The folder entry exists in the table, but FileExists answers only for file entries.
    EXPECT_FALSE(fs->FileExists("home:data/sub"));
    EXPECT_TRUE(fs->DirectoryExists("home:data/sub2/c"));
    EXPECT_EQ(100, fs->GetFileSize("home:data/e.txt"));
    // Archived files carry no write time, so 0 comes back.
    EXPECT_EQ(0u, fs->GetFileWriteTime("home:data/e.txt"));
    uint archived = 0;
    uint loose = 0;
    // The archived copy holds the same bytes as the loose source, so both checksums must agree.
    ASSERT_TRUE(fs->Checksum("home:data/e.txt", archived));
    ASSERT_TRUE(fs->Checksum("home:src/e.txt", loose));
    EXPECT_EQ(loose, archived);
    // The copy reads from the archive and writes a loose file on disk.
    ASSERT_TRUE(fs->CopyFile("home:data/sub/b.txt", "home:copy.txt"));
    EXPECT_EQ("bee", testenv::ReadFile(At("copy.txt")));

    // The server hands out archive-aware file objects; the cast is needed to ask IsOpkFile.
    nFile* file = fs->NewFileObject();
    ASSERT_TRUE(file->Open("home:data/a.txt", "r"));
    EXPECT_TRUE(static_cast<nOpkFile*>(file)->IsOpkFile());
    char line[16];
    // GetS returns a line without its newline, as the "alpha" comparison shows.
    ASSERT_TRUE(file->GetS(line, sizeof(line)));
    EXPECT_STREQ("alpha", line);
    ASSERT_TRUE(file->GetS(line, sizeof(line)));
    EXPECT_STREQ("beta", line);
    // After both lines the third GetS reports the end with false.
    EXPECT_FALSE(file->GetS(line, sizeof(line)));
    file->Close();
    file->Release();
}

TEST_F(OpkMounted, ArchivedFilesAppendToALooseFile)
{
    nFile* out = fs->NewFileObject();
    nFile* a = fs->NewFileObject();
    nFile* e = fs->NewFileObject();
    ASSERT_TRUE(out->Open("home:joined.txt", "wb"));
    ASSERT_TRUE(a->Open("home:data/a.txt", "rb"));
    ASSERT_TRUE(e->Open("home:data/e.txt", "rb"));
    ASSERT_TRUE(static_cast<nOpkFile*>(e)->IsOpkFile());
    // Seeking to 90 leaves 10 of the 100 bytes for the append below.
    EXPECT_TRUE(e->Seek(90, nFile::START));
    // a.txt holds "alpha\nbeta\n", 11 bytes, appended from its start.
    EXPECT_EQ(11, out->AppendFile(a));
    // from where the archived file stands, to its end
    EXPECT_EQ(10, out->AppendFile(e));
    for (nFile* f : {out, a, e})
    {
        f->Close();
        f->Release();
    }
    // The joined file is the 11 bytes of a.txt followed by the last 10 digits, "0123456789".
    EXPECT_EQ("alpha\nbeta\n" + Digits(100).substr(90), testenv::ReadFile(At("joined.txt")));
}

TEST_F(OpkMounted, LooseFileWinsOverTheArchive)
{
    // Writing home/data/a.txt creates a real folder home/data next to the archive's mount point.
    ASSERT_TRUE(testenv::WriteFile(At("data/a.txt"), "loose"));
    EXPECT_EQ("loose", Read("home:data/a.txt"));
    // the rest of the archive still answers where nothing lies on disk
    EXPECT_EQ("bee", Read("home:data/sub/b.txt"));
    nFile* file = fs->NewFileObject();
    ASSERT_TRUE(file->Open("home:data/a.txt", "rb"));
    // The opened object reads the loose file, so it is not backed by the archive.
    EXPECT_FALSE(static_cast<nOpkFile*>(file)->IsOpkFile());
    // Unlike an archived file, which reports 0, the loose file has a real write time.
    EXPECT_NE(0u, file->GetLastWriteTime());
    file->Close();
    file->Release();
}

TEST_F(OpkMounted, SeeksClampAndReadsStopAtTheEnd)
{
    nFile* file = fs->NewFileObject();
    ASSERT_TRUE(file->Open("home:data/e.txt", "rb"));
    EXPECT_EQ(100, file->GetSize());
    EXPECT_EQ(0, file->Tell());
    EXPECT_FALSE(file->Eof());

    // For archived files an END offset is added to the size and then clamped: 100 + 10 = 110
    // becomes 100.
    EXPECT_TRUE(file->Seek(10, nFile::END));
    EXPECT_EQ(100, file->Tell());
    EXPECT_TRUE(file->Eof());

    char buf[64];
    EXPECT_TRUE(file->Seek(80, nFile::START));
    // Reading 50 bytes from position 80 of a 100-byte file yields only the last 20.
    EXPECT_EQ(20, file->Read(buf, 50));
    EXPECT_EQ(Digits(100).substr(80), std::string(buf, 20));
    EXPECT_TRUE(file->Eof());
    EXPECT_EQ(0, file->Read(buf, 50));

    EXPECT_TRUE(file->Seek(-30, nFile::CURRENT));
    EXPECT_EQ(70, file->Tell());
    // 70 - 500 would be negative, so the position clamps to 0.
    EXPECT_TRUE(file->Seek(-500, nFile::CURRENT));
    EXPECT_EQ(0, file->Tell());
    // 100 + (-5) gives 95.
    EXPECT_TRUE(file->Seek(-5, nFile::END));
    EXPECT_EQ(95, file->Tell());
    // An unknown origin still returns true and puts the position at 0, whatever the offset.
    EXPECT_TRUE(file->Seek(42, nFile::nSeekType(7)));
    EXPECT_EQ(0, file->Tell());
    EXPECT_EQ(10, file->Read(buf, 10));
    EXPECT_EQ("0123456789", std::string(buf, 10));
    file->Close();
    file->Release();
}

TEST_F(OpkMounted, ArchivedFoldersListInTableOrder)
{
    // ListFiles returns only file entries, as full paths, in the order the table holds them.
    const nArray<nString> files = fs->ListFiles("home:data");
    ASSERT_EQ(2, files.Size());
    EXPECT_EQ(At("data/a.txt"), files[0].Get());
    EXPECT_EQ(At("data/e.txt"), files[1].Get());
    const nArray<nString> dirs = fs->ListDirectories("home:data");
    // sub, empty and sub2 are the three folders directly under the archive's root.
    ASSERT_EQ(3, dirs.Size());
    // the source listing's order: "Sub" sorts before the lower-case names
    EXPECT_EQ(At("data/sub"), dirs[0].Get());
    EXPECT_EQ(At("data/empty"), dirs[1].Get());
    EXPECT_EQ(At("data/sub2"), dirs[2].Get());

    nDirectory* dir = fs->NewDirectoryObject();
    ASSERT_TRUE(dir->Open("home:data/sub2"));
    EXPECT_TRUE(dir->IsOpen());
    EXPECT_FALSE(dir->IsEmpty());
    // Entry names are full paths; sub2 holds the single folder c.
    EXPECT_STREQ(At("data/sub2/c").c_str(), dir->GetEntryName().Get());
    EXPECT_EQ(nDirectory::DIRECTORY, dir->GetEntryType());
    EXPECT_FALSE(dir->SetToNextEntry());
    // Rewinding succeeds on a folder with entries and fails on an empty one, as the check below
    // shows.
    EXPECT_TRUE(dir->SetToFirstEntry());
    dir->Close();
    EXPECT_FALSE(dir->IsOpen());
    ASSERT_TRUE(dir->Open("home:data/empty"));
    EXPECT_TRUE(dir->IsEmpty());
    EXPECT_FALSE(dir->SetToFirstEntry());
    dir->Close();
    // A file entry cannot be opened as a folder.
    EXPECT_FALSE(dir->Open("home:data/a.txt"));
    // Folder objects are deleted, while file objects are released.
    delete dir;
}

TEST_F(OpkMounted, WritingToAnArchivedFileIsFatal)
{
    // no folder "data" on disk: the plain open for writing fails, the
    // archived file opens
    EXPECT_OSTREL_FATAL(
        {
            nFile* file = fs->NewFileObject();
            file->Open("home:data/a.txt", "w");
            file->Write("x", 1);
        },
        "nOpkFile: Writing to opk files not supported!");
}

TEST_F(OpkMounted, MountOrderUnmountAndRemount)
{
    // a second archive for the same folder: the first mounted answers
    ASSERT_TRUE(testenv::WriteFile(At("two/a.txt"), "second"));
    ASSERT_TRUE(testenv::WriteFile(At("two/only.txt"), "only"));
    ASSERT_TRUE(fs->MakePath("home:more"));
    // The second archive is built from home/two and written under home/more.
    ASSERT_TRUE(fs->BuildOpkFile(home.c_str(), "two", "home:more/data.opk", true));
    // Mounting with home as root makes the second archive's nameless root also appear as
    // home/data.
    ASSERT_TRUE(fs->MountOpkFile(home.c_str(), At("more/data.opk").c_str()));
    EXPECT_EQ(2, fs->GetNumOpkFiles());
    EXPECT_EQ("alpha\nbeta\n", Read("home:data/a.txt"));
    // only.txt exists only in the second archive, so the lookup falls through to it.
    EXPECT_EQ("only", Read("home:data/only.txt"));

    // mounting the same file again replaces the earlier mount, which moves
    // it behind the other
    ASSERT_TRUE(fs->AddOpkFile("home:data.opk"));
    EXPECT_EQ(2, fs->GetNumOpkFiles());
    EXPECT_EQ("second", Read("home:data/a.txt"));

    // an archive stays readable through a file opened before its unmount
    nFile* file = fs->NewFileObject();
    // This file is opened while the second archive answers, so it reads "second".
    ASSERT_TRUE(file->Open("home:data/a.txt", "rb"));
    // The wildcard pattern matches only the archive under home/more.
    fs->RemoveOpkFile("*/more/*.opk");
    EXPECT_EQ(1, fs->GetNumOpkFiles());
    EXPECT_EQ("alpha\nbeta\n", Read("home:data/a.txt"));
    EXPECT_EQ("<none>", Read("home:data/only.txt"));
    char buf[8];
    // The file opened before the unmount still reads its 6 bytes from the removed archive.
    EXPECT_EQ(6, file->Read(buf, 8));
    EXPECT_EQ("second", std::string(buf, 6));
    file->Close();
    file->Release();

    fs->RemoveOpkFile("*");
    EXPECT_EQ(0, fs->GetNumOpkFiles());
    EXPECT_EQ("<none>", Read("home:data/a.txt"));
    EXPECT_FALSE(fs->AddOpkFile("home:missing.opk"));
}

TEST_F(OpkMounted, ThreadsShareTheArchive)
{
    // every file object has its own position; the archive has none
    std::atomic<int> bad(0);
    // Each call opens, reads and closes one file 200 times and counts every failed open or wrong
    // content in bad.
    auto reader = [this, &bad](const char* path, const std::string& expected) {
        for (int i = 0; i < 200; i++)
        {
            nFile* file = fs->NewFileObject();
            if (!file->Open(path, "rb"))
            {
                // The open failed, so the object is released without Close.
                bad++;
                file->Release();
                continue;
            }
            std::string text(size_t(file->GetSize()), '\0');
            // The buffer is sized from GetSize and then cut to the byte count Read actually
            // returns.
            text.resize(size_t(file->Read(&text[0], int(text.size()))));
            if (text != expected)
            {
                bad++;
            }
            file->Close();
            file->Release();
        }
    };
    // Two threads read different files of the same archive at once.
    std::thread t1(reader, "home:data/e.txt", Digits(100));
    std::thread t2(reader, "home:data/a.txt", std::string("alpha\nbeta\n"));
    t1.join();
    t2.join();
    EXPECT_EQ(0, bad.load());
}

TEST_F(OpkMounted, ParseDirectoryCommand)
{
    // The command is looked up by its script name, and its id must be the four-character code
    // shown.
    nCmdProto* proto = fs->GetClass()->FindCmdByName("parsedirectory");
    ASSERT_NE(nullptr, proto);
    EXPECT_EQ(N_FOURCC('P', 'R', 'S', 'D'), proto->GetId());
    nCmd* cmd = proto->NewCmd();
    // The two input strings are the folder and the extension, the same arguments ParseDirectory
    // takes.
    cmd->In()->SetS("home:");
    cmd->In()->SetS("opk");
    testing::internal::CaptureStdout();
    fs->Dispatch(cmd);
    testing::internal::GetCapturedStdout();
    // The command's output is the number of archives mounted.
    EXPECT_EQ(1, cmd->Out()->GetI());
    proto->RelCmd(cmd);

    testing::internal::CaptureStdout();
    // A folder that cannot be opened mounts nothing and prints the failure with the full path.
    EXPECT_EQ(0, fs->ParseDirectory("home:nowhere", "opk"));
    EXPECT_EQ("nOpkFileServer::ParseDirectory(): could not open dir '" + At("nowhere") + "'\n",
              testing::internal::GetCapturedStdout());
}
