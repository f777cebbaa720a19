/*
 * Tests the binary object-file loader and saver against hand-built bytes. Bytes assembles files
 * block by block: a head, then blocks of a four-character code, a two-byte argument length and the
 * arguments. The fixture registers the binary module and fetches it from the persist server.
 * SaveBinary switches the saver for a single save, and RunBytes runs a byte string on a fresh "/t"
 * while capturing what the loader prints. The tests cover the saved layout, round trips against
 * the Tcl form, skipping of unknown or broken blocks, cut-off files, length limits, refused input,
 * fatal create or select, and failed saves.
 */
#include "scripttest.h"

#include "kernel/ncmd.h"
#include "kernel/ncmdproto.h"
#include "kernel/nenv.h"
#include "file/nfileserver2.h"
#include "kernel/npersistserver.h"
#include "script/nbinscriptserver.h"
#include "support/testenv.h"

#include <algorithm>
#include <csignal>
#include <regex>
#include <cstdint>
#include <cstring>
#include <sys/resource.h>
#include <unistd.h>

N_DECLARE_CLASS(nBinScriptServer)

namespace
{
/// builds binary object files byte by byte, little-endian
struct Bytes
{
    // Bytes accumulate in write order; each writer returns *this so blocks can be chained.
    std::string data;

    Bytes& U32(uint32_t v)
    {
        // Least significant byte first: 0x01020304 is written as 04 03 02 01.
        for (int i = 0; i < 4; i++)
        {
            data.push_back(char((v >> (8 * i)) & 0xff));
        }
        return *this;
    }
    // Keeps only the low 16 bits of v, which is why the tests pass lengths such as 60000 and 65535
    // as they are.
    Bytes& U16(int v)
    {
        data.push_back(char(v & 0xff));
        data.push_back(char((v >> 8) & 0xff));
        return *this;
    }
    // The four characters are packed by N_FOURCC and written as a U32, so the byte order on disk
    // follows that packing.
    Bytes& Code(const char* fourcc) { return U32(N_FOURCC(fourcc[0], fourcc[1], fourcc[2], fourcc[3])); }
    // A two-byte length and then the raw characters, with no terminator: "abc" takes 5 bytes.
    Bytes& Str(const std::string& s)
    {
        U16(int(s.size()));
        data += s;
        return *this;
    }
    Bytes& Float(float f)
    {
        // Copies the raw bits, so every float round-trips exactly, which lets the tests compare
        // 0.1f and -3.25f with plain equality.
        uint32_t bits;
        memcpy(&bits, &f, 4);
        return U32(bits);
    }
    Bytes& Byte(int b)
    {
        data.push_back(char(b));
        return *this;
    }
    Bytes& Raw(const std::string& s)
    {
        data += s;
        return *this;
    }
};

Bytes Head(const char* className)
{
    // The head string names the parser and the class; the round-trip test checks that ks->Load
    // picks the binary loader from it.
    return Bytes().Code("OOB0").Str(std::string("$parser:nbinscriptserver$ $class:") + className + "$");
}

/// a "setall" block of ntestnode
Bytes SetAll(int i, float f, const std::string& s, bool b, const std::string& o)
{
    Bytes args;
    // Arguments in the order int, float, string, bool byte, object path, preceded by their length.
    // For (-2, 1.5, "abc", true, "/obj/c") that length is 4 + 4 + 5 + 1 + 8 = 22.
    args.U32(uint32_t(i)).Float(f).Str(s).Byte(b ? 1 : 0).Str(o);
    return Bytes().Code("SETA").U16(int(args.data.size())).Raw(args.data);
}

nTestNode* TestNode(nRoot* obj)
{
    return static_cast<nTestNode*>(obj);
}
}

class BinScriptTest : public ScriptTest
{
protected:
    void SetUp() override
    {
        ScriptTest::SetUp();
        // Adding the module makes it available as a loader; ASSERT_NE stops SetUp when the persist
        // server does not have it.
        ks->AddModule("nbinscriptserver", n_init_nBinScriptServer, n_new_nBinScriptServer);
        ps = ks->GetPersistServer();
        bin = static_cast<nBinScriptServer*>(ps->GetLoader("nbinscriptserver"));
        ASSERT_NE(nullptr, bin);
    }

