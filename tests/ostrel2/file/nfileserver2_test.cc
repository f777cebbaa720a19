/*
 * Tests the file server's path assigns and whole-file services. The assign tests cover the default
 * set and how home is derived from the executable path, expansion of prefixes in ManglePath(), the
 * rules for assign names, use from two threads, and the script commands with their file nodes. The
 * whole-file tests cover folder creation, copying (including failure and crash cases), checksums,
 * sorted listings, existence, size and time queries, and deletion. Tests that need different
 * environment variables at start-up delete and rebuild the kernel. Fatal errors are checked with
 * EXPECT_OSTREL_FATAL, while size limits and kills run inside forkchild::Run so the parent can
 * inspect the folder afterwards.
 */
#include "filetest.h"

#include "file/ncrc.h"
#include "file/nfile.h"
#include "file/nfilenode.h"
#include "kernel/nenv.h"
#include "platform/system/folders.h"
#include "support/cmdcall.h"
#include "support/forkchild.h"

#include <algorithm>
#include <atomic>
#include <dirent.h>
#include <cstdlib>
#include <ctime>
#include <sys/stat.h>
#include <thread>
#include <vector>

using cmdcall::Call;

namespace
{
std::string Mangle(nFileServer2* fs, const char* path)
{
    return fs->ManglePath(path).Get();
}

// Joins paths with single spaces and strips the prefix. A path that lacks the prefix is kept whole
// and marked with '!', so an entry outside the folder fails visibly.
std::string Names(const nArray<nString>& paths, const std::string& prefix)
{
    std::string s;
    for (int i = 0; i < paths.Size(); i++)
    {
        std::string p = paths[i].Get();
        s += (i ? " " : "") + (p.compare(0, prefix.size(), prefix) == 0 ? p.substr(prefix.size()) : "!" + p);
    }
    return s;
}

/// the folder's entries, sorted, without "." and ".."
std::vector<std::string> Entries(const std::string& folder)
{
    std::vector<std::string> names;
    DIR* d = opendir(folder.c_str());
    // The loop condition checks d before calling readdir, so a folder that cannot be opened gives
    // an empty list.
    while (dirent* e = d ? readdir(d) : nullptr)
    {
        const std::string name = e->d_name;
        if (name != "." && name != "..")
        {
            names.push_back(name);
        }
    }
    if (d)
    {
        closedir(d);
    }
    // Sorted so that comparisons do not depend on the order readdir returns entries in.
    std::sort(names.begin(), names.end());
    return names;
}

bool IsFolder(const std::string& path)
{
    struct stat st;
    // True only for an existing folder; a missing path or a plain file gives false.
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}
}

//------------------------------------------------------------------------------
//  Assigns
//------------------------------------------------------------------------------
TEST_F(FileTest, DefaultAssignsEndWithOneSlash)
{
    char exe[platform::FOLDER_PATH_SIZE];
    ASSERT_TRUE(platform::GetExecutablePath(exe, sizeof(exe)));
    // Keeps everything up to and including the last '/', so "/a/b/app" gives "/a/b/" with the
    // trailing slash that the bin assign carries.
    const std::string exeFolder = std::string(exe).substr(0, std::string(exe).rfind('/') + 1);

    EXPECT_EQ(nFileServer2::HomeFromExecutable(exe), fs->GetAssign("home"));
    EXPECT_EQ(exeFolder, fs->GetAssign("bin").Get());
    // the documents folder, not the working folder
    EXPECT_EQ(std::string(getenv("XDG_DOCUMENTS_DIR")) + "/", fs->GetAssign("user").Get());
    EXPECT_EQ(std::string(getenv("TMPDIR")) + "/", fs->GetAssign("temp").Get());

    nRoot* assigns = ks->Lookup("/sys/share/assigns");
    ASSERT_NE(nullptr, assigns);
    std::string names;
    // Walks the assign nodes in list order. Each must be an nenv holding a string, and the
    // expected text fixes both the set of four and their order.
    for (nRoot* a = assigns->GetHead(); a; a = a->GetSucc())
    {
        names += std::string(a->GetName()) + " ";
        ASSERT_TRUE(a->IsA("nenv"));
        EXPECT_EQ(nArg::String, static_cast<nEnv*>(a)->GetType());
    }
    EXPECT_EQ("home bin user temp ", names);
}

