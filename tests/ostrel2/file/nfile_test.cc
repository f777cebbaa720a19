/*
 * Tests the file objects the server hands out and the nBuffer byte store: how GetS() splits text
 * into lines, how open modes decide access, seeking and end-of-file, appending one open file to
 * another, folder enumeration order, and nBuffer's range and capacity rules. FileTest cases get
 * paths inside their own folder from At() and check the bytes on disk with the testenv helpers.
 * Every file or directory object is taken from the server and released or deleted before the test
 * ends.
 */
#include "filetest.h"

#include "file/nbuffer.h"
#include "file/ndirectory.h"
#include "file/nfile.h"
#include "support/fdlimit.h"

#include <cstring>
#include <vector>

namespace
{
/// every line GetS() yields until it answers false
std::vector<std::string> Lines(nFileServer2* fs, const std::string& path, int bufSize)
{
    std::vector<std::string> lines;
    // Filled with 'Z' rather than zeros, so a line that GetS() leaves unterminated shows up as
    // stray characters instead of passing by chance.
    std::vector<char> buf(size_t(bufSize), 'Z');
    nFile* file = fs->NewFileObject();
    if (file->Open(path.c_str(), "r"))
    {
        // The cap of 100 lines ends the loop if GetS() never answers false, so that failure shows
        // up as a wrong list instead of a hung test.
        while (file->GetS(buf.data(), bufSize) && lines.size() < 100)
        {
            lines.push_back(buf.data());
        }
        file->Close();
    }
    // Release() runs whether or not Open() succeeded, so an object whose open failed is still
    // returned.
    file->Release();
    return lines;
}

using Strings = std::vector<std::string>;
}

TEST_F(FileTest, GetSSplitsLines)
{
    const std::string longLine(600, 'q');
    const std::string chunkLine(256, 'c');
    // A buffer of n bytes holds n - 1 characters plus the terminator. So "abcdef" with 4 comes
    // back as "abc" and "def", and a trailing newline adds one empty line. "\r" is kept because
    // only "\n" ends a line. With a buffer of 2 the newline is read alone as an empty line, and
    // with 300 the 600 'q's come back as 299, 299 and 2.
    const struct
    {
        std::string text;
        int bufSize;
        Strings lines;
    } cases[] = {
        {"abcdef", 4, {"abc", "def"}},
        {"abcdef\n", 4, {"abc", "def", ""}},
        {"one\r\ntwo\n\nthree", 100, {"one\r", "two", "", "three"}},
        {"", 10, {}},
        {"\n", 10, {""}},
        {"ab\ncd", 2, {"a", "b", "", "c", "d"}},
        {longLine + "\nend", 1000, {longLine, "end"}},
        {chunkLine + "\n" + chunkLine, 1000, {chunkLine, chunkLine}},
        {longLine, 300, {longLine.substr(0, 299), longLine.substr(0, 299), "qq"}},
    };
    // Counts the cases so that each one writes to a file of its own.
    int n = 0;
    for (const auto& c : cases)
    {
        const std::string path = At("lines" + std::to_string(n++));
        ASSERT_TRUE(testenv::WriteFile(path, c.text));
        EXPECT_EQ(c.lines, Lines(fs, path, c.bufSize)) << "text of " << c.text.size() << " bytes, buffer " << c.bufSize;
    }
}

TEST_F(FileTest, OpenModesDecideAccess)
{
    nFile* file = fs->NewFileObject();
    EXPECT_EQ(0, file->GetRefCount());
    EXPECT_FALSE(file->IsOpen());
    // Both failed opens leave the object closed, and the same object is opened again below.
    EXPECT_FALSE(file->Open(At("missing").c_str(), "rb")) << "reading needs an existing file";
    EXPECT_FALSE(file->Open(dir.c_str(), "r")) << "a folder is no file";

    ASSERT_TRUE(file->Open(At("f").c_str(), "wb"));
    EXPECT_TRUE(file->IsOpen());
    // PutS() adds no newline: the file holds exactly the ten digits.
    EXPECT_TRUE(file->PutS("0123456789"));
    file->Close();
    EXPECT_EQ("0123456789", testenv::ReadFile(At("f")));

    // read and write together: write access wins, the file is emptied
    ASSERT_TRUE(file->Open(At("f").c_str(), "rw"));
    EXPECT_EQ(0, file->GetSize());
    EXPECT_EQ(3, file->Write("xyz", 3));
    ASSERT_TRUE(file->Seek(0, nFile::START));
    // Zeroed and larger than the three bytes read, so EXPECT_STREQ sees a terminated string.
    char buf[8] = {};
    EXPECT_EQ(3, file->Read(buf, 8)) << "a short read at the end is no error";
    EXPECT_STREQ("xyz", buf);
    file->Close();

    // read-only: writes transfer nothing
    ASSERT_TRUE(file->Open(At("f").c_str(), "R"));
    EXPECT_EQ(0, file->Write("abc", 3));
    file->Close();
    EXPECT_EQ("xyz", testenv::ReadFile(At("f")));
    file->Release();
}

