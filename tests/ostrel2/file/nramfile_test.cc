/*
 * Tests the RAM file server, whose file objects keep files in named shared-memory blocks found by
 * the last path component; when no block is published, an open for reading falls back to the disk.
 * The fixture registers the shared-memory and RAM file server classes with a new kernel server and
 * makes the RAM server its file server. Tests cover growth, reading, seeking, exclusive use of a
 * block, sharing across objects and a forked process, refusal of a bad header written from
 * outside, and AppendFile.
 */
#include "file/nramfile.h"
#include "file/nramfileserver.h"
#include "kernel/nkernelserver.h"
#include "kernel/nsharedmemory.h"
#include "platform/system/sharedmemory.h"
#include "support/testenv.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

// Makes the n_init_ and n_new_ functions of both classes known for the AddModule calls in the
// fixture.
N_DECLARE_CLASS(nRamFileServer)
N_DECLARE_CLASS(nSharedMemory)

namespace
{
/// block names are system-wide: each test run uses its own
std::string Unique(const char* name)
{
    // The process id suffix keeps names apart between runs, for example "grow.bin-1234".
    return std::string(name) + "-" + std::to_string(getpid());
}

std::string Pattern(int n)
{
    std::string s(size_t(n), 0);
    for (int i = 0; i < n; i++)
    {
        // Seven and 26 share no factor, so the letters cycle through all 26 before repeating: a,
        // h, o, v, c, ...
        s[size_t(i)] = char('a' + (i * 7) % 26);
    }
    return s;
}
}

class RamFileTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ks = new nKernelServer;
        ks->AddModule("nsharedmemory", n_init_nSharedMemory, n_new_nSharedMemory);
        ks->AddModule("nramfileserver", n_init_nRamFileServer, n_new_nRamFileServer);
        // Every NewFileObject call below then comes from the RAM file server.
        ks->ReplaceFileServer("nramfileserver");
        fs = ks->GetFileServer();
        // A fresh temporary folder for the tests that need real disk files.
        dir = testenv::MakeTempDir("ram") + "/";
    }
    void TearDown() override { delete ks; }

    nRamFile* NewFile() { return static_cast<nRamFile*>(fs->NewFileObject()); }

    /// writes the bytes as a RAM file and closes it, which publishes it
    void WriteRam(const std::string& name, const std::string& bytes)
    {
        nRamFile* f = NewFile();
        ASSERT_TRUE(f->Open(name.c_str(), "wb"));
        // A fresh "wb" open makes a RAM block, never a disk file.
        ASSERT_FALSE(f->IsDiskFile());
        ASSERT_EQ(int(bytes.size()), f->Write(bytes.data(), int(bytes.size())));
        f->Close();
        f->Release();
    }

    nKernelServer* ks = nullptr;
    nFileServer2* fs = nullptr;
    std::string dir;
};