    /// saves with the binary saver, then restores the Tcl saver
    bool SaveBinary(nObject* obj, const std::string& path)
    {
        // The saver is switched back to Tcl even after a failed save, so later SaveAs calls in the
        // test write Tcl.
        ps->SetSaverClass("nbinscriptserver");
        const bool ok = obj->SaveAs(path.c_str());
        ps->SetSaverClass("ntclserver");
        return ok;
    }

    /// runs the bytes as a binary object file with a fresh ntestnode "/t"
    /// as working object; the printed text goes to out
    bool RunBytes(const std::string& bytes, std::string& out)
    {
        // The same file is rewritten each run, and any old "/t" is released, so each run starts on
        // a fresh ntestnode with default values; this is why cut-off runs expect i to be 0.
        const std::string path = Dir() + "run.o2";
        EXPECT_TRUE(testenv::WriteFile(path, bytes));
        nRoot* old = ks->Lookup("/t");
        if (old)
        {
            old->Release();
        }
        ks->New("ntestnode", "/t");
        // "/t" is pushed before the run and popped after it, and the EXPECT checks that RunScript
        // leaves the working object where it found it, even on failure.
        ks->PushCwd(ks->Lookup("/t"));
        nString result;
        // The loader prints its messages to stdout, so stdout is captured to compare them exactly.
        testing::internal::CaptureStdout();
        const bool ok = bin->RunScript(path.c_str(), result);
        out = testing::internal::GetCapturedStdout();
        EXPECT_EQ(ks->Lookup("/t"), ks->GetCwd()) << "the working object is restored";
        ks->PopCwd();
        return ok;
    }

    nPersistServer* ps = nullptr;
    nBinScriptServer* bin = nullptr;
};

TEST_F(BinScriptTest, SavedTreeHasTheFileLayout)
{
    nTestNode* obj = TestNode(ks->New("ntestnode", "/obj"));
    ks->New("ntestnode", "/obj/c");
    obj->isSet = true;
    obj->i = -2;
    obj->f = 1.5f;
    obj->s = "abc";
    obj->b = true;
    obj->o = ks->Lookup("/obj/c");
    const std::string path = Dir() + "obj.o2";
    ASSERT_TRUE(SaveBinary(obj, path));

    const std::string bytes = testenv::ReadFile(path);
    EXPECT_EQ(std::string("\x30\x42\x4f\x4f", 4), bytes.substr(0, 4)) << "the magic";
    // The head, the setall block of /obj, the creation of child "c", then "_sel .." back up to the
    // parent.
    const Bytes expected = Head("ntestnode")
                               .Raw(SetAll(-2, 1.5f, "abc", true, "/obj/c").data)
                               .Code("_new").Str("ntestnode").Str("c")
                               .Code("_sel").Str("..");
    EXPECT_EQ(expected.data, bytes);
    // the length field: int 4, float 4, "abc" 2 + 3, bool 1, "/obj/c" 2 + 6
    EXPECT_EQ(22, uint8_t(bytes[6 + 43 + 4]));
    // A successful save leaves no file matching "*.tmp*" in the folder.
    EXPECT_EQ(0, nFileServer2::Instance()->ListMatchingFiles(Dir().c_str(), "*.tmp*").Size());
}

TEST_F(BinScriptTest, ArgLengthCountsEncodedBytes)
{
    nCmdProtoNative proto("v_x_isbos", N_FOURCC('X', 'X', 'X', 'X'), nullptr);
    nCmd* cmd = proto.NewCmd();
    // The inputs are set in the prototype's input order: int, string, bool, object, string.
    cmd->In()->SetI(1);
    cmd->In()->SetS("abc");
    cmd->In()->SetB(true);
    cmd->In()->SetO(nullptr);
    cmd->In()->SetS(nullptr);
    // 4 + (2 + 3) + 1, an object that is none as "null", a null string empty
    EXPECT_EQ(4 + 5 + 1 + 6 + 2, nBinScriptServer::GetArgLength(cmd));
    proto.RelCmd(cmd);
}

