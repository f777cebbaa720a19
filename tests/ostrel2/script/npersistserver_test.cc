#include "scripttest.h"

#include "kernel/nenv.h"
#include "file/nfileserver2.h"
#include "kernel/npersistserver.h"
#include "kernel/ntimeserver.h"
#include "support/testenv.h"

#include <csignal>
#include <sys/resource.h>
#include <unistd.h>

namespace
{
const char* const Header = "# ---\n# $parser:ntclserver$ $class:nroot$\n# ---\n";
const char* const Trailer = "# ---\n# Eof\n";

nEnv* NewEnv(nKernelServer* ks, const char* path, const char* value)
{
    nEnv* env = static_cast<nEnv*>(ks->New("nenv", path));
    env->SetS(value);
    return env;
}
}

TEST_F(ScriptTest, SavedTreeIsTclObjectFileAndLoadsBack)
{
    nRoot* obj = ks->New("nroot", "/usr/obj");
    const char* tricky = "say \"hi\" $HOME [exit] back\\slash";
    NewEnv(ks, "/usr/obj/e", tricky);
    const std::string path = Dir() + "obj.o2";
    ASSERT_TRUE(obj->SaveAs(path.c_str()));
    EXPECT_EQ(std::string(Header) +
                  "new nenv e\n"
                  "\tsel e\n"
                  "\t.sets \"say \\\"hi\\\" \\$HOME \\[exit] back\\\\slash\"\n"
                  "sel ..\n" +
                  Trailer,
              testenv::ReadFile(path));
    EXPECT_EQ(0, nFileServer2::Instance()->ListMatchingFiles(Dir().c_str(), "*.tmp*").Size())
        << "the temporary file was renamed";

    obj->Release();
    nRoot* usr = ks->Lookup("/usr");
    ks->SetCwd(usr);
    nObject* loaded = ks->Load(path.c_str());
    ASSERT_NE(nullptr, loaded);
    EXPECT_EQ(ks->Lookup("/usr/obj"), loaded) << "named after the file, under the working object";
    EXPECT_EQ(usr, ks->GetCwd()) << "the working object is restored";
    nEnv* env = static_cast<nEnv*>(ks->Lookup("/usr/obj/e"));
    ASSERT_NE(nullptr, env);
    EXPECT_STREQ(tricky, env->GetS());
}

