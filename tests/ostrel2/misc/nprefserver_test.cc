/*
 * Tests the preference servers: the registry-backed server keeps each value as a text under a key
 * built from the company and application names, and the INI server keeps one section of a file.
 * The fixture deletes the registry store file and its ".corrupt" sibling before each test and
 * builds a fresh kernel holding the three preference classes. A server must get its names and be
 * opened before any read or write. Typed values go in and come out as text, and a damaged store,
 * an over-long value or a wrong vector count reads back as empty or zero. Misuse stops the
 * program.
 */
#include "misc/niniprefserver.h"
#include "misc/nwin32prefserver.h"

#include "kernel/nkernelserver.h"
#include "platform/system/folders.h"
#include "platform/system/registry.h"
#include "support/cmdcall.h"
#include "support/testenv.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

using cmdcall::Call;

// Declares the three classes so PrefPackage can register them.
N_DECLARE_CLASS(nPrefServer)
N_DECLARE_CLASS(nWin32PrefServer)
N_DECLARE_CLASS(nIniPrefServer)

namespace
{
// The fixture's kernel and the kernel built in the death test's child both get their classes from
// here.
void PrefPackage(nKernelServer* ks)
{
    N_ADD_MODULE(ks, "nprefserver", nPrefServer);
    N_ADD_MODULE(ks, "niniprefserver", nIniPrefServer);
    N_ADD_MODULE(ks, "nwin32prefserver", nWin32PrefServer);
}

// Gives an empty string when the platform cannot give the store's path.
std::string RegistryFile()
{
    char path[platform::FOLDER_PATH_SIZE];
    return platform::GetRegistryFilePath(path, sizeof(path)) ? path : "";
}

/// a fresh kernel with the preference classes and an empty registry
class PrefTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Both store files are removed first, so no value or damaged copy from an earlier test is
        // read.
        remove(RegistryFile().c_str());
        remove((RegistryFile() + ".corrupt").c_str());
        ks = new nKernelServer;
        ks->AddPackage(PrefPackage);
    }
    // A test that deletes the kernel itself makes a new one before it ends, so TearDown always has
    // a kernel to delete.
    void TearDown() override { delete ks; }

    // Creates the server at /sys/servers/pref and names it, without opening it. The defaults "A"
    // and "B" give the key name "SOFTWARE\\A\\B".
    nWin32PrefServer* NewRegistryServer(const char* company = "A", const char* application = "B")
    {
        auto* pref = static_cast<nWin32PrefServer*>(ks->New("nwin32prefserver", "/sys/servers/pref"));
        pref->SetCompanyName(company);
        pref->SetApplicationName(application);
        return pref;
    }

    nKernelServer* ks = nullptr;
};
}

TEST_F(PrefTest, RegistryKeyHoldsStringsThatANewProcessReads)
{
    nWin32PrefServer* pref = NewRegistryServer("A", "B");
    // The new server becomes the single nPrefServer instance.
    EXPECT_EQ(pref, nPrefServer::Instance());
    EXPECT_STREQ("SOFTWARE\\A\\B", pref->GetKeyName().Get());
    ASSERT_TRUE(pref->Open());
    EXPECT_TRUE(pref->IsOpen());
    // A key that is not there reads as 0.
    EXPECT_FALSE(pref->KeyExists("level"));
    EXPECT_EQ(0, pref->ReadInt("level"));
    EXPECT_TRUE(pref->WriteInt("level", 3));
    EXPECT_TRUE(pref->KeyExists("level"));
    // Key names are matched without regard to case.
    EXPECT_TRUE(pref->KeyExists("LEVEL"));

    // the stored form is the registry's own string value
    platform::HKEY key = 0;
    // The value is read back through the platform registry calls directly, which shows that the
    // int 3 is stored as the string "3".
    ASSERT_EQ(platform::ERROR_SUCCESS, platform::RegOpenKeyEx(platform::HKEY_CURRENT_USER, "SOFTWARE\\A\\B", &key));
    char buffer[64];
    size_t size = sizeof(buffer);
    ASSERT_EQ(platform::ERROR_SUCCESS, platform::RegQueryStringValue(key, "level", buffer, &size));
    platform::RegCloseKey(key);
    EXPECT_STREQ("3", buffer);
    // The server is closed and released and the kernel deleted before the child process reads the
    // store.
    pref->Close();
    EXPECT_FALSE(pref->IsOpen());
    pref->Release();
    delete ks;
    ks = nullptr;

    // a new process with a new kernel finds the value in the store
    EXPECT_EXIT(
        {
            nKernelServer* kernel = new nKernelServer;
            kernel->AddPackage(PrefPackage);
            auto* reader = static_cast<nPrefServer*>(kernel->New("nwin32prefserver", "/sys/servers/pref"));
            reader->SetCompanyName("a");
            reader->SetApplicationName("b");
            exit(reader->Open() ? 40 + reader->ReadInt("Level") : 1);
        },
        ::testing::ExitedWithCode(43), "");
    // Leaves the fixture with a live kernel again, as it has in every other test.
    ks = new nKernelServer;
}