TEST_F(BinScriptTest, RoundTripGivesTheTreeOfTheTclForm)
{
    nTestNode* top = TestNode(ks->New("ntestnode", "/top"));
    // Empty text, quotes, "$", brackets, a newline and non-ASCII UTF-8, all characters special in
    // Tcl or outside ASCII, to check the binary form carries them unchanged.
    const char* const strings[] = {"plain", "", "say \"hi\" $HOME [exit]", "line\nbreak", "Grüße ✓"};
    for (int i = 0; i < 5; i++)
    {
        nString path;
        path.Format("/top/s%d", i);
        static_cast<nEnv*>(ks->New("nenv", path.Get()))->SetS(strings[i]);
    }
    static_cast<nEnv*>(ks->New("nenv", "/top/int"))->SetI(-42);
    static_cast<nEnv*>(ks->New("nenv", "/top/float"))->SetF(0.1f);
    static_cast<nEnv*>(ks->New("nenv", "/top/bool"))->SetB(true);
    nTestNode* deep = TestNode(ks->New("ntestnode", "/top/mid/deep"));
    deep->isSet = true;
    deep->i = 7;
    deep->f = -3.25f;
    deep->s = "x y";
    deep->o = ks->Lookup("/top/s0");
    top->isSet = true;
    top->o = nullptr;

    // Each form gets its own folder so every save can keep the name top.o2.
    const std::string tclDir = testenv::MakeTempDir("tcl") + "/";
    const std::string binDir = testenv::MakeTempDir("bin") + "/";
    ASSERT_TRUE(top->SaveAs((tclDir + "top.o2").c_str()));
    ASSERT_TRUE(SaveBinary(top, binDir + "top.o2"));
    // The original tree is released so the load rebuilds /top from the file alone.
    top->Release();

    nObject* loaded = ks->Load((binDir + "top.o2").c_str());
    ASSERT_EQ(ks->Lookup("/top"), loaded);
    EXPECT_NE(nullptr, ks->Lookup("/sys/servers/persist/nbinscriptserver")) << "the file's head chose the loader";
    // Loading leaves the working object back at the root.
    EXPECT_EQ(ks->GetRoot(), ks->GetCwd());
    nTestNode* back = TestNode(ks->Lookup("/top/mid/deep"));
    ASSERT_NE(nullptr, back);
    EXPECT_EQ(-3.25f, back->f);
    EXPECT_EQ(ks->Lookup("/top/s0"), back->o) << "objects saved by path";
    EXPECT_EQ(0.1f, static_cast<nEnv*>(ks->Lookup("/top/float"))->GetF()) << "floats keep every bit";

    // the loaded tree saved as Tcl is the original's Tcl file
    const std::string againDir = testenv::MakeTempDir("again") + "/";
    ASSERT_TRUE(static_cast<nRoot*>(loaded)->SaveAs((againDir + "top.o2").c_str()));
    EXPECT_EQ(testenv::ReadFile(tclDir + "top.o2"), testenv::ReadFile(againDir + "top.o2"));

    // an object outside the tree loads unnamed, its commands go to it
    nTestValue* value = static_cast<nTestValue*>(ks->CreateInstance("ntestvalue"));
    value->value = 99;
    ASSERT_TRUE(SaveBinary(value, binDir + "value.o2"));
    value->Release();
    nObject* v = ks->Load((binDir + "value.o2").c_str());
    ASSERT_NE(nullptr, v);
    EXPECT_EQ(99, static_cast<nTestValue*>(v)->value);
    v->Release();
}