TEST_F(ScriptTest, EveryValueSurvivesSaveAndLoad)
{
    // strings Tcl would read differently unless quoted right, and UTF-8
    const char* const strings[] = {
        "plain", "", "two  blanks", "\"quoted\"", "$var", "${brace}", "[cmd arg]", "]", "\\", "trail\\",
        "\\n stays", "line\nbreak", "{open", "close}", ";", "#hash", "Grüße, ✓ ☃", "%s%n%d",
    };
    const int num = int(sizeof(strings) / sizeof(strings[0]));
    nTestNode* top = static_cast<nTestNode*>(ks->New("ntestnode", "/top"));
    for (int i = 0; i < num; i++)
    {
        nString path;
        path.Format("/top/s%d", i);
        NewEnv(ks, path.Get(), strings[i]);
    }
    static_cast<nEnv*>(ks->New("nenv", "/top/int"))->SetI(-42);
    static_cast<nEnv*>(ks->New("nenv", "/top/float"))->SetF(0.125f);
    static_cast<nEnv*>(ks->New("nenv", "/top/bool"))->SetB(true);
    // a node two levels down referring to another node, and a name that
    // needs quoting
    nTestNode* deep = static_cast<nTestNode*>(ks->New("ntestnode", "/top/mid/deep"));
    ks->New("nroot", "/top/odd name$");
    deep->isSet = true;
    deep->i = 7;
    deep->f = 2.5f;
    deep->s = "x y";
    deep->b = true;
    deep->o = top;

    const std::string path = Dir() + "top.o2";
    ASSERT_TRUE(top->SaveAs(path.c_str()));
    const std::string text = testenv::ReadFile(path);
    EXPECT_NE(std::string::npos, text.find("new ntestnode deep\n\t\tsel deep\n\t\t.setall 7 2.500000 \"x y\" true /top\n\tsel ..\n"))
        << text;
    EXPECT_NE(std::string::npos, text.find("new nroot \"odd name\\$\"\n\tsel \"odd name\\$\"\n")) << text;
    top->Release();

    ASSERT_NE(nullptr, ks->Load(path.c_str()));
    for (int i = 0; i < num; i++)
    {
        nString envPath;
        envPath.Format("/top/s%d", i);
        nEnv* env = static_cast<nEnv*>(ks->Lookup(envPath.Get()));
        ASSERT_NE(nullptr, env) << envPath.Get();
        EXPECT_STREQ(strings[i], env->GetS()) << envPath.Get();
    }
    EXPECT_EQ(-42, static_cast<nEnv*>(ks->Lookup("/top/int"))->GetI());
    EXPECT_EQ(0.125f, static_cast<nEnv*>(ks->Lookup("/top/float"))->GetF());
    EXPECT_TRUE(static_cast<nEnv*>(ks->Lookup("/top/bool"))->GetB());
    nTestNode* loadedDeep = static_cast<nTestNode*>(ks->Lookup("/top/mid/deep"));
    ASSERT_NE(nullptr, loadedDeep);
    EXPECT_EQ(7, loadedDeep->i);
    EXPECT_EQ(2.5f, loadedDeep->f);
    EXPECT_STREQ("x y", loadedDeep->s.Get());
    EXPECT_TRUE(loadedDeep->b);
    EXPECT_EQ(ks->Lookup("/top"), loadedDeep->o);
    EXPECT_NE(nullptr, ks->Lookup("/top/odd name$"));
}

TEST_F(ScriptTest, SaveLevelAboveZeroKeepsOnlyStructure)
{
    nRoot* obj = ks->New("nroot", "/obj");
    NewEnv(ks, "/obj/e", "dropped");
    nPersistServer* ps = ks->GetPersistServer();
    ps->SetSaveLevel(1);
    const std::string path = Dir() + "obj.o2";
    ASSERT_TRUE(obj->SaveAs(path.c_str()));
    ps->SetSaveLevel(0);
    EXPECT_EQ(std::string(Header) + "new nenv e\n\tsel e\nsel ..\n" + Trailer, testenv::ReadFile(path));
}

TEST_F(ScriptTest, CloneReplaysCommandsOnNewObjects)
{
    nRoot* obj = ks->New("nroot", "/src/obj");
    NewEnv(ks, "/src/obj/a", "first");
    nTestNode* b = static_cast<nTestNode*>(ks->New("ntestnode", "/src/obj/b"));
    b->isSet = true;
    b->i = 3;
    b->s = "second";
    NewEnv(ks, "/src/obj/b/c", "third");
    nRoot* dst = ks->New("nroot", "/dst");
    ks->SetCwd(dst);

    nObject* clone = obj->Clone("copy");
    ASSERT_NE(nullptr, clone);
    EXPECT_EQ(ks->Lookup("/dst/copy"), clone) << "named clone relative to the working object";
    EXPECT_EQ(dst, ks->GetCwd());
    EXPECT_EQ(clone, ks->GetPersistServer()->GetClone());
    EXPECT_EQ(nPersistServer::SAVEMODE_FOLD, ks->GetPersistServer()->GetSaveMode());
    EXPECT_STREQ("first", static_cast<nEnv*>(ks->Lookup("/dst/copy/a"))->GetS());
    nTestNode* bCopy = static_cast<nTestNode*>(ks->Lookup("/dst/copy/b"));
    ASSERT_NE(nullptr, bCopy);
    EXPECT_STREQ("ntestnode", bCopy->GetClass()->GetName());
    EXPECT_EQ(3, bCopy->i);
    EXPECT_STREQ("second", bCopy->s.Get());
    EXPECT_STREQ("third", static_cast<nEnv*>(ks->Lookup("/dst/copy/b/c"))->GetS());

    // an object outside the tree clones unnamed
    nTestValue* value = static_cast<nTestValue*>(ks->CreateInstance("ntestvalue"));
    value->value = 99;
    nTestValue* valueCopy = static_cast<nTestValue*>(value->Clone(nullptr));
    ASSERT_NE(nullptr, valueCopy);
    EXPECT_NE(value, valueCopy);
    EXPECT_EQ(99, valueCopy->value);
    valueCopy->Release();
    value->Release();
}