TEST_F(FileTest, UserAssignCreatesTheDocumentsFolder)
{
    // The kernel is rebuilt so that the new file server reads the changed XDG_DOCUMENTS_DIR at
    // start-up. The variable is restored right after construction, so only start-up sees it.
    delete ks;
    ks = nullptr;
    const std::string saved = getenv("XDG_DOCUMENTS_DIR");
    const std::string docs = dir + "/My Documents";
    setenv("XDG_DOCUMENTS_DIR", docs.c_str(), 1);
    ks = new nKernelServer;
    setenv("XDG_DOCUMENTS_DIR", saved.c_str(), 1);
    EXPECT_EQ(docs + "/", nFileServer2::Instance()->GetAssign("user").Get());
    // The folder did not exist beforehand; setting up the user assign created it.
    EXPECT_TRUE(IsFolder(docs));
}

TEST_F(FileTest, ADocumentsFolderThatCannotBeMadeNeverMakesUserTheWorkingFolder)
{
    // a read-only home: the documents folder cannot be made (a file in its
    // path, which stops root as well)
    ASSERT_TRUE(testenv::WriteFile(dir + "/file", "x"));
    const std::string docs = dir + "/file/Documents";
    delete ks;
    ks = nullptr;
    const std::string saved = getenv("XDG_DOCUMENTS_DIR");
    setenv("XDG_DOCUMENTS_DIR", docs.c_str(), 1);
    // Captured so the warning about the folder can be checked below.
    testing::internal::CaptureStdout();
    ks = new nKernelServer;
    const std::string told = testing::internal::GetCapturedStdout();
    setenv("XDG_DOCUMENTS_DIR", saved.c_str(), 1);
    nFileServer2* server = nFileServer2::Instance();
    EXPECT_EQ(docs + "/", server->GetAssign("user").Get()) << "the folder it would be";
    EXPECT_EQ(docs + "/profile/world.db3", Mangle(server, "user:profile/world.db3")) << "never relative";
    EXPECT_NE(std::string::npos, told.find("nFileServer2: the documents folder '" + docs + "' cannot be made"))
        << told;
    // With a file standing in the path, making a folder under user: fails.
    EXPECT_FALSE(server->MakePath("user:profile"));
}

TEST(FileServerHome, PlatformFoldersLeadTwoLevelsUp)
{
    // Home is two levels above the executable only when the executable sits in a platform folder
    // under bin (win32, win32d, linux, linuxd, matched regardless of case). Otherwise home is the
    // executable's own folder, as "/x/release/a" and "linuxish" show. Backslashes come back as
    // '/'.
    const struct
    {
        const char* exe;
        const char* home;
    } cases[] = {
        {"/games/app/bin/win32/app.exe", "/games/app/"},
        {"C:\\Games\\App\\bin\\win32d\\app.exe", "C:/Games/App/"},
        {"/x/Bin/WIN32/a", "/x/"},
        {"/src/proj/bin/linux/kryvane", "/src/proj/"},
        {"/src/proj/bin/linuxd/kryvane", "/src/proj/"},
        {"/x/release/a", "/x/release/"},
        {"/src/proj/linuxish/a", "/src/proj/linuxish/"},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(c.home, nFileServer2::HomeFromExecutable(c.exe)) << c.exe;
    }
}

TEST_F(FileTest, ManglePathExpandsAssignsFromTheFront)
{
    fs->SetAssign("home", "D:/Games/App");
    fs->SetAssign("proj", fs->GetAssign("home"));
    fs->SetAssign("audio", "proj:export/audio");
    fs->SetAssign("data", "D:\\Data\\");
    fs->SetAssign("ab", "/ab/");
    // SetAssign() adds a missing trailing '/' but keeps backslashes inside the stored value. They
    // only turn into '/' when a path is mangled, as data:f shows below.
    EXPECT_EQ("D:\\Data/", fs->GetAssign("data"));
    EXPECT_EQ("D:/Games/App/", fs->GetAssign("home"));

    // Expansion repeats from the front: audio: becomes proj:export/audio/, which becomes
    // D:/Games/App/export/audio/. One-letter prefixes such as "D:" and "d:" are drive letters, and
    // a colon after a '/' is no prefix. "home:" and "a\" lose their single trailing separator,
    // while "a//" keeps one.
    const struct
    {
        const char* in;
        const char* out;
    } cases[] = {
        {"home:data/scripts/startup.tcl", "D:/Games/App/data/scripts/startup.tcl"},
        {"home:", "D:/Games/App"},
        {"textures\\sky.dds", "textures/sky.dds"},
        {"D:/x", "D:/x"},
        {"d:x", "d:x"},
        {"ab:x", "/ab/x"},
        {"audio:music/a.ogg", "D:/Games/App/export/audio/music/a.ogg"},
        {"data:f", "D:/Data/f"},
        {"a//", "a/"},
        {"a\\", "a"},
        {"/var/lib/x:y/z", "/var/lib/x:y/z"},
        {"", ""},
    };
    testing::internal::CaptureStdout();
    for (const auto& c : cases)
    {
        EXPECT_EQ(c.out, Mangle(fs, c.in)) << c.in;
    }
    // None of the cases prints a warning, including the empty path and the colon inside a path.
    EXPECT_EQ("", testing::internal::GetCapturedStdout());

    // setting again replaces
    fs->SetAssign("ab", "/other");
    EXPECT_EQ("/other/x", Mangle(fs, "ab:x"));
}