TEST_F(FileTest, SeekOriginsTellAndEof)
{
    ASSERT_TRUE(testenv::WriteFile(At("f"), "0123456789"));
    nFile* file = fs->NewFileObject();
    ASSERT_TRUE(file->Open(At("f").c_str(), "rb"));
    EXPECT_EQ(10, file->GetSize());
    EXPECT_FALSE(file->Eof());

    // Steps run in order and some depend on the one before. CURRENT adds 2 to the 4 left by the
    // first step, giving 6, and END with -3 on a size of 10 gives 7.
    const struct
    {
        int offset;
        nFile::nSeekType origin;
        int pos;
    } steps[] = {
        {4, nFile::START, 4},
        {2, nFile::CURRENT, 6},
        {-3, nFile::END, 7},
        {0, nFile::START, 0},
        {0, nFile::END, 10},
    };
    for (const auto& s : steps)
    {
        EXPECT_TRUE(file->Seek(s.offset, s.origin));
        EXPECT_EQ(s.pos, file->Tell()) << s.offset << " from " << int(s.origin);
    }
    // The last step left the position at 10, the file size.
    EXPECT_TRUE(file->Eof());
    EXPECT_TRUE(file->Seek(5, nFile::END));
    EXPECT_TRUE(file->Eof()) << "beyond the size counts as the end";
    // A negative absolute position is refused.
    EXPECT_FALSE(file->Seek(-1, nFile::START));
    // Fixes the numeric values of the three seek origins.
    EXPECT_EQ(0, int(nFile::CURRENT));
    EXPECT_EQ(1, int(nFile::START));
    EXPECT_EQ(2, int(nFile::END));
    file->Close();
    file->Release();
}

TEST_F(FileTest, AppendFileAndReferenceCount)
{
    ASSERT_TRUE(testenv::WriteFile(At("a"), "head-"));
    ASSERT_TRUE(testenv::WriteFile(At("b"), "tail"));
    ASSERT_TRUE(testenv::WriteFile(At("empty"), ""));
    nFile* target = fs->NewFileObject();
    nFile* other = fs->NewFileObject();
    ASSERT_TRUE(target->Open(At("out").c_str(), "w"));
    ASSERT_TRUE(other->Open(At("a").c_str(), "r"));
    // AppendFile() returns the bytes it copied: 5 from "head-", 0 from the empty file and 4 from
    // "tail".
    EXPECT_EQ(5, target->AppendFile(other));
    other->Close();
    ASSERT_TRUE(other->Open(At("empty").c_str(), "r"));
    EXPECT_EQ(0, target->AppendFile(other));
    other->Close();
    ASSERT_TRUE(other->Open(At("b").c_str(), "r"));
    EXPECT_EQ(4, target->AppendFile(other));
    other->Close();
    target->Close();
    EXPECT_EQ("head-tail", testenv::ReadFile(At("out")));

    // an extra reference keeps the object; a file still open closes with it
    other->AddRef();
    // The AddRef()/Release() pair brings the count back to 0, and the object stays usable for the
    // Open() below.
    EXPECT_EQ(0, other->Release());
    ASSERT_TRUE(other->Open(At("b").c_str(), "r"));
    other->Release();
    target->Release();
}