TEST_F(BinScriptTest, AChildMadeByACommandOrSelectedIsEnteredByASelectBlock)
{
    nTestNode* top = TestNode(ks->New("ntestnode", "/src"));
    TestNode(ks->New("ntestnode", "/src/made"))->i = 1;
    TestNode(ks->New("ntestnode", "/src/kept"))->i = 2;
    const std::string path = Dir() + "hand.o2";
    ASSERT_TRUE(WriteMadeAndSelectedChildren(bin, path, top));
    // "made" is entered by an "_sel" after the NCHD command that creates it (length 6, the 2 + 4
    // bytes of "made"); "kept" is entered by "_sel" alone. Each child's block ends with "_sel ..".
    const Bytes expected = Head("ntestnode")
                               .Code("NCHD").U16(6).Str("made")
                               .Code("_sel").Str("made")
                               .Raw(SetAll(1, 0.5f, "made", true, "null").data)
                               .Code("_sel").Str("..")
                               .Code("_sel").Str("kept")
                               .Raw(SetAll(2, 0.5f, "kept", true, "null").data)
                               .Code("_sel").Str("..");
    EXPECT_EQ(expected.data, testenv::ReadFile(path));

    // read where only "kept" exists: the command makes "made", each child
    // gets its own values, and the read ends where it began
    nRoot* dst = ks->New("ntestnode", "/dst");
    ks->New("ntestnode", "/dst/kept");
    ks->PushCwd(dst);
    nString result;
    EXPECT_TRUE(bin->RunScript(path.c_str(), result));
    EXPECT_EQ(dst, ks->GetCwd());
    ks->PopCwd();
    nTestNode* made = TestNode(ks->Lookup("/dst/made"));
    ASSERT_NE(nullptr, made);
    EXPECT_EQ(1, made->i);
    EXPECT_STREQ("made", made->s.Get());
    EXPECT_EQ(2, TestNode(ks->Lookup("/dst/kept"))->i);
    // "made" has no children, so the commands after its "_sel" set its values and made no further
    // nodes.
    EXPECT_EQ(nullptr, made->GetHead());
}

TEST_F(BinScriptTest, UnknownCommandsAreSkipped)
{
    std::string out;
    const Bytes file = Head("ntestnode")
                           .Code("ZZZZ").U16(3).Raw("abc")  // no such command
                           .Raw(SetAll(5, 0.5f, "ok", true, "null").data);
    EXPECT_TRUE(RunBytes(file.data, out));
    EXPECT_EQ("", out) << "skipped without a message";
    nTestNode* t = TestNode(ks->Lookup("/t"));
    EXPECT_EQ(5, t->i);
    EXPECT_EQ(nullptr, t->o) << "\"null\" is no object";

    // a known command whose arguments don't fill its length is not run,
    // and the block after it still is
    Bytes shortArgs;
    // A length of 4 holds only the int, so the setall's other arguments are missing.
    shortArgs.Code("SETA").U16(4).U32(1);
    Bytes longArgs = SetAll(2, 0, "", false, "null");
    // Byte 4, after the four-byte code, is the low byte of the length. Raising it by one and
    // appending a byte makes the block longer than its arguments use. Both blocks are skipped with
    // a message, and the third sets i to 3.
    longArgs.data[4] = char(longArgs.data[4] + 1);
    longArgs.Byte(0);
    EXPECT_TRUE(RunBytes(Head("ntestnode").Raw(shortArgs.data).Raw(longArgs.data)
                             .Raw(SetAll(3, 0, "", false, "/nowhere").data).data,
                         out));
    EXPECT_EQ("nBinScriptServer::ReadBlock(): broken arguments of cmd 'setall' skipped\n"
              "nBinScriptServer::ReadBlock(): broken arguments of cmd 'setall' skipped\n",
              out);
    t = TestNode(ks->Lookup("/t"));
    EXPECT_EQ(3, t->i);
    // "/nowhere" resolves to nothing, so o stays null.
    EXPECT_EQ(nullptr, t->o) << "a path to nothing is no object";
}