TEST_F(FileTest, UndefinedAndCyclicAssignsGiveAnEmptyPath)
{
    testing::internal::CaptureStdout();
    EXPECT_EQ("", Mangle(fs, "nosuch:x"));
    EXPECT_EQ("", fs->GetAssign("nosuch"));
    // The mangle and the direct lookup both warn, so the message appears twice.
    EXPECT_EQ("Assign 'nosuch' not defined!\nAssign 'nosuch' not defined!\n", testing::internal::GetCapturedStdout());

    // one-letter prefixes are drive letters, so the cycles use longer names
    fs->SetAssign("aa", "bb:");
    fs->SetAssign("bb", "aa:x");
    fs->SetAssign("self", "self:");
    // Both cycles stop after 32 expansions with a warning that names the path, and they give an
    // empty path instead of looping.
    for (const char* path : {"aa:f", "self:f"})
    {
        testing::internal::CaptureStdout();
        EXPECT_EQ("", Mangle(fs, path));
        const std::string out = testing::internal::GetCapturedStdout();
        EXPECT_NE(std::string::npos, out.find("more than 32 assign expansions in '" + std::string(path) + "'")) << out;
    }

    // a file object on an undefined assign simply fails to open
    testing::internal::CaptureStdout();
    nFile* file = fs->NewFileObject();
    EXPECT_FALSE(file->Open("nosuch:f", "w"));
    file->Release();
    // The captured warning is discarded; only the failed open matters here.
    testing::internal::GetCapturedStdout();
}

TEST_F(FileTest, NamesNoPathCanUseAreNoAssigns)
{
    nRoot* assigns = ks->Lookup("/sys/share/assigns");
    ASSERT_NE(nullptr, assigns);
    // Names that are empty, contain '/', '\' or ':', or are "." or "..", are refused. So no assign
    // name can reach outside /sys/share/assigns, as "../../servers/file2" would, and the file
    // server node stays in place.
    for (const char* name : {"", "../../servers/file2", "a/b", "a\\b", "home:", ".", ".."})
    {
        testing::internal::CaptureStdout();
        EXPECT_FALSE(fs->SetAssign(name, "/x")) << name;
        EXPECT_EQ("nFileServer2::SetAssign(): '" + std::string(name) + "' is no assign name!\n",
                  testing::internal::GetCapturedStdout());
    }
    // nothing was made in the tree, and the script command refuses the same
    EXPECT_EQ(nullptr, assigns->Find("a"));
    EXPECT_EQ(nullptr, ks->Lookup("/sys/share/x"));
    testing::internal::CaptureStdout();
    // The script command goes through the same check and makes nothing either.
    Call(fs, "setassign", {"../x", "/x"});
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(nullptr, ks->Lookup("/sys/share/x"));
    EXPECT_TRUE(ks->Lookup("/sys/servers/file2")->IsA("nfileserver2"));
}

TEST_F(FileTest, AssignsOutliveAReplacedServer)
{
    fs->SetAssign("data", dir.c_str());
    // The replacement server is a new instance, yet it still answers the data assign that was set
    // through the old one.
    ks->ReplaceFileServer("nfileserver2");
    nFileServer2* second = nFileServer2::Instance();
    EXPECT_EQ(second, ks->GetFileServer());
    EXPECT_EQ(dir + "/", second->GetAssign("data").Get());

    // Only one file server may exist at a time, so creating a second one trips the singleton
    // check.
    EXPECT_OSTREL_FATAL(ks->New("nfileserver2", "/sys/servers/another"), "0 == Singleton");
}