TEST_F(ScriptTest, ACloneInsideItsOriginalIsRefused)
{
    nRoot* src = ks->New("nroot", "/src");
    NewEnv(ks, "/src/a", "first");
    ks->New("nroot", "/dst");
    ks->SetCwd(src);
    // each would copy the copy again, until the stack runs out
    const std::string refused[] = {"/src.clone copy", "/src.clone /src/x/y", "/src.clone .",
                                   "/src.clone ../src/in", "/src.clone /new/../src/in", "/src.clone /src/a"};
    for (const std::string& script : refused)
    {
        testing::internal::CaptureStdout();
        const std::string result = Eval(script);
        const std::string out = testing::internal::GetCapturedStdout();
        EXPECT_EQ("null", result) << script;
        EXPECT_NE(std::string::npos, out.find("' lies inside '/src'; not cloned!")) << script << ": " << out;
        EXPECT_EQ(nullptr, src->GetHead()->GetSucc()) << script << ": the original is untouched";
        EXPECT_EQ(nullptr, src->GetHead()->GetHead()) << script;
        EXPECT_EQ(src, ks->GetCwd());
    }
    EXPECT_EQ(nullptr, ks->Lookup("/new")) << "nothing made on the way";
    EXPECT_EQ(nPersistServer::SAVEMODE_FOLD, ks->GetPersistServer()->GetSaveMode());

    // a name the kernel cannot make is a message, not the end of the program
    ks->SetCwd(ks->Lookup("/dst"));
    testing::internal::CaptureStdout();
    Eval("/src.clone \"\"");
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(std::string::npos, out.find("clone: could not create ''")) << out;

    // beside the original, or with a climb that ends outside it, is fine
    EXPECT_EQ("/copy", Eval("/src.clone /src/../copy"));
    EXPECT_STREQ("first", static_cast<nEnv*>(ks->Lookup("/copy/a"))->GetS());
    EXPECT_EQ("/dst/src", Eval("/src.clone src"));
    EXPECT_NE(nullptr, ks->Lookup("/dst/src/a"));
}

TEST_F(ScriptTest, ScriptsCannotDeleteTheKernelsObjects)
{
    // each would leave the kernel a freed server or variable to use later
    struct Case
    {
        const char* path;
        const char* message;
    };
    const Case cases[] = {
        {"/sys/servers/file2", "delete: '/sys/servers/file2' belongs to the kernel and is not deleted!\n"},
        {"/sys/servers/time", "delete: '/sys/servers/time' belongs to the kernel and is not deleted!\n"},
        {"/sys/servers/remote", "delete: '/sys/servers/remote' belongs to the kernel and is not deleted!\n"},
        {"/sys/servers/persist", "delete: '/sys/servers/persist' belongs to the kernel and is not deleted!\n"},
        {"/sys/var/mem_totalsize", "delete: '/sys/var/mem_totalsize' belongs to the kernel and is not deleted!\n"},
        {"/sys/var", "delete: '/sys/var' holds '/sys/var/mem_highwatersize', which belongs to the kernel; not deleted!\n"},
    };
    for (const Case& c : cases)
    {
        nRoot* before = ks->Lookup(c.path);
        ASSERT_NE(nullptr, before) << c.path;
        testing::internal::CaptureStdout();
        EXPECT_EQ("", Eval(std::string("delete ") + c.path));
        EXPECT_EQ(c.message, testing::internal::GetCapturedStdout());
        EXPECT_EQ(before, ks->Lookup(c.path));
    }
    EXPECT_EQ(static_cast<nRoot*>(ks->GetFileServer()), ks->Lookup("/sys/servers/file2"));
    EXPECT_EQ(static_cast<nRoot*>(ks->GetTimeServer()), ks->Lookup("/sys/servers/time"));
    ks->UpdateMemoryStats();

    // other objects under /sys still go
    ks->New("nroot", "/sys/share/mine");
    EXPECT_EQ("", Eval("delete /sys/share/mine"));
    EXPECT_EQ(nullptr, ks->Lookup("/sys/share/mine"));
}