TEST_F(RamFileTest, WritingPastCapacityGrowsAndReaderGetsExactBytes)
{
    const std::string name = Unique("grow.bin");
    const std::string data = Pattern(5000);
    nRamFile* w = NewFile();
    ASSERT_TRUE(w->Open(("first/" + name).c_str(), "wb"));
    // The block is a kernel object registered under BlockPath of the file's last component.
    nSharedMemory* block = static_cast<nSharedMemory*>(ks->Lookup(nRamFile::BlockPath(name.c_str()).Get()));
    ASSERT_NE(nullptr, block);
    EXPECT_STREQ(("/usr/share/memory/" + name).c_str(), block->GetFullName().Get());
    // A new block starts with a capacity of 4096 bytes.
    EXPECT_EQ(4096, block->Capacity());
    EXPECT_EQ(4000, w->Write(data.data(), 4000));
    EXPECT_EQ(4096, block->Capacity());
    // 5000 bytes no longer fit in 4096, so the capacity doubles to 8192.
    EXPECT_EQ(1000, w->Write(data.data() + 4000, 1000));
    EXPECT_EQ(8192, block->Capacity()) << "doubled once";
    EXPECT_EQ(5000, w->GetSize());
    w->Close();
    w->Release();
    // Closing the writer publishes the block for readers.
    EXPECT_TRUE(block->IsPublished());
    nRamFile* probe = NewFile();
    EXPECT_TRUE(probe->Exists(("elsewhere/" + name).c_str())) << "only the last component counts";
    // A name with no published block is not reported as existing.
    EXPECT_FALSE(probe->Exists((dir + Unique("none")).c_str()));
    probe->Release();

    // another folder, same last component: the same block
    nRamFile* r = NewFile();
    ASSERT_TRUE(r->Open(("second/" + name).c_str(), "rb"));
    EXPECT_FALSE(r->IsDiskFile());
    EXPECT_EQ(5000, r->GetSize());
    // The reader's open leaves the block's capacity at the value stored in the header.
    EXPECT_EQ(8192, block->Capacity()) << "the writer's capacity is in the header";
    std::string got(6000, 0);
    EXPECT_EQ(3000, r->Read(&got[0], 3000));
    // Only 2000 of the 3000 requested bytes remain past position 3000.
    EXPECT_EQ(2000, r->Read(&got[3000], 3000)) << "cut at the last valid byte";
    EXPECT_TRUE(r->Eof());
    EXPECT_EQ(0, r->Read(&got[0], 10));
    got.resize(5000);
    EXPECT_EQ(data, got);
    EXPECT_EQ(0, r->Write("x", 1)) << "a block opened for reading takes no bytes";
    r->Close();
    r->Release();
    EXPECT_EQ(block, ks->Lookup(nRamFile::BlockPath(name.c_str()).Get())) << "the block outlives its files";
}

TEST_F(RamFileTest, UnpublishedNameFallsBackToDisk)
{
    const std::string path = dir + Unique("disk.txt");
    ASSERT_TRUE(testenv::WriteFile(path, "on disk"));
    nRamFile* f = NewFile();
    testing::internal::CaptureStdout();
    ASSERT_TRUE(f->Open(path.c_str(), "r"));
    // Opening the mapping fails and prints its error code, and the open then falls back to the
    // disk file.
    EXPECT_EQ("Failed to open file mapping (Error: 2).\n", testing::internal::GetCapturedStdout());
    EXPECT_TRUE(f->IsDiskFile());
    // The block object made for the attempt is removed after the fallback.
    EXPECT_EQ(nullptr, ks->Lookup(nRamFile::BlockPath(path.c_str()).Get())) << "the block object it made is gone";
    char buf[16] = {0};
    EXPECT_EQ(7, f->Read(buf, 15));
    EXPECT_STREQ("on disk", buf);
    f->Close();

    testing::internal::CaptureStdout();
    // Neither a published block nor a disk file exists, so the open fails and leaves the object
    // closed.
    EXPECT_FALSE(f->Open((dir + Unique("nowhere")).c_str(), "r"));
    testing::internal::GetCapturedStdout();
    EXPECT_FALSE(f->IsOpen());
    f->Release();
    EXPECT_TRUE(fs->FileExists(path.c_str()));
}

TEST_F(RamFileTest, SeekClampsAndCountsBackFromTheEnd)
{
    const std::string name = Unique("seek.bin");
    WriteRam(name, Pattern(100));
    nRamFile* f = NewFile();
    ASSERT_TRUE(f->Open(name.c_str(), "r"));
    const struct
    {
        int offset;
        nFile::nSeekType origin;
        int pos;
    } cases[] = {
        {10, nFile::END, 90},  {0, nFile::END, 100},    {-5, nFile::END, 100}, {500, nFile::END, 0},
        {20, nFile::START, 20}, {5, nFile::CURRENT, 25}, {-1000, nFile::CURRENT, 0}, {1000, nFile::START, 100},
    };
    for (const auto& c : cases)
    {
        EXPECT_TRUE(f->Seek(c.offset, c.origin));
        EXPECT_EQ(c.pos, f->Tell()) << c.offset << " from " << c.origin;
    }
    f->Seek(10, nFile::END);
    char buf[20];
    EXPECT_EQ(10, f->Read(buf, 20));
    EXPECT_EQ(0, memcmp(buf, Pattern(100).data() + 90, 10));
    EXPECT_EQ(0, f->GetLastWriteTime());
    // Releasing the object also closes it.
    f->Release();
}