TEST_F(FileTest, AssignsChangeSafelyWhileAnotherThreadMangles)
{
    fs->SetAssign("proj", "/p1");
    fs->SetAssign("audio", "proj:export/audio");
    std::atomic<bool> stop{false};
    std::atomic<int> bad{0};
    // The loader mangles through two levels of assigns while the main thread flips proj between a
    // short value and a longer one. Any result other than one of the two full paths counts as bad,
    // which catches a torn or half-updated assign.
    std::thread loader([&] {
        while (!stop)
        {
            nString p = fs->ManglePath("audio:a.ogg");
            if (p != "/p1/export/audio/a.ogg" && p != "/p2-longer-than-inline/export/audio/a.ogg")
            {
                bad++;
            }
        }
    });
    for (int i = 0; i < 20000; i++)
    {
        fs->SetAssign("proj", (i & 1) ? "/p2-longer-than-inline" : "/p1");
    }
    stop = true;
    loader.join();
    EXPECT_EQ(0, bad.load());
}

TEST_F(FileTest, ScriptCommands)
{
    // The trailing backslash on the value comes back as '/' from getassign.
    EXPECT_EQ("", Call(fs, "setassign", {"data", dir + "\\"}));
    EXPECT_EQ(dir + "/", Call(fs, "getassign", {"data"}));
    EXPECT_EQ(dir + "/f.txt", Call(fs, "manglepath", {"data:f.txt"}));
    EXPECT_EQ("false", Call(fs, "fileexists", {"data:f.txt"}));

    // a file node writes text through its own file object
    EXPECT_EQ("/sys/share/files/log", Call(fs, "createfilenode", {"log"}));
    nRoot* node = ks->Lookup("/sys/share/files/log");
    ASSERT_NE(nullptr, node);
    EXPECT_EQ("false", Call(node, "isopen", {}));
    // Open does not create folders, so writing into a missing folder fails.
    EXPECT_EQ("false", Call(node, "open", {"data:missing/f.txt", "w"}));
    EXPECT_EQ("false", Call(node, "isopen", {}));
    EXPECT_EQ("true", Call(node, "open", {"data:f.txt", "w"}));
    EXPECT_EQ("true", Call(node, "puts", {"first line\n"}));
    EXPECT_EQ("true", Call(node, "puts", {"second"}));
    EXPECT_EQ("", Call(node, "close", {}));
    EXPECT_EQ("first line\nsecond", testenv::ReadFile(At("f.txt")));

    EXPECT_EQ("true", Call(fs, "fileexists", {"data:f.txt"}));
    EXPECT_EQ("true", Call(fs, "copyfile", {"data:f.txt", "data:g.txt"}));
    EXPECT_EQ("first line\nsecond", testenv::ReadFile(At("g.txt")));
    EXPECT_EQ("true", Call(fs, "deletefile", {"data:g.txt"}));
    // The second delete fails because the file is already gone.
    EXPECT_EQ("false", Call(fs, "deletefile", {"data:g.txt"}));

    // a node left open is closed with it
    Call(node, "open", {"data:h.txt", "w"});
    Call(node, "puts", {"kept"});
    // Releasing the node while its file is open still leaves "kept" on disk.
    node->Release();
    EXPECT_EQ("kept", testenv::ReadFile(At("h.txt")));

    fs->CreateFileNode("twice");
    // A second file node with the same name is fatal.
    EXPECT_OSTREL_FATAL(fs->CreateFileNode("twice"), "nFileServer2: file node 'twice' exists!");
}

//------------------------------------------------------------------------------
//  Whole-file services
//------------------------------------------------------------------------------
TEST_F(FileTest, MakePathCreatesMissingFolders)
{
    fs->SetAssign("out", dir.c_str());
    EXPECT_TRUE(fs->MakePath("out:a/b/c"));
    EXPECT_TRUE(IsFolder(At("a/b/c")));
    EXPECT_TRUE(fs->MakePath("out:a/b")) << "an existing folder is fine";
    // A plain path with backslashes and a trailing separator works too.
    EXPECT_TRUE(fs->MakePath(At("a\\b\\d\\").c_str()));
    EXPECT_TRUE(IsFolder(At("a/b/d")));

    ASSERT_TRUE(testenv::WriteFile(At("file"), "x"));
    EXPECT_FALSE(fs->MakePath("out:file/sub")) << "a file stands in the way";

    testing::internal::CaptureStdout();
    // An undefined assign fails; the capture swallows its warning.
    EXPECT_FALSE(fs->MakePath("nosuch:x"));
    testing::internal::GetCapturedStdout();
}