TEST_F(ScriptTest, ObjectOutsideTreeLoadsUnnamed)
{
    nTestValue* value = static_cast<nTestValue*>(ks->CreateInstance("ntestvalue"));
    value->value = 42;
    const std::string path = Dir() + "value.o2";
    ASSERT_TRUE(value->SaveAs(path.c_str()));
    value->Release();
    EXPECT_EQ("# ---\n# $parser:ntclserver$ $class:ntestvalue$\n# ---\n.setvalue 42\n# ---\n# Eof\n",
              testenv::ReadFile(path));

    nObject* loaded = ks->Load(path.c_str());
    ASSERT_NE(nullptr, loaded);
    EXPECT_STREQ("ntestvalue", loaded->GetClass()->GetName());
    EXPECT_EQ(42, static_cast<nTestValue*>(loaded)->value) << "commands naming no object reach it";
    EXPECT_EQ(nullptr, ks->Lookup("/value"));
    EXPECT_EQ(nullptr, nScriptServer::GetCurrentLoadObject());
    loaded->Release();
}

TEST_F(ScriptTest, BrokenHeadsLoadNothing)
{
    struct Case
    {
        const char* what;
        std::string head;
        const char* message;
    };
    // the class definition opens at byte 245 and closes at byte 257
    const std::string padding(224, ' ');
    const Case cases[] = {
        {"class cut off by byte 255", "# $parser:ntclserver$" + padding + "$class:nroot$\n",
         "$...$ definition in object file outside first 256 bytes!\n"},
        {"no colon", "# $parser ntclserver$ $class:nroot$\n", "$...$ definition in object file broken!\n"},
        {"no class", "# $parser:ntclserver$\n", ""},
        {"empty file", "", ""},
        {"parser of no script server", "# $parser:nenv$ $class:nroot$\n",
         "nPersistServer: 'nenv' is no script server class!\n"},
        {"unknown class", "# $parser:ntclserver$ $class:nnothing$\n",
         "nPersistServer: Could not load object '"},
    };
    for (const Case& c : cases)
    {
        const std::string path = Dir() + "broken.o2";
        ASSERT_TRUE(testenv::WriteFile(path, c.head + "new nroot child\n"));
        testing::internal::CaptureStdout();
        nObject* obj = ks->Load(path.c_str());
        const std::string out = testing::internal::GetCapturedStdout();
        EXPECT_EQ(nullptr, obj) << c.what;
        EXPECT_EQ(nullptr, ks->Lookup("/broken")) << c.what << ": nothing was created";
        EXPECT_EQ(0u, out.find(c.message)) << c.what << ": " << out;
    }
}

TEST_F(ScriptTest, LoadingNeverOverwrites)
{
    nRoot* saved = ks->New("nroot", "/tmp/b");
    const std::string path = Dir() + "a/b.o2";
    ASSERT_TRUE(testenv::WriteFile(path, ""));
    ASSERT_TRUE(saved->SaveAs(path.c_str()));
    ks->SetCwd(ks->Lookup("/tmp"));
    EXPECT_OSTREL_FATAL(ks->Load(path.c_str()), "nPersistServer: trying to overwrite existing object '/tmp/b'!\n");
}