TEST_F(RamFileTest, BlockInUseIsNotReopened)
{
    const std::string name = Unique("busy.bin");
    WriteRam(name, "busy");
    nRamFile* a = NewFile();
    nRamFile* b = NewFile();
    ASSERT_TRUE(a->Open(name.c_str(), "r"));
    testing::internal::CaptureStdout();
    // While a reads the block, b cannot open it, even for writing.
    EXPECT_FALSE(b->Open(name.c_str(), "w"));
    EXPECT_EQ("nRamFile::Open(): block '/usr/share/memory/" + name + "' is in use by another file!\n",
              testing::internal::GetCapturedStdout());
    char buf[8] = {0};
    EXPECT_EQ(4, a->Read(buf, 8)) << "the open reader is untouched";
    a->Release();  // closes
    b->Release();

    // read and write given: the write starts a new block
    nRamFile* rw = NewFile();
    // With both read and write in the mode the write wins, so the open starts an empty block.
    ASSERT_TRUE(rw->Open(name.c_str(), "rw"));
    EXPECT_EQ(0, rw->GetSize());
    EXPECT_EQ(3, rw->Write("new", 3));
    rw->Release();
    nRamFile* r = NewFile();
    ASSERT_TRUE(r->Open(name.c_str(), "r"));
    // The 3 bytes written through rw replaced the 4 bytes of "busy".
    EXPECT_EQ(3, r->GetSize());
    r->Release();
}