TEST_F(FileTest, CopyFileOverwritesAReadOnlyTarget)
{
    // The source holds a NUL and a CR LF, so any change to bytes would show in the copy.
    ASSERT_TRUE(testenv::WriteFile(At("src.bin"), std::string("a\0b\r\n", 5)));
    ASSERT_TRUE(testenv::WriteFile(At("dst.bin"), "old contents, longer"));
    fs->SetFileReadOnly(At("dst.bin").c_str(), true);
    EXPECT_TRUE(fs->IsFileReadOnly(At("dst.bin").c_str()));

    EXPECT_TRUE(fs->CopyFile(At("src.bin").c_str(), At("dst.bin").c_str()));
    EXPECT_EQ(std::string("a\0b\r\n", 5), testenv::ReadFile(At("dst.bin")));
    // After the copy over a read-only target, the target is no longer read-only.
    EXPECT_FALSE(fs->IsFileReadOnly(At("dst.bin").c_str()));

    ASSERT_TRUE(testenv::WriteFile(At("empty"), ""));
    EXPECT_TRUE(fs->CopyFile(At("empty").c_str(), At("empty2").c_str()));
    EXPECT_TRUE(fs->FileExists(At("empty2").c_str()));

    // a file copied onto itself, also under another name, keeps its bytes
    fs->SetAssign("same", dir.c_str());
    // Copying a file onto itself, by the same path or through an assign that names the same
    // folder, leaves its five bytes unchanged.
    EXPECT_TRUE(fs->CopyFile(At("src.bin").c_str(), At("src.bin").c_str()));
    EXPECT_TRUE(fs->CopyFile("same:src.bin", At("src.bin").c_str()));
    EXPECT_EQ(std::string("a\0b\r\n", 5), testenv::ReadFile(At("src.bin")));
}

TEST_F(FileTest, CopyFileFailuresAreFatal)
{
    // the death test runs in a child with its own temp folder: paths by assign
    fs->SetAssign("tmp", dir.c_str());
    // The expected message is matched as a pattern, so the parentheses are escaped.
    EXPECT_OSTREL_FATAL(fs->CopyFile("tmp:missing", "tmp:t"),
                        "nFileServer2::CopyFile\\(tmp:missing, tmp:t\\): could not open source file!");
    ASSERT_TRUE(testenv::WriteFile(At("s"), "x"));
    EXPECT_OSTREL_FATAL(fs->CopyFile("tmp:s", "tmp:no/such/folder/t"),
                        "nFileServer2::CopyFile\\(tmp:s, tmp:no/such/folder/t\\): could not open target file!");
}