TEST_F(ScriptTest, FolderObjectLoadsFromMainFile)
{
    nRoot* obj = ks->New("nroot", "/tmp/whatever");
    NewEnv(ks, "/tmp/whatever/e", "inside");
    const std::string folder = Dir() + "ship";
    ASSERT_TRUE(testenv::WriteFile(folder + "/_main.o2", ""));
    ASSERT_TRUE(obj->SaveAs((folder + "/_main.o2").c_str()));

    nObject* loaded = ks->Load(folder.c_str());
    ASSERT_NE(nullptr, loaded);
    EXPECT_EQ(ks->Lookup("/ship"), loaded) << "named after the folder";
    EXPECT_STREQ("inside", static_cast<nEnv*>(ks->Lookup("/ship/e"))->GetS());

    EXPECT_EQ(nullptr, ks->Load((Dir() + "missing.o2").c_str()));
}

TEST_F(ScriptTest, FailedWritesKeepTheOldFile)
{
    nRoot* obj = ks->New("nroot", "/obj");
    for (int i = 0; i < 50; i++)
    {
        nString path;
        path.Format("/obj/e%d", i);
        NewEnv(ks, path.Get(), "old value");
    }
    const std::string path = Dir() + "obj.o2";
    ASSERT_TRUE(obj->SaveAs(path.c_str()));
    const std::string before = testenv::ReadFile(path);
    static_cast<nEnv*>(ks->Lookup("/obj/e0"))->SetS("new value");

    // a full disk: writes past 256 bytes fail
    struct rlimit oldLimit;
    ASSERT_EQ(0, getrlimit(RLIMIT_FSIZE, &oldLimit));
    struct rlimit small = oldLimit;
    small.rlim_cur = 256;
    void (*oldHandler)(int) = signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(0, setrlimit(RLIMIT_FSIZE, &small));
    testing::internal::CaptureStdout();
    const bool saved = obj->SaveAs(path.c_str());
    const std::string out = testing::internal::GetCapturedStdout();
    setrlimit(RLIMIT_FSIZE, &oldLimit);
    signal(SIGXFSZ, oldHandler);

    EXPECT_FALSE(saved);
    EXPECT_NE(std::string::npos, out.find("nTclServer::WriteEnd(): could not write file '" + path + "' (write: File too large)!\n")) << out;
    EXPECT_EQ(before, testenv::ReadFile(path));
    EXPECT_EQ(0, nFileServer2::Instance()->ListMatchingFiles(Dir().c_str(), "*.tmp*").Size())
        << "no temporary file is left";

    // a file that cannot be opened at all
    EXPECT_OSTREL_FATAL(obj->SaveAs("/nonexistent-folder/obj.o2"),
                        "nTclServer::WriteBegin\\(\\): failed to open file '/nonexistent-folder/obj.o2' for "
                        "writing!\nnPersistServer: could not open file '/nonexistent-folder/obj.o2' for "
                        "writing!\n(.|\n)*nRoot::SaveAs\\(\\): BeginObject\\(\\) failed!");
}