TEST_F(BinScriptTest, CutOffFileLoadsItsCompleteBlocks)
{
    const Bytes first = SetAll(1, 0, "first", false, "null");
    const Bytes child = Bytes().Code("_new").Str("ntestnode").Str("c");
    const Bytes second = SetAll(2, 0, "second", true, "null");
    const Bytes back = Bytes().Code("_sel").Str("..");
    const Bytes third = SetAll(3, 0, "third", false, "null");
    const std::string head = Head("ntestnode").data;
    // The head, then five blocks: set /t, create c, set c, return to /t, set /t again.
    const std::string whole = head + first.data + child.data + second.data + back.data + third.data;

    std::string out;
    ASSERT_TRUE(RunBytes(whole, out));
    EXPECT_EQ(3, TestNode(ks->Lookup("/t"))->i);
    EXPECT_EQ(2, TestNode(ks->Lookup("/t/c"))->i);

    // every cut: complete blocks are run, the cut one is not, nothing is read
    // past the end (the address sanitizer build checks that)
    // the offsets where each block ends
    size_t ends[5];
    // The end of `third` is whole.size(), which the loop never reaches, so it is left out.
    ends[0] = head.size();
    ends[1] = ends[0] + first.data.size();
    ends[2] = ends[1] + child.data.size();
    ends[3] = ends[2] + second.data.size();
    ends[4] = ends[3] + back.data.size();
    // Every length from the bare head up to one byte short of the whole file is run.
    for (size_t cut = head.size(); cut < whole.size(); cut++)
    {
        const bool atBlockEnd = std::find(std::begin(ends), std::end(ends), cut) != std::end(ends);
        const bool ok = RunBytes(whole.substr(0, cut), out);
        EXPECT_EQ(atBlockEnd, ok) << "cut at " << cut;
        EXPECT_EQ(atBlockEnd ? std::string() : "nBinScriptServer::RunScript(): '" + Dir() +
                                                     "run.o2' is cut off or broken, reading stopped!\n",
                  out)
            << "cut at " << cut;
        nTestNode* t = TestNode(ks->Lookup("/t"));
        nTestNode* c = TestNode(ks->Lookup("/t/c"));
        // Each effect appears only once its block is complete: a cut one byte into `second` leaves
        // c existing with i 0, and the run reports the file as broken.
        EXPECT_EQ(cut >= ends[1] ? 1 : 0, t->i) << "cut at " << cut;
        EXPECT_EQ(cut >= ends[2], nullptr != c) << "cut at " << cut;
        if (c)
        {
            EXPECT_EQ(cut >= ends[3] ? 2 : 0, c->i) << "cut at " << cut;
        }
    }
}

TEST_F(BinScriptTest, LengthsPastTheLimitsOrTheEndAreRefused)
{
    struct Case
    {
        const char* what;
        std::string bytes;
        bool runs;
        const char* printed;
    };
    const std::string head = Head("ntestnode").data;
    const std::string ok = SetAll(1, 0, "", false, "null").data;
    const std::string broken = "' is cut off or broken, reading stopped!\n";
    const std::string skipped = "nBinScriptServer::ReadBlock(): broken arguments of cmd 'setall' skipped\n";
    // Each bad part follows one good block, except the first case, whose head string overruns and
    // so runs nothing; hence the skip at 1179. In the last case the length 11 is 4 + 4 + 2 + 1
    // bytes, and the 60000-byte string inside it is refused while the next block is still found.
    const Case cases[] = {
        {"header string past the end", Bytes().Code("OOB0").U16(500).Raw("$parser:nbinscriptserver$").data, false,
         "' not a OOB0 file!\n"},
        {"argument length past the end", head + ok + Bytes().Code("SETA").U16(20000).Raw("abcd").data, false,
         broken.c_str()},
        {"skipped length past the end", head + ok + Bytes().Code("ZZZZ").U16(9).Raw("abcd").data, false,
         broken.c_str()},
        {"argument length over the limit",
         head + ok + Bytes().Code("ZZZZ").U16(40000).Raw(std::string(40000, 'x')).data, false, broken.c_str()},
        {"select path past the end", head + ok + Bytes().Code("_sel").U16(100).Raw("..").data, false,
         broken.c_str()},
        {"class name past the end", head + ok + Bytes().Code("_new").U16(65535).Raw("ntestnode").data, false,
         broken.c_str()},
        {"stray bytes after the last block", head + ok + "ab", false, broken.c_str()},
        // the block's own length still leads to the next block
        {"string length past its block",
         head + ok + Bytes().Code("SETA").U16(11).U32(7).U32(0).U16(60000).Byte(0).data, true, skipped.c_str()},
    };
    for (const Case& c : cases)
    {
        std::string out;
        EXPECT_EQ(c.runs, RunBytes(c.bytes, out)) << c.what;
        EXPECT_NE(std::string::npos, out.find(c.printed)) << c.what << ": " << out;
        // Compares pointers to pick out only the first case.
        if (c.what != cases[0].what)
        {
            EXPECT_EQ(1, TestNode(ks->Lookup("/t"))->i) << c.what << ": blocks before are kept";
        }
        // No cut or oversized "_new" block creates a child.
        EXPECT_EQ(nullptr, ks->Lookup("/t/ntestnode")) << c.what;
    }
}