TEST_F(FileTest, CopyFileOnAFullDiskReportsAndKeepsTheTarget)
{
    const std::string big(20000, 'n');
    ASSERT_TRUE(testenv::WriteFile(At("src.bin"), big));
    ASSERT_TRUE(testenv::WriteFile(At("dst.bin"), "old contents"));
    ASSERT_TRUE(testenv::WriteFile(At("part.bin"), "0123456789"));

    // writes past 1000 bytes fail; the program goes on
    const forkchild::Outcome full = forkchild::Run([&] {
        // Files in the child are limited to 1000 bytes, so copying the 20000-byte source fails
        // part way.
        forkchild::LimitFileSize(1000);
        testing::internal::CaptureStdout();
        const bool copied = fs->CopyFile(At("src.bin").c_str(), At("dst.bin").c_str());
        // a short write while appending shows in the count
        nFile* part = fs->NewFileObject();
        nFile* dst = fs->NewFileObject();
        part->Open(At("src.bin").c_str(), "rb");
        dst->Open(At("appended.bin").c_str(), "wb");
        // AppendFile() counts only what was written: 1000 of the 20000 bytes.
        const int appended = dst->AppendFile(part);
        dst->Close();
        part->Close();
        dst->Release();
        part->Release();
        // The limit is lifted before the captured text is returned from the child.
        forkchild::Unlimited();
        const std::string out = testing::internal::GetCapturedStdout();
        return std::string(copied ? "copied" : "failed") + "|" + std::to_string(appended) + "|" + out;
    });
    EXPECT_TRUE(full.exited);
    // The report is "failed|1000|" followed by the single warning line for the write error.
    EXPECT_EQ("failed|1000|nFileServer2::CopyFile(" + At("src.bin") + ", " + At("dst.bin") +
                  "): could not write target file (write: File too large)!\n",
              full.report);
    // The failed copy leaves the old target bytes in place.
    EXPECT_EQ("old contents", testenv::ReadFile(At("dst.bin")));
    EXPECT_EQ((std::vector<std::string>{"appended.bin", "dst.bin", "part.bin", "src.bin"}), Entries(dir))
        << "no temporary file is left";

    // killed in the middle of the copy: the old target or the new one
    for (rlim_t at : {rlim_t(0), rlim_t(10000), rlim_t(19999)})
    {
        const forkchild::Outcome killed = forkchild::Run([&] {
            // Each run kills the child once a written file reaches 0, 10000 or 19999 bytes. Each
            // time, the target read afterwards still holds its old contents.
            forkchild::KillAtFileSize(at);
            fs->CopyFile(At("src.bin").c_str(), At("dst.bin").c_str());
            return std::string("finished");
        });
        EXPECT_EQ(SIGKILL, killed.signal) << at;
        EXPECT_EQ("old contents", testenv::ReadFile(At("dst.bin"))) << at;
    }
    // Without limits, the same copy replaces the target with all 20000 bytes.
    EXPECT_TRUE(fs->CopyFile(At("src.bin").c_str(), At("dst.bin").c_str()));
    EXPECT_EQ(big, testenv::ReadFile(At("dst.bin")));
}

// the checksum steps over several bytes at once: every length, start
// offset and split of a continued checksum must give the bit-by-bit value
TEST(Checksum, MatchesTheBitwiseDefinitionAtEveryLengthAndSplit)
{
    // The reference version: each byte enters the top 8 bits and leaves one bit at a time, most
    // significant first. It starts from 0 with no reflection and no final step.
    auto bitwise = [](const uchar* data, size_t n) {
        uint crc = 0;
        for (size_t i = 0; i < n; i++)
        {
            crc ^= uint(data[i]) << 24;
            for (int bit = 0; bit < 8; bit++)
            {
                crc = (crc & 0x80000000u) ? ((crc << 1) ^ 0x04C11DB7u) : (crc << 1);
            }
        }
        return crc;
    };
    std::vector<uchar> data(300);
    for (size_t i = 0; i < data.size(); i++)
    {
        // A fixed mix of byte values, so every run checks the same data.
        data[i] = uchar((i * 167 + 13) ^ (i >> 3));
    }
    for (size_t start = 0; start < 9; start++)
    {
        // Covers every length up to 40, then steps of 37, from nine start offsets so that
        // misaligned starts are covered too.
        for (size_t n = 0; start + n <= data.size(); n += (n < 40) ? 1 : 37)
        {
            const uint expected = bitwise(&data[start], n);
            ASSERT_EQ(expected, nCRC::Checksum(&data[start], uint(n))) << "start " << start << " length " << n;
            // Splits at 0 and at n make one of the two parts empty, so Update() must handle an
            // empty continuation and an empty start.
            for (size_t split : {size_t(0), n / 3, n / 2, n})
            {
                const uint first = nCRC::Checksum(&data[start], uint(split));
                ASSERT_EQ(expected, nCRC::Update(first, &data[start + split], uint(n - split)))
                    << "start " << start << " length " << n << " split " << split;
            }
        }
    }
}

TEST_F(FileTest, ChecksumIsTheUnreflectedCrc)
{
    const uchar abc[] = {'a', 'b', 'c'};
    EXPECT_EQ(0x2C17398Cu, nCRC::Checksum(abc, 3));
    // An empty input gives the start value 0.
    EXPECT_EQ(0u, nCRC::Checksum(abc, 0));
    EXPECT_EQ(nCRC::Checksum(abc, 3), nCRC::Update(nCRC::Checksum(abc, 1), abc + 1, 2));

    // Preset to 1 so that each call has to overwrite it. The missing file below also sets it to 0
    // while returning false.
    uint crc = 1;
    ASSERT_TRUE(testenv::WriteFile(At("abc"), "abc"));
    EXPECT_TRUE(fs->Checksum(At("abc").c_str(), crc));
    EXPECT_EQ(0x2C17398Cu, crc);

    ASSERT_TRUE(testenv::WriteFile(At("empty"), ""));
    crc = 1;
    EXPECT_TRUE(fs->Checksum(At("empty").c_str(), crc));
    EXPECT_EQ(0u, crc);

    crc = 1;
    EXPECT_FALSE(fs->Checksum(At("missing").c_str(), crc));
    EXPECT_EQ(0u, crc);
}