TEST_F(ScriptTest, SaverIsChosenByClassName)
{
    nPersistServer* ps = ks->GetPersistServer();
    EXPECT_STREQ("ntclserver", ps->GetSaverClass());
    EXPECT_EQ("ntclserver", Eval("/sys/servers/persist.getsaverclass"));

    ps->SetSaverClass("nscriptserver");
    EXPECT_STREQ("nscriptserver", ps->GetSaverClass());
    nRoot* base = ks->Lookup("/sys/servers/persist/nscriptserver");
    ASSERT_NE(nullptr, base) << "other savers live under the persist server";
    EXPECT_EQ(base, ps->GetLoader("nscriptserver")) << "created once";

    testing::internal::CaptureStdout();
    ps->SetSaverClass("nenv");
    ps->SetSaverClass("nnothing");
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_STREQ("nscriptserver", ps->GetSaverClass()) << "unusable names keep the saver";
    EXPECT_EQ("nPersistServer: 'nenv' is no script server class!\n"
              "nPersistServer: 'nnothing' is no script server class!\n",
              out);
    ps->SetSaverClass("");
    EXPECT_STREQ("nscriptserver", ps->GetSaverClass());

    Eval("/sys/servers/persist.setsaverclass ntclserver; /sys/servers/persist.setsavelevel 2");
    EXPECT_STREQ("ntclserver", ps->GetSaverClass());
    EXPECT_EQ("2", Eval("/sys/servers/persist.getsavelevel"));
}

TEST_F(ScriptTest, BaseScriptServerDoesNothing)
{
    nScriptServer* base = static_cast<nScriptServer*>(ks->New("nscriptserver", "/base"));
    nString result;
    EXPECT_FALSE(base->Run("puts x", result));
    EXPECT_FALSE(base->RunFunction("f", result));
    EXPECT_FALSE(base->RunScript("x.tcl", result));
    EXPECT_EQ(nullptr, base->WriteBegin("x.o2", base));
    EXPECT_STREQ("", base->Prompt().Get());
    EXPECT_TRUE(base->GetFailOnError());
    EXPECT_TRUE(base->Trigger());
    base->SetQuitRequested(true);
    EXPECT_FALSE(base->Trigger());
    EXPECT_TRUE(base->Trigger()) << "only the first trigger after the request";
}

TEST_F(ScriptTest, ScriptsCannotDeleteWhatRunsThem)
{
    // an object file that deletes the servers loading it, an object above
    // them and the object being loaded: each is refused, the load goes on
    const std::string path = Dir() + "obj.o2";
    ASSERT_TRUE(testenv::WriteFile(path, std::string(Header) +
                                             "delete /sys/servers/script\n"
                                             "delete /sys/servers/persist\n"
                                             "delete /sys\n"
                                             "delete /obj\n"
                                             "new nenv after\n" +
                                             Trailer));
    testing::internal::CaptureStdout();
    nObject* obj = ks->Load(path.c_str());
    const std::string out = testing::internal::GetCapturedStdout();
    ASSERT_NE(nullptr, obj);
    EXPECT_EQ(obj, ks->Lookup("/obj"));
    EXPECT_NE(nullptr, ks->Lookup("/obj/after")) << "the load completes";
    EXPECT_EQ(tcl, ks->Lookup("/sys/servers/script"));
    EXPECT_EQ(ks->GetPersistServer(), ks->Lookup("/sys/servers/persist"));
    EXPECT_EQ("delete: '/sys/servers/script' is running a script or a load and is not deleted!\n"
              "delete: '/sys/servers/persist' is running a script or a load and is not deleted!\n"
              "delete: '/sys' holds '/sys/servers/persist', which is running a script or a load; not deleted!\n"
              "delete: '/obj' is running a script or a load and is not deleted!\n",
              out);

    // a command typed at the console runs in the script server too
    testing::internal::CaptureStdout();
    EXPECT_EQ("", Eval("delete /sys/servers/script"));
    EXPECT_EQ("delete: '/sys/servers/script' is running a script or a load and is not deleted!\n",
              testing::internal::GetCapturedStdout());
    EXPECT_EQ(tcl, ks->Lookup("/sys/servers/script"));

    // once the load is over the loaded object can go
    EXPECT_EQ("", Eval("delete /obj"));
    EXPECT_EQ(nullptr, ks->Lookup("/obj"));
}