TEST_F(RamFileTest, BlocksAreSharedByNameAndDropWithTheirLastUser)
{
    const std::string name = Unique("shared");
    // Blocks are shared by the last name component, so objects named /a/..., /b/... and /c/... all
    // use one block.
    nSharedMemory* writer = static_cast<nSharedMemory*>(ks->New("nsharedmemory", ("/a/" + name).c_str()));
    writer->OpenWrite();
    // The ranges are inclusive: writing 0..4 stores 5 bytes, as the Size of 5 below shows, and
    // Read(1, 3) yields the 3 bytes "ell".
    writer->Write("hello", 0, 4);
    EXPECT_TRUE(writer->Readable(0, 4)) << "a writer reads its own buffer";
    writer->Read(1, 3);
    EXPECT_EQ(0, memcmp("ell", writer->GetReadBuffer(), 3));
    writer->Close();

    // another object of the same name reads what the first published
    nSharedMemory* reader = static_cast<nSharedMemory*>(ks->New("nsharedmemory", ("/b/" + name).c_str()));
    ASSERT_TRUE(reader->OpenRead());
    EXPECT_EQ(5, reader->Size());
    EXPECT_FALSE(reader->Readable(0, 5));
    reader->Read(0, 4);
    EXPECT_EQ(0, memcmp("hello", reader->GetReadBuffer(), 5));
    reader->Close();

    // and so does another process (forked here: a death test would run the
    // whole test again and publish a block of its own)
    const pid_t child = fork();
    ASSERT_NE(-1, child);
    if (0 == child)
    {
        nSharedMemory* other = static_cast<nSharedMemory*>(ks->New("nsharedmemory", ("/c/" + name).c_str()));
        bool same = other->OpenRead() && other->Size() == 5;
        if (same)
        {
            other->Read(0, 4);
            same = 0 == memcmp("hello", other->GetReadBuffer(), 5);
            other->Close();
        }
        // _exit ends the child without running the test framework's exit handling, and its status
        // tells the parent whether it read "hello".
        _exit(same ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(child, waitpid(child, &status, 0));
    EXPECT_TRUE(WIFEXITED(status) && 0 == WEXITSTATUS(status));

    // The reader is already closed, so releasing the writer drops the last user and the name with
    // it.
    writer->Release();
    testing::internal::CaptureStdout();
    EXPECT_FALSE(reader->OpenRead()) << "the name went with its last user";
    EXPECT_EQ("Failed to open file mapping (Error: 2).\n", testing::internal::GetCapturedStdout());
    EXPECT_FALSE(reader->IsOpen());
}

TEST_F(RamFileTest, BrokenHeaderFromOutsideIsRefused)
{
    const std::string name = Unique("evil");
    // a block whose header claims more data than the mapping holds
    platform::SharedMemory evil;
    // Creates the raw block directly, bypassing nSharedMemory, so its header can be forged; the
    // mapped size may exceed the 64 bytes asked for.
    ASSERT_TRUE(evil.Create(name.c_str(), 64));
    const size_t mapped = evil.Size();
    const int cap = int(mapped) * 4;
    const int size = int(mapped) * 2;
    // Byte 0 is the lock; bytes 1..4 hold the capacity and bytes 5..8 hold the size, both set
    // larger than the mapping.
    memcpy(evil.Data() + 1, &cap, 4);
    memcpy(evil.Data() + 5, &size, 4);

    nSharedMemory* mem = static_cast<nSharedMemory*>(ks->New("nsharedmemory", ("/x/" + name).c_str()));
    testing::internal::CaptureStdout();
    EXPECT_FALSE(mem->OpenRead());
    EXPECT_EQ("nSharedMemory: broken block header in '" + name + "'.\n", testing::internal::GetCapturedStdout());
    EXPECT_FALSE(mem->IsOpen());
    // The refused open must leave the lock byte at 0.
    EXPECT_EQ(0, evil.Data()[0]) << "the lock is free again";

    // A size that fills the mapping exactly after the header is accepted.
    const int fits = int(mapped) - nSharedMemory::HeaderSize;
    memcpy(evil.Data() + 5, &fits, 4);
    ASSERT_TRUE(mem->OpenRead());
    EXPECT_EQ(fits, mem->Size());
    EXPECT_NE(0, evil.Data()[0]) << "a reader holds the lock until it closes";
    mem->Close();
    EXPECT_EQ(0, evil.Data()[0]);
}

TEST_F(RamFileTest, AppendingAFileWritesItsBytesAfterTheOwn)
{
    // a RAM block after a disk file's bytes, into a RAM block that grows
    const std::string diskName = dir + "head.bin";
    testenv::WriteFile(diskName, "disk:");
    const std::string tailName = Unique("tail.bin");
    WriteRam(tailName, Pattern(5000));
    const std::string name = Unique("joined.bin");
    nRamFile* w = NewFile();
    nRamFile* head = NewFile();
    nRamFile* tail = NewFile();
    ASSERT_TRUE(w->Open(name.c_str(), "wb"));
    ASSERT_TRUE(head->Open(diskName.c_str(), "rb"));
    ASSERT_TRUE(head->IsDiskFile());
    ASSERT_TRUE(tail->Open(tailName.c_str(), "rb"));
    // The disk file holds "disk:", 5 bytes.
    EXPECT_EQ(5, w->AppendFile(head));
    EXPECT_EQ(5000, w->AppendFile(tail));
    // The first append left tail at its end, so nothing more is copied.
    EXPECT_EQ(0, w->AppendFile(tail)) << "the source is read to its end once";
    w->Close();
    head->Close();
    tail->Close();
    head->Release();
    tail->Release();

    // The same object is reopened for reading the 5005 joined bytes, fewer than the 6000 asked
    // for.
    ASSERT_TRUE(w->Open(name.c_str(), "rb"));
    std::string got(6000, 0);
    got.resize(size_t(w->Read(&got[0], 6000)));
    EXPECT_EQ("disk:" + Pattern(5000), got);
    w->Close();
    w->Release();
}