TEST_F(FileTest, ListingsAreSortedByName)
{
    for (const char* f : {"b.txt", "a.opk", "C.txt", "sub2/x.opk"})
    {
        ASSERT_TRUE(testenv::WriteFile(At(f), "x"));
    }
    ASSERT_TRUE(fs->MakePath(At("sub1").c_str()));
    fs->SetAssign("dd", dir.c_str());
    const std::string prefix = dir + "/";

    // Sorting is by byte value, so "C.txt" comes before "a.opk". Files lists no folders, folders
    // list no files, and x.opk inside sub2 is not listed.
    EXPECT_EQ("C.txt a.opk b.txt", Names(fs->ListFiles("dd:"), prefix));
    EXPECT_EQ("sub1 sub2", Names(fs->ListDirectories("dd:"), prefix));
    EXPECT_EQ("a.opk", Names(fs->ListMatchingFiles("dd:", "*.opk"), prefix));
    EXPECT_EQ("sub2", Names(fs->ListMatchingDirectories("dd:", "*2"), prefix));
    // the pattern sees the full path and is case-sensitive
    EXPECT_EQ("", Names(fs->ListMatchingFiles("dd:", "a.opk"), prefix));
    EXPECT_EQ("", Names(fs->ListMatchingFiles("dd:", "*.OPK"), prefix));
    // A missing folder and an empty folder both give an empty list.
    EXPECT_EQ(0, fs->ListFiles(At("missing").c_str()).Size());
    EXPECT_EQ(0, fs->ListFiles(At("sub1").c_str()).Size());
}

TEST_F(FileTest, ExistenceSizeAndTimeQueries)
{
    ASSERT_TRUE(testenv::WriteFile(At("five"), "12345"));
    ASSERT_TRUE(fs->MakePath(At("folder").c_str()));
    const nString five = At("five").c_str();
    const nString folder = At("folder").c_str();
    const nString missing = At("missing").c_str();

    EXPECT_TRUE(fs->FileExists(five));
    EXPECT_FALSE(fs->FileExists(folder)) << "a folder is not a file";
    EXPECT_FALSE(fs->FileExists(missing));
    EXPECT_TRUE(fs->DirectoryExists(folder));
    EXPECT_FALSE(fs->DirectoryExists(five));
    EXPECT_EQ(5, fs->GetFileSize(five));
    EXPECT_EQ(0, fs->GetFileSize(missing));
    EXPECT_EQ(0u, fs->GetFileWriteTime(missing));

    const nFileTime now = nFile::FileTimeFromUnix(int64_t(time(nullptr)), 0);
    const nFileTime written = fs->GetFileWriteTime(five);
    // One minute is 60 * 10^7 ticks, so an nFileTime counts 100-nanosecond steps.
    const nFileTime minute = 60ULL * 10000000ULL;
    EXPECT_LT(written, now + minute);
    EXPECT_GT(written, now - minute);
    // Unix time 0 maps to this tick count.
    EXPECT_EQ(116444736000000000ULL, nFile::FileTimeFromUnix(0, 0));

    // An empty path is a fatal error rather than a false answer.
    EXPECT_OSTREL_FATAL(fs->FileExists(""), "pathName.IsValid\\(\\)");
}

TEST_F(FileTest, DeleteFilesAndFolders)
{
    ASSERT_TRUE(testenv::WriteFile(At("sub/f"), "x"));
    // Deleting a folder fails while it still holds a file.
    EXPECT_FALSE(fs->DeleteDirectory(At("sub").c_str())) << "not empty";
    EXPECT_TRUE(fs->DeleteFile(At("sub/f").c_str()));
    // Deleting the same file again fails.
    EXPECT_FALSE(fs->DeleteFile(At("sub/f").c_str()));
    EXPECT_TRUE(fs->DeleteDirectory(At("sub").c_str()));
    EXPECT_FALSE(IsFolder(At("sub")));
}