TEST_F(FileTest, DirectoryEnumeratesSortedEntries)
{
    ASSERT_TRUE(fs->MakePath(At("empty").c_str()));
    // "B" is upper case and "m/inner" makes a subfolder m, so the listing below shows both the
    // byte order and the folder marking.
    for (const char* f : {"z", "B", "a", "m/inner"})
    {
        ASSERT_TRUE(testenv::WriteFile(At("full/") + f, "x"));
    }

    nDirectory* d = fs->NewDirectoryObject();
    EXPECT_FALSE(d->IsOpen());
    EXPECT_FALSE(d->Open(At("missing").c_str()));
    EXPECT_FALSE(d->IsOpen());
    EXPECT_FALSE(d->Open(At("full/a").c_str())) << "a file is no folder";

    ASSERT_TRUE(d->Open(At("empty").c_str()));
    EXPECT_TRUE(d->IsEmpty());
    EXPECT_FALSE(d->SetToFirstEntry());
    // ReadFailed() tells a truly empty folder apart from one whose entries could not be read,
    // which is the case shown next.
    EXPECT_FALSE(d->ReadFailed()) << "empty, and read";
    d->Close();

    {
        // a folder whose entries cannot be read lists as empty, and says so
        testenv::NoFreeDescriptors noFiles;
        ASSERT_TRUE(d->Open(At("full").c_str()));
        EXPECT_TRUE(d->IsEmpty());
        EXPECT_TRUE(d->ReadFailed());
    }
    d->Close();
    // Close() clears the read-failure flag.
    EXPECT_FALSE(d->ReadFailed());

    // The trailing slash on the path does not show in the entry names, which are joined with a
    // single '/'.
    ASSERT_TRUE(d->Open((At("full") + "/").c_str()));
    EXPECT_FALSE(d->IsEmpty());
    std::string seen;
    int n = 0;
    // A do-while, because right after Open() the first entry is already current. The count of 10
    // stops a runaway enumeration.
    do
    {
        seen += d->GetEntryName().Get() + std::string(d->GetEntryType() == nDirectory::DIRECTORY ? "/ " : " ");
        n++;
    } while (d->SetToNextEntry() && n < 10);
    const std::string full = At("full/");
    // Byte order puts 'B' before 'a', 'm' and 'z', and the folder m is the one marked with '/'.
    EXPECT_EQ(full + "B " + full + "a " + full + "m/ " + full + "z ", seen);
    EXPECT_TRUE(d->SetToFirstEntry()) << "the enumeration restarts";
    EXPECT_EQ(full + "B", d->GetEntryName().Get());

    // deleted while open: a warning, then it closes itself
    testing::internal::CaptureStdout();
    delete d;
    EXPECT_EQ("Warning: Directory destroyed before closing\n", testing::internal::GetCapturedStdout());
}

TEST(FileBuffer, SetGetAndReserve)
{
    nBuffer buffer;
    EXPECT_EQ(4096, buffer.GetCapacity());
    EXPECT_EQ(0, buffer.GetSize());

    const char digits[] = "0123456789";
    // Indices are inclusive: 10..19 copies ten bytes, and the size becomes last + 1 = 20.
    buffer.Set(digits, 10, 19);
    EXPECT_EQ(20, buffer.GetSize());
    buffer.Set(digits, 0, 4);
    EXPECT_EQ(20, buffer.GetSize()) << "the size only grows";

    // A valid range needs 0 <= start <= end < capacity; 4095 is the last index of the 4096 bytes.
    EXPECT_TRUE(buffer.ValidRange(0, 4095));
    EXPECT_FALSE(buffer.ValidRange(0, 4096));
    EXPECT_FALSE(buffer.ValidRange(5, 4));
    EXPECT_FALSE(buffer.ValidRange(-1, 4));

    buffer.Reserve(100);
    EXPECT_EQ(4096, buffer.GetCapacity()) << "never shrinks";
    buffer.Reserve(10000);
    EXPECT_EQ(10000, buffer.GetCapacity());
    char out[11] = {};
    buffer.Get(out, 10, 19);
    EXPECT_STREQ("0123456789", out) << "reserving keeps the bytes";

    // a range of the buffer copied onto itself, overlapping
    buffer.Set(buffer.GetData() + 10, 12, 21);
    // Source 10..21 and target 12..21 overlap by eight bytes. Reading 12..21 back still gives the
    // original digits, so the copy behaves like memmove and does not smear bytes forward. The size
    // grows to 22.
    buffer.Get(out, 12, 21);
    EXPECT_STREQ("0123456789", out);
    EXPECT_EQ(22, buffer.GetSize());

    // End index 10000 lies past the last index, 9999, of the 10000-byte capacity, so the range
    // check is fatal.
    EXPECT_OSTREL_FATAL(buffer.Set(digits, 9990, 10000), "ValidRange\\(startIndex, endIndex\\)");
    // Clear() resets the capacity to the 4096-byte default as well as emptying the size.
    buffer.Clear();
    EXPECT_EQ(4096, buffer.GetCapacity());
    EXPECT_EQ(0, buffer.GetSize());
}