// inside a use that defers deletes, a delete that would be refused waits for
// the use's end; one that would not is carried out at once
TEST_F(ScriptTest, ADeferringUseReleasesRefusedDeletesWhenItEnds)
{
    ks->New("nroot", "/ui/dialog/ok");
    ks->New("nroot", "/ui/other");
    testing::internal::CaptureStdout();
    {
        nRoot::InUse dispatch(ks->Lookup("/ui"), nRoot::InUse::Defer);
        nRoot::InUse nested(ks->Lookup("/ui"), nRoot::InUse::Defer);
        nRoot::InUse command(ks->Lookup("/ui/dialog/ok"));
        EXPECT_EQ("", Eval("delete /ui/dialog; delete /ui/dialog/ok; delete /ui/other"));
        EXPECT_NE(nullptr, ks->Lookup("/ui/dialog/ok"));
        EXPECT_EQ(nullptr, ks->Lookup("/ui/other"));
        // above the deferring use: refused as before
        EXPECT_EQ("", Eval("delete /"));
    }
    EXPECT_EQ(nullptr, ks->Lookup("/ui/dialog"));
    EXPECT_NE(nullptr, ks->Lookup("/ui"));

    // still used by an outer scope when the deferring one ends: kept, said so
    ks->New("nroot", "/ui/busy");
    {
        nRoot::InUse outer(ks->Lookup("/ui/busy"));
        {
            nRoot::InUse dispatch(ks->Lookup("/ui"), nRoot::InUse::Defer);
            Eval("delete /ui/busy");
        }
        EXPECT_NE(nullptr, ks->Lookup("/ui/busy"));
    }
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ("delete: '/' holds '/sys/servers/script', which is running a script or a load; not deleted!\n"
              "delete: '/ui/busy' is still running a script or a load and is not deleted!\n",
              out);
}

TEST_F(ScriptTest, ALoadReturnsToTheRootWhenItsWorkingObjectWasDeleted)
{
    // the working object before the load is not running anything, so the
    // file may delete it; the load then returns to the root, not to the
    // freed object
    ks->New("nroot", "/away/deep");
    ks->SetCwd(ks->Lookup("/away/deep"));
    const std::string path = Dir() + "obj.o2";
    ASSERT_TRUE(testenv::WriteFile(path, std::string(Header) + "delete /away\nnew nenv after\n" + Trailer));
    ASSERT_NE(nullptr, ks->GetPersistServer()->LoadObject(path.c_str(), "/obj"));
    EXPECT_EQ(nullptr, ks->Lookup("/away"));
    EXPECT_NE(nullptr, ks->Lookup("/obj/after"));
    EXPECT_EQ(ks->GetRoot(), ks->GetCwd());
    EXPECT_EQ("/", Eval("psel"));
}

TEST_F(ScriptTest, SaveWritesTheObjectToAFileOfItsOwnNameThroughTheCommandToo)
{
    // a name without a folder is a file in the process's working folder
    char* previous = getcwd(nullptr, 0);
    ASSERT_NE(nullptr, previous);
    ASSERT_EQ(0, chdir(Dir().c_str()));
    nRoot* obj = ks->New("nroot", "/usr/kept");
    NewEnv(ks, "/usr/kept/e", "first");
    const bool saved = obj->Save();
    const std::string first = testenv::ReadFile(Dir() + "kept");
    static_cast<nEnv*>(ks->Lookup("/usr/kept/e"))->SetS("second");
    const std::string byCommand = Eval("/usr/kept.save");
    const std::string second = testenv::ReadFile(Dir() + "kept");
    ASSERT_EQ(0, chdir(previous));
    free(previous);

    EXPECT_TRUE(saved);
    EXPECT_NE(std::string::npos, first.find(".sets \"first\"")) << first;
    EXPECT_EQ("true", byCommand);
    EXPECT_NE(std::string::npos, second.find(".sets \"second\"")) << second;
    // saveas names the file itself
    EXPECT_EQ("true", Eval("/usr/kept.saveas " + Dir() + "other.o2"));
    EXPECT_EQ(second, testenv::ReadFile(Dir() + "other.o2"));
}