TEST_F(PrefTest, TypedValuesAreWrittenAndReadInTheirTextForms)
{
    nWin32PrefServer* pref = NewRegistryServer();
    ASSERT_TRUE(pref->Open());

    ASSERT_TRUE(pref->WriteFloat("f", 0.5f));
    ASSERT_TRUE(pref->WriteBool("yes", true));
    ASSERT_TRUE(pref->WriteBool("no", false));
    ASSERT_TRUE(pref->WriteVector3("v3", vector3(1.0f, 2.0f, 3.0f)));
    ASSERT_TRUE(pref->WriteVector4("v4", vector4(0.25f, -1.0f, 0.0f, 1.5f)));
    ASSERT_TRUE(pref->WriteInt("i", -17));
    ASSERT_TRUE(pref->WriteString("s", "hello world"));
    struct Stored
    {
        const char* key;
        const char* text;
    };
    // Floats use six decimals, bools are "true" or "false", and vectors are comma-separated floats
    // with six decimals each.
    const Stored stored[] = {
        {"f", "0.500000"},
        {"yes", "true"},
        {"no", "false"},
        {"v3", "1.000000,2.000000,3.000000"},
        {"v4", "0.250000,-1.000000,0.000000,1.500000"},
        {"i", "-17"},
        {"s", "hello world"},
    };
    for (const Stored& s : stored)
    {
        EXPECT_STREQ(s.text, pref->ReadString(s.key).Get()) << s.key;
    }
    EXPECT_FLOAT_EQ(0.5f, pref->ReadFloat("f"));
    EXPECT_TRUE(pref->ReadBool("yes"));
    EXPECT_FALSE(pref->ReadBool("no"));
    EXPECT_EQ(-17, pref->ReadInt("i"));
    const vector3 v3 = pref->ReadVector3("v3");
    EXPECT_EQ(1.0f, v3.x);
    EXPECT_EQ(2.0f, v3.y);
    EXPECT_EQ(3.0f, v3.z);
    const vector4 v4 = pref->ReadVector4("v4");
    EXPECT_EQ(0.25f, v4.x);
    EXPECT_EQ(-1.0f, v4.y);
    EXPECT_EQ(0.0f, v4.z);
    EXPECT_EQ(1.5f, v4.w);

    // texts edited outside the program read leniently
    pref->WriteString("t", "TRUE");
    // Only the exact lowercase "true" reads as true.
    EXPECT_FALSE(pref->ReadBool("t"));
    // Leading spaces are skipped and trailing junk is ignored, so "  -12abc" gives -12 and "2.5x"
    // gives 2.5. Text with no number reads as 0.
    pref->WriteString("t", "  -12abc");
    EXPECT_EQ(-12, pref->ReadInt("t"));
    pref->WriteString("t", "2.5x");
    EXPECT_FLOAT_EQ(2.5f, pref->ReadFloat("t"));
    pref->WriteString("t", "x");
    EXPECT_EQ(0, pref->ReadInt("t"));
    EXPECT_EQ(0.0f, pref->ReadFloat("t"));
    // Empty fields are skipped, so ",1,,2,3," is read as three numbers with z = 3.
    pref->WriteString("t", ",1,,2,3,");
    EXPECT_EQ(3.0f, pref->ReadVector3("t").z);
    pref->Release();
}