TEST_F(BinScriptTest, TclFileIsRefused)
{
    nRoot* obj = ks->New("ntestnode", "/obj");
    const std::string path = Dir() + "tcl.o2";
    ASSERT_TRUE(obj->SaveAs(path.c_str()));
    obj->Release();
    // Recorded to check that failed runs leave the working object unchanged.
    nRoot* cwd = ks->GetCwd();
    // Preset so that the check below shows a failed run empties the result.
    nString result("stale");
    testing::internal::CaptureStdout();
    EXPECT_FALSE(bin->RunScript(path.c_str(), result));
    EXPECT_FALSE(bin->RunScript((Dir() + "missing.o2").c_str(), result));
    EXPECT_EQ("nBinScriptServer::GetHeader(): not a binary Ostrel persistent object file!\n"
              "nBinScriptServer::RunScript(): '" + path + "' not a OOB0 file!\n"
              "nBinScriptServer::RunScript(): could not open file '" + Dir() + "missing.o2'\n",
              testing::internal::GetCapturedStdout());
    EXPECT_STREQ("", result.Get());
    EXPECT_EQ(cwd, ks->GetCwd());
    EXPECT_EQ(nullptr, ks->Lookup("/obj"));

    // The binary loader only reads files: running code, calling functions and prompting all give
    // nothing.
    EXPECT_FALSE(bin->Run("puts x", result));
    EXPECT_FALSE(bin->RunFunction("f", result));
    EXPECT_STREQ("", bin->Prompt().Get());
}

TEST_F(BinScriptTest, UnworkableCreateOrSelectIsFatal)
{
    const struct
    {
        Bytes block;
        const char* regex;
    } cases[] = {
        {Bytes().Code("_new").Str("nnothing").Str("x"), "nBinScriptServer::ReadBlock\\(\\): '_new nnothing x' failed!"},
        {Bytes().Code("_sel").Str("nowhere"), "nBinScriptServer::ReadBlock\\(\\): '_sel nowhere' failed!"},
    };
    for (const auto& c : cases)
    {
        const std::string path = Dir() + "fatal.o2";
        ASSERT_TRUE(testenv::WriteFile(path, Head("ntestnode").data + c.block.data));
        nString result;
        // With the default fail-on-error, a "_new" of an unknown class or a "_sel" of a missing
        // path is fatal.
        EXPECT_OSTREL_FATAL(bin->RunScript(path.c_str(), result), c.regex);
    }

    // with fail-on-error off (the console) reading stops there with the
    // message; the blocks before it were run, none after it
    bin->SetFailOnError(false);
    for (const auto& c : cases)
    {
        const std::string path = Dir() + "stops.o2";
        nRoot* top = ks->New("nroot", "/top");
        ks->SetCwd(top);
        // The block before creates /top/before and returns with "..", so an "after" would land in
        // /top, or in /top/before if the return were lost, had reading gone on.
        ASSERT_TRUE(testenv::WriteFile(path, Head("nroot").data + Bytes().Code("_new").Str("nroot").Str("before").data +
                                                 Bytes().Code("_sel").Str("..").data + c.block.data +
                                                 Bytes().Code("_new").Str("nroot").Str("after").data));
        nString result;
        testing::internal::CaptureStdout();
        EXPECT_FALSE(bin->RunScript(path.c_str(), result));
        const std::string out = testing::internal::GetCapturedStdout();
        EXPECT_TRUE(std::regex_search(out, std::regex(c.regex))) << out;
        EXPECT_NE(nullptr, ks->Lookup("/top/before"));
        EXPECT_EQ(nullptr, ks->Lookup("/top/after"));
        EXPECT_EQ(nullptr, ks->Lookup("/top/before/after"));
        EXPECT_EQ(top, ks->GetCwd()) << "the working object is restored";
        top->Release();
    }
}

TEST_F(BinScriptTest, OversizeArgumentsAndShortWritesFailTheSave)
{
    nTestNode* obj = TestNode(ks->New("ntestnode", "/obj"));
    obj->isSet = true;
    obj->s = "old";
    const std::string path = Dir() + "obj.o2";
    ASSERT_TRUE(SaveBinary(obj, path));
    const std::string before = testenv::ReadFile(path);

    struct Case
    {
        size_t stringLength;
        const char* printed;
    };
    // 4 + 4 + 1 + 6 bytes besides the string's own 2 + n
    const Case cases[] = {
        {32767 - 17 + 1,
         "nBinScriptServer::WriteCmd(): arguments of cmd 'setall' need 32768 bytes, more than 32767!\n"},
        {70000, "nBinScriptServer::WriteCmd(): arguments of cmd 'setall' need 70017 bytes, more than 32767!\n"},
    };
    for (const Case& c : cases)
    {
        // The std::string is a temporary, so its text is handed over through c_str().
        obj->s = std::string(c.stringLength, 'x').c_str();
        testing::internal::CaptureStdout();
        EXPECT_FALSE(SaveBinary(obj, path));
        EXPECT_EQ(std::string(c.printed) + "nBinScriptServer::WriteEnd(): could not write file '" + path + "'!\n",
                  testing::internal::GetCapturedStdout());
        // A refused save leaves the previous file as it was and no temporary file behind.
        EXPECT_EQ(before, testenv::ReadFile(path)) << "the old file stays";
        EXPECT_EQ(0, nFileServer2::Instance()->ListMatchingFiles(Dir().c_str(), "*.tmp*").Size())
            << "no temporary file is left";
    }
    // 32750 characters need exactly 32767 bytes, the largest argument length accepted.
    obj->s = std::string(32767 - 17, 'x').c_str();
    ASSERT_TRUE(SaveBinary(obj, path)) << "the largest command that fits";
    obj->Release();
    ASSERT_NE(nullptr, ks->Load(path.c_str()));
    EXPECT_EQ(32767 - 17, TestNode(ks->Lookup("/obj"))->s.Length());

    // a full disk: writes past 256 bytes fail
    obj = TestNode(ks->Lookup("/obj"));
    obj->s = std::string(1000, 'y').c_str();
    const std::string full = testenv::ReadFile(path);
    struct rlimit oldLimit;
    ASSERT_EQ(0, getrlimit(RLIMIT_FSIZE, &oldLimit));
    struct rlimit small = oldLimit;
    // A soft file-size limit of 256 bytes makes larger writes fail. SIGXFSZ is ignored so the
    // process is not killed and the write returns an error instead, printed as "File too large".
    small.rlim_cur = 256;
    void (*oldHandler)(int) = signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(0, setrlimit(RLIMIT_FSIZE, &small));
    testing::internal::CaptureStdout();
    const bool saved = SaveBinary(obj, path);
    const std::string out = testing::internal::GetCapturedStdout();
    // The limit and the handler are restored right after the save, before any check runs.
    setrlimit(RLIMIT_FSIZE, &oldLimit);
    signal(SIGXFSZ, oldHandler);
    EXPECT_FALSE(saved);
    EXPECT_EQ("nBinScriptServer::WriteEnd(): could not write file '" + path + "' (write: File too large)!\n", out);
    EXPECT_EQ(full, testenv::ReadFile(path));

    // Failing to open the target file is fatal rather than a false return.
    EXPECT_OSTREL_FATAL(SaveBinary(obj, "/nonexistent-folder/obj.o2"),
                        "nBinScriptServer::WriteBegin\\(\\): failed to open file '/nonexistent-folder/obj.o2' for "
                        "writing!\n");
}