TEST_F(PrefTest, VectorsOfTheWrongCountAreReportedAndReadAsNull)
{
    nWin32PrefServer* pref = NewRegistryServer();
    ASSERT_TRUE(pref->Open());
    // "1,,2" holds only two numbers, so it is reported rather than read.
    pref->WriteString("v", "1,,2");
    testing::internal::CaptureStdout();
    const vector3 v3 = pref->ReadVector3("v");
    const vector4 v4 = pref->ReadVector4("missing");
    // A wrong count prints the key and the raw text to stdout and gives a zero vector. A missing
    // key counts as the empty text ''.
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(0.0f, v3.x);
    EXPECT_EQ(0.0f, v3.y);
    EXPECT_EQ(0.0f, v4.x);
    EXPECT_NE(std::string::npos, out.find("nPrefServer::ReadVector3(): value of 'v' is not 3 numbers: '1,,2'"));
    EXPECT_NE(std::string::npos, out.find("nPrefServer::ReadVector4(): value of 'missing' is not 4 numbers: ''"));
    pref->Release();
}

TEST_F(PrefTest, ValuesOver1023CharactersReadBackEmpty)
{
    nWin32PrefServer* pref = NewRegistryServer();
    ASSERT_TRUE(pref->Open());
    // A value of 1023 characters reads back whole. One of 1024 characters is still written and its
    // key still exists, but it reads back empty.
    const std::string fits(1023, 'x');
    const std::string tooLong(1024, 'y');
    EXPECT_TRUE(pref->WriteString("fits", fits.c_str()));
    EXPECT_TRUE(pref->WriteString("long", tooLong.c_str()));
    EXPECT_EQ(fits, pref->ReadString("fits").Get());
    EXPECT_STREQ("", pref->ReadString("long").Get());
    EXPECT_TRUE(pref->KeyExists("long"));
    pref->Release();
}

TEST_F(PrefTest, CorruptStoreReadsEmptyWithAWarning)
{
    // The section header after level=3 is never closed.
    ASSERT_TRUE(testenv::WriteFile(RegistryFile(), "[SOFTWARE\\A\\B]\nlevel=3\n[broken\n"));
    nWin32PrefServer* pref = NewRegistryServer();
    testing::internal::CaptureStderr();
    // Open still succeeds, but the whole store reads as empty, including the well-formed level=3,
    // and a warning saying "damaged" goes to stderr.
    EXPECT_TRUE(pref->Open());
    EXPECT_EQ(0, pref->ReadInt("level"));
    EXPECT_FALSE(pref->KeyExists("level"));
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(std::string::npos, err.find("damaged")) << err;
    pref->Release();
}

TEST_F(PrefTest, ScriptCommands)
{
    // Created directly rather than through NewRegistryServer, so the names come from the commands
    // below.
    nWin32PrefServer* pref = static_cast<nWin32PrefServer*>(ks->New("nwin32prefserver", "/sys/servers/pref"));
    struct Case
    {
        const char* cmd;
        std::vector<std::string> in;
        const char* out;
    };
    // Results come back as text: void commands give "", bools give "true" or "false", and vectors
    // are space-separated. A float written as 0.5 is stored as "0.500000" but readfloat prints
    // 0.5.
    const Case cases[] = {
        {"setcompanyname", {"Co"}, ""},
        {"setapplicationname", {"App"}, ""},
        {"getcompanyname", {}, "Co"},
        {"getapplicationname", {}, "App"},
        {"isopen", {}, "false"},
        {"open", {}, "true"},
        {"isopen", {}, "true"},
        {"keyexists", {"level"}, "false"},
        {"writeint", {"level", "7"}, "true"},
        {"readint", {"level"}, "7"},
        {"keyexists", {"level"}, "true"},
        {"writefloat", {"f", "0.5"}, "true"},
        {"readstring", {"f"}, "0.500000"},
        {"readfloat", {"f"}, "0.5"},
        {"writebool", {"b", "true"}, "true"},
        {"readbool", {"b"}, "true"},
        {"writestring", {"s", "text"}, "true"},
        {"readstring", {"s"}, "text"},
        {"writevector3", {"v3", "1", "2", "3"}, "true"},
        {"readvector3", {"v3"}, "1 2 3"},
        {"writevector4", {"v4", "1", "2", "3", "4"}, "true"},
        {"readvector4", {"v4"}, "1 2 3 4"},
        {"close", {}, ""},
        {"isopen", {}, "false"},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.out, Call(pref, c.cmd, c.in)) << c.cmd;
    }
    pref->Release();
}

TEST_F(PrefTest, MisuseIsFatal)
{
    // Each block must stop the program with a message matching the regex. The blocks cover opening
    // without an application name, reading before Open, an empty key, opening twice, and a second
    // preference server of either class.
    EXPECT_OSTREL_FATAL(
        {
            nPrefServer* pref = static_cast<nPrefServer*>(ks->New("nwin32prefserver", "/p"));
            pref->SetCompanyName("A");
            pref->Open();
        },
        "!this->GetApplicationName\\(\\).IsEmpty\\(\\)");
    EXPECT_OSTREL_FATAL(
        {
            nPrefServer* pref = NewRegistryServer();
            pref->ReadInt("level");
        },
        "0 != rootKey");
    EXPECT_OSTREL_FATAL(
        {
            nPrefServer* pref = NewRegistryServer();
            pref->Open();
            pref->WriteInt("", 1);
        },
        "!key.IsEmpty\\(\\)");
    EXPECT_OSTREL_FATAL(
        {
            nPrefServer* pref = NewRegistryServer();
            pref->Open();
            pref->Open();
        },
        "0 == this->rootKey");
    EXPECT_OSTREL_FATAL(
        {
            ks->New("nwin32prefserver", "/p1");
            ks->New("niniprefserver", "/p2");
        },
        "0 == Singleton");
}

TEST_F(PrefTest, IniVariantKeepsOneSectionOfAFile)
{
    auto* pref = static_cast<nIniPrefServer*>(ks->New("niniprefserver", "/sys/servers/pref"));
    // Opening without a file name returns true, but the server does not count as open.
    EXPECT_TRUE(pref->Open());
    EXPECT_FALSE(pref->IsOpen());
    const std::string file = testenv::MakeTempDir("ini") + "/prefs.ini";
    // The file and the section are set after Open, and the writes below land under [Game] in that
    // file.
    pref->SetFileName(file.c_str());
    pref->SetSection("Game");
    EXPECT_FALSE(pref->KeyExists("level"));
    EXPECT_TRUE(pref->WriteInt("level", 3));
    EXPECT_TRUE(pref->WriteVector3("pos", vector3(1.0f, 2.0f, 3.0f)));
    EXPECT_EQ(3, pref->ReadInt("level"));
    EXPECT_EQ(2.0f, pref->ReadVector3("pos").y);
    EXPECT_NE(std::string::npos,
              testenv::ReadFile(file).find("[Game]\nlevel=3\npos=1.000000,2.000000,3.000000\n"));

    // an empty value counts as missing, a default makes every key present
    pref->WriteString("empty", "");
    EXPECT_FALSE(pref->KeyExists("empty"));
    // With a default set, every key exists, and a missing key reads the default, so ReadInt gives
    // 5.
    pref->SetDefault("5");
    EXPECT_TRUE(pref->KeyExists("missing"));
    EXPECT_EQ(5, pref->ReadInt("missing"));
    pref->Close();
    pref->Release();
}
