/*
 * Checks the Tcl script server end to end through the ScriptTest fixture. Each test feeds script
 * text to Eval, or to the server's Run, RunScript and RunFunction, then compares the returned
 * text, the captured standard output or the state of kernel objects afterwards. Most tests are
 * tables of scripts and expected results run in order against one interpreter, so a case can
 * depend on the working object, objects or procedures left by earlier cases. Eval makes errors
 * non-fatal and prefixes them with "ERROR: ". The fatal path is checked separately with
 * EXPECT_OSTREL_FATAL after SetFailOnError(true).
 */
#include "scripttest.h"

#include "file/nfileserver2.h"
#include "kernel/nenv.h"
#include "signals/nsignalserver.h"
#include "support/testenv.h"

#include <functional>

TEST_F(ScriptTest, SelectingAndNamingObjects)
{
    struct Case
    {
        const char* script;
        const char* result;
    };
    // Order matters: after "sel /sys/servers", "new nroot a/b" is relative to that working object
    // and yields /sys/servers/a/b. "dir" lists each child name followed by a space, so one child
    // gives "b " and none gives "".
    const Case cases[] = {
        {"psel", "/"},
        {"sel /sys/servers", "/sys/servers"},
        {"psel", "/sys/servers"},
        {"new nroot a/b", "/sys/servers/a/b"},
        {"new nenv /x", "/x"},
        {"sel /sys/servers/a", "/sys/servers/a"},
        {"dir", "b "},
        {"exists b", "1"},
        {"exists /nothing", "0"},
        {"delete b", ""},
        {"exists b", "0"},
        {"dir", ""},
        {"sel ..", "/sys/servers"},
        {"new nnoclass y", "ERROR: "},
        {"delete /nothing", "ERROR: Object '/nothing' does not exist."},
        {"sel /nothing", "ERROR: Object '/nothing' does not exist."},
        {"new nroot", "ERROR: Syntax is 'name = new class name'"},
        {"delete", "ERROR: Syntax is 'delete name'"},
        {"sel", "ERROR: Syntax is 'name = sel name'"},
        {"psel x", "ERROR: Syntax is 'name = psel'"},
        {"dir x", "ERROR: Syntax is 'dir'"},
        {"get", "ERROR: Syntax is 'name = get filename'"},
        {"exit now", "ERROR: Syntax is 'exit'"},
        {"exists", "ERROR: Syntax is 'exists name'"},
        {"catch {sel /nothing} msg; set msg", "Object '/nothing' does not exist."},
    };
    // An unknown class fails with an empty error text; the reason appears only on standard output,
    // which is captured here and searched below.
    testing::internal::CaptureStdout();
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.result, Eval(c.script)) << c.script;
    }
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(std::string::npos, out.find("nKernelServer: Couldn't create object of class 'nnoclass'.\n")) << out;
    // The prompt follows the last select that succeeded ("sel .." from /sys/servers/a), not the
    // caught "sel /nothing" that failed.
    EXPECT_STREQ("/sys/servers> ", tcl->Prompt().Get());
}

TEST_F(ScriptTest, ObjectCommandsWithTypedArguments)
{
    // The working object becomes /n/first, so words starting with "." address it, and relative
    // paths such as "../second" resolve from it.
    ks->New("ntestnode", "/n/first");
    ks->New("ntestnode", "/n/second");
    ks->SetCwd(ks->Lookup("/n/first"));
    struct Case
    {
        const char* script;
        const char* result;
    };
    // In ".setall -1 1e3 :null: off null", ":null:" is stored as an empty string and read back as
    // null, "off" becomes false and "null" a null object; 1e3 comes back as "1000.0". The trailing
    // ".setall" and ".getname" errors cover a bad int, a bad float, a bad bool, an unknown object,
    // a missing argument and an extra one.
    const Case cases[] = {
        // one out-argument is the plain value, not a one-element list
        {".getfullname", "/n/first"},
        {"getname", "first"},
        {"../second.getname", "second"},
        {"./../second.getname", "second"},
        {"/n/second.getparent", "/n"},
        {".setall 5 0.25 {a b} yes /n/second", ""},
        {".getall", "5 0.25 {a b} true /n/second"},
        {".getpair", "5 {a b}"},
        {"lindex [.getpair] 1", "a b"},
        {"llength [.getpair]", "2"},
        {".setall -1 1e3 :null: off null", ""},
        {".getall", "-1 1000.0 :null: false null"},
        {".getlist", "1 {a b} {true null}"},
        {"/n.getchildren", "/n/first /n/second"},
        {"set x [.getpair]; lindex $x 0", "-1"},
        // what scripts get wrong is an error they can catch
        {"foo", "ERROR: unknown command 'foo'"},
        {"%s%n", "ERROR: unknown command '%s%n'"},
        {"/n.foo", "ERROR: Object '/n' doesn't accept command 'foo'"},
        {"/nothing.getname", "ERROR: Object '/nothing' does not exist."},
        {"/n.", "ERROR: No command."},
        {".setall x 1 s 1 null", "ERROR: Broken input args, object '/n/first', command 'setall'"},
        {".setall 1 x s 1 null", "ERROR: Broken input args, object '/n/first', command 'setall'"},
        {".setall 1 1 s maybe null", "ERROR: Broken input args, object '/n/first', command 'setall'"},
        {".setall 1 1 s 1 /nothing", "ERROR: Broken input args, object '/n/first', command 'setall'"},
        {".setall 1 1 s 1", "ERROR: Broken input args, object '/n/first', command 'setall'"},
        {".getname extra", "ERROR: Broken input args, object '/n/first', command 'getname'"},
        {"catch {foo} msg; set msg", "unknown command 'foo'"},
    };
    testing::internal::CaptureStdout();
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.result, Eval(c.script)) << c.script;
    }
    const std::string out = testing::internal::GetCapturedStdout();
    // An object argument that cannot be found is also logged on its own line, besides the
    // broken-args error.
    EXPECT_NE(std::string::npos, out.find("could not lookup '/nothing' as object!\n")) << out;
    EXPECT_NE(std::string::npos, out.find("*** Broken input args, object '/n/first', command 'setall'\n")) << out;
    EXPECT_NE(std::string::npos, out.find("*** Object '/n' doesn't accept command 'foo'\n")) << out;
    // The value -1 comes from the last setall in the table that succeeded; none of the broken
    // calls after it reached n_setall.
    nTestNode* first = static_cast<nTestNode*>(ks->Lookup("/n/first"));
    EXPECT_EQ(-1, first->i) << "a failed call changes nothing";
}

// object words reach their objects without Tcl's unknown-command path, and
// Tcl remembers where a word went: nothing of that may show, neither when
// the tree or the working object changes nor when a script defines the
// word as a procedure or replaces "unknown"
TEST_F(ScriptTest, ObjectWordsAnswerAsThroughUnknownWhateverScriptsDo)
{
    ks->New("ntestnode", "/n/first");
    ks->New("ntestnode", "/n/second");
    // Both words sit inside procedure bodies, so each call of the same procedure must reach the
    // object again. callname uses a word relative to the working object; callpath uses an absolute
    // path.
    Eval("proc callname {} { return [.getname] }");
    Eval("proc callpath {} { return [/n/first.getname] }");
    // Snapshot of every command name before the cases; the last case compares against it to show
    // that the procs, renames and namespace left the command set as it began.
    const std::string commands = Eval("lsort [info commands]");
    struct Case
    {
        std::function<void()> before;
        const char* script;
        const char* result;
    };
    // cwd builds a step that sets the working object before a case. The path pointer is captured
    // as is, so it must outlive the step; string literals do.
    auto cwd = [this](const char* path) { return [this, path] { ks->SetCwd(ks->Lookup(path)); }; };
    auto nothing = [] {};
    // Cases share state in order: the working object stays /n/second from the second case on, the
    // Release in the fourth removes /n/first for good, and each rename or proc stays until a later
    // case undoes it. With no "unknown" at all, the word fails as a plain Tcl invalid command.
    const Case cases[] = {
        {cwd("/n/first"), "callname", "first"},
        {cwd("/n/second"), "callname", "second"},
        {nothing, "callpath", "first"},
        {[this] { ks->Lookup("/n/first")->Release(); }, "callpath", "ERROR: Object '/n/first' does not exist."},
        {nothing, "unknown /n/second.getname", "second"},
        {nothing, "/n/second.foo", "ERROR: Object '/n/second' doesn't accept command 'foo'"},
        {nothing, "unknown /n/second.foo", "ERROR: Object '/n/second' doesn't accept command 'foo'"},
        {nothing, "unknown", "ERROR: No command."},
        // a procedure of the word's name wins, and leaves again
        {nothing, "proc .getname {} { return proc }; callname", "proc"},
        {nothing, "rename .getname {}; callname", "second"},
        // a script's own "unknown" gets the words while it stands
        {nothing, "rename unknown engine; proc unknown {args} { return \"script: $args\" }; callname",
         "script: .getname"},
        {nothing, "/n/second.getname", "script: /n/second.getname"},
        {nothing, "engine .getname", "second"},
        {nothing, "rename unknown {}; catch {callname} msg; set msg", "invalid command name \".getname\""},
        {nothing, "rename engine unknown; callname", "second"},
        {nothing, "namespace eval ns { namespace unknown nsunknown; proc nsunknown {args} { return ns } }", ""},
        {nothing, "namespace eval ns { .getname }", "ns"},
        {nothing, "namespace delete ns; lsort [info commands]", commands.c_str()},
    };
    // the object errors are logged as well
    testing::internal::CaptureStdout();
    for (const Case& c : cases)
    {
        // The step runs before the script, so a change to the tree or working object lands between
        // two calls of the same procedure.
        c.before();
        EXPECT_EQ(c.result, Eval(c.script)) << c.script;
    }
    // Captured only to keep the logged errors off the console; the text is not checked.
    testing::internal::GetCapturedStdout();
}

TEST_F(ScriptTest, PutsPrintsTheLastWord)
{
    struct Case
    {
        const char* script;
        const char* printed;
        const char* result;
    };
    const Case cases[] = {
        {"puts hello", "hello\n", "hello"},
        {"puts -nonewline hello", "hello", "hello"},
        {"puts one two", "two\n", "two"},
        {"puts stdout {%s %n %d}", "%s %n %d\n", "%s %n %d"},
        {"puts", "", ""},
        {"puts \"Grüße ✓\"", "Grüße ✓\n", "Grüße ✓"},
    };
    // Output is captured per case, so each printed text is compared alone. "puts one two" prints
    // and returns only "two", a bare "puts" prints nothing and returns "", and "%s %n %d" and
    // UTF-8 text pass through literally.
    for (const Case& c : cases)
    {
        testing::internal::CaptureStdout();
        const std::string result = Eval(c.script);
        EXPECT_EQ(c.printed, testing::internal::GetCapturedStdout()) << c.script;
        EXPECT_EQ(c.result, result) << c.script;
    }
}

TEST_F(ScriptTest, ExitMakesTheNextTriggerFalse)
{
    EXPECT_TRUE(tcl->Trigger());
    // exit does not stop the script: the rest still runs and gives "after". It only makes the next
    // Trigger false, once; the Trigger after that is true again.
    EXPECT_EQ("after", Eval("exit; set x after"));
    EXPECT_FALSE(tcl->Trigger());
    EXPECT_TRUE(tcl->Trigger());
}

TEST_F(ScriptTest, RunAndRunFunction)
{
    nString result;
    // Run defines OnStartup, and RunFunction calls it by name, leaving its return value in result.
    EXPECT_TRUE(tcl->Run("proc OnStartup {} { return started }", result));
    EXPECT_TRUE(tcl->RunFunction("OnStartup", result));
    EXPECT_STREQ("started", result.Get());
    EXPECT_EQ("3", Eval("expr {1 + 2}"));

    // With errors not fatal, a failing Run returns false, prints the Tcl error and leaves the bare
    // message in result; the "%s" in it comes out literally.
    tcl->SetFailOnError(false);
    testing::internal::CaptureStdout();
    EXPECT_FALSE(tcl->Run("error {bad %s thing}", result));
    EXPECT_EQ("*** Tcl error 'bad %s thing'\n", testing::internal::GetCapturedStdout());
    EXPECT_STREQ("bad %s thing", result.Get());
    tcl->SetFailOnError(true);
    // With errors fatal, the same kind of failure takes the fatal path, whose expected message is
    // a pattern, hence the escaped asterisks.
    EXPECT_OSTREL_FATAL(tcl->Run("nosuchproc", result), "\\*\\*\\* Tcl error 'unknown command 'nosuchproc''\n");
}

TEST_F(ScriptTest, ScriptFilesReadThroughTheFileServer)
{
    // The "scripts" assign points at the temporary folder, so "scripts:name" paths resolve through
    // the file server to files written here.
    nFileServer2::Instance()->SetAssign("scripts", Dir().c_str());
    // A return inside lib.tcl ends only that file: libValue stays 7, and main.tcl goes on to store
    // it in /v.
    ASSERT_TRUE(testenv::WriteFile(Dir() + "lib.tcl", "set libValue 7\nreturn\nset libValue 8\n"));
    ASSERT_TRUE(testenv::WriteFile(Dir() + "main.tcl", "source scripts:lib.tcl\nnew nenv /v\n/v.seti $libValue\n"));
    nString result;
    EXPECT_TRUE(tcl->RunScript("scripts:main.tcl", result));
    EXPECT_EQ(7, static_cast<nEnv*>(ks->Lookup("/v"))->GetI());

    ASSERT_TRUE(testenv::WriteFile(Dir() + "bad.tcl", "set a 1\n\nnosuchproc\n"));
    tcl->SetFailOnError(false);
    testing::internal::CaptureStdout();
    EXPECT_FALSE(tcl->RunScript("scripts:bad.tcl", result));
    EXPECT_EQ("*** Tcl error 'unknown command 'nosuchproc'' in file scripts:bad.tcl line 3.\n",
              testing::internal::GetCapturedStdout());
    EXPECT_EQ("ERROR: unknown command 'nosuchproc'", Eval("source scripts:bad.tcl"));
    EXPECT_NE(std::string::npos, Eval("set errorInfo").find("(file \"scripts:bad.tcl\" line 3)"));

    // a missing script is fatal, except where errors only print
    testing::internal::CaptureStdout();
    EXPECT_EQ("ERROR: Tcl_Eval(): could not open tcl script 'scripts:none.tcl'", Eval("source scripts:none.tcl"));
    EXPECT_FALSE(tcl->RunScript("scripts:none.tcl", result));
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(std::string::npos, out.find("*** Tcl error 'Tcl_Eval(): could not open tcl script 'scripts:none.tcl'' "
                                          "in file scripts:none.tcl line 0.\n"))
        << out;
    tcl->SetFailOnError(true);
    // With errors fatal, a missing file, a failing file and a source of a missing file through Run
    // all take the fatal path.
    EXPECT_OSTREL_FATAL(tcl->RunScript("scripts:none.tcl", result),
                        "Tcl_Eval\\(\\): could not open tcl script 'scripts:none.tcl'\n");
    EXPECT_OSTREL_FATAL(tcl->RunScript("scripts:bad.tcl", result),
                        "\\*\\*\\* Tcl error 'unknown command 'nosuchproc'' in file scripts:bad.tcl line 3.\n");
    EXPECT_OSTREL_FATAL(tcl->Run("source scripts:none.tcl", result),
                        "Tcl_Eval\\(\\): could not open tcl script 'scripts:none.tcl'\n");
}

TEST_F(ScriptTest, GetLoadsObjectFiles)
{
    nRoot* obj = ks->New("nroot", "/saved/thing");
    ks->New("nenv", "/saved/thing/e");
    const std::string path = Dir() + "thing.o2";
    // An nroot with an nenv child goes into one file, and a plain nobject into another, which get
    // rejects as not an nRoot.
    ASSERT_TRUE(obj->SaveAs(path.c_str()));
    nTestValue* value = static_cast<nTestValue*>(ks->CreateInstance("ntestvalue"));
    const std::string valuePath = Dir() + "value.o2";
    ASSERT_TRUE(value->SaveAs(valuePath.c_str()));
    value->Release();

    // get loads below the working object /loaded and returns the loaded object's full path, while
    // the working object stays /loaded, as psel shows.
    EXPECT_EQ("/loaded/thing", Eval("new nroot /loaded; sel /loaded; get " + path));
    EXPECT_EQ("/loaded", Eval("psel"));
    EXPECT_NE(nullptr, ks->Lookup("/loaded/thing"));
    EXPECT_EQ("ERROR: Could not load object '" + Dir() + "none.o2'", Eval("get " + Dir() + "none.o2"));
    EXPECT_EQ("ERROR: Could not load object '" + valuePath + "', not an nRoot", Eval("get " + valuePath));
    EXPECT_EQ("ERROR: Could not load object ''", Eval("get \"\""));
}

TEST_F(ScriptTest, AChildMadeByACommandOrSelectedIsEnteredOneTabDeeper)
{
    nTestNode* top = static_cast<nTestNode*>(ks->New("ntestnode", "/src"));
    // Distinct i values show after the run that each child received its own setall.
    static_cast<nTestNode*>(ks->New("ntestnode", "/src/made"))->i = 1;
    static_cast<nTestNode*>(ks->New("ntestnode", "/src/kept"))->i = 2;
    const std::string path = Dir() + "hand.o2";
    ASSERT_TRUE(WriteMadeAndSelectedChildren(tcl, path, top));
    // "made" is written as ".newchild" on the top object and then entered, while "kept" is only
    // entered with "sel kept". Each block closes with "sel ..", and floats are written with six
    // decimals.
    EXPECT_EQ("# ---\n"
              "# $parser:ntclserver$ $class:ntestnode$\n"
              "# ---\n"
              ".newchild \"made\"\n"
              "\tsel made\n"
              "\t.setall 1 0.500000 \"made\" true null\n"
              "sel ..\n"
              "\tsel kept\n"
              "\t.setall 2 0.500000 \"kept\" true null\n"
              "sel ..\n"
              "# ---\n"
              "# Eof\n",
              testenv::ReadFile(path));

    // run where only "kept" exists: the command makes "made", each child
    // gets its own values, and the run ends where it began
    nRoot* dst = ks->New("ntestnode", "/dst");
    ks->New("ntestnode", "/dst/kept");
    // With /dst as the working object, newchild makes /dst/made, and "sel kept" reaches the
    // existing /dst/kept.
    ks->PushCwd(dst);
    nString result;
    EXPECT_TRUE(tcl->RunScript(path.c_str(), result));
    // The "sel .." lines balance the "sel" lines, so the working object is /dst again after the
    // run.
    EXPECT_EQ(dst, ks->GetCwd());
    ks->PopCwd();
    nTestNode* made = static_cast<nTestNode*>(ks->Lookup("/dst/made"));
    ASSERT_NE(nullptr, made);
    EXPECT_EQ(1, made->i);
    EXPECT_STREQ("made", made->s.Get());
    EXPECT_EQ(2, static_cast<nTestNode*>(ks->Lookup("/dst/kept"))->i);
    EXPECT_EQ(nullptr, made->GetHead()) << "nothing made below the child";
}

TEST_F(ScriptTest, EmitAndPostSignals)
{
    nRoot* src = ks->New("nroot", "/src");
    nEnv* dst = static_cast<nEnv*>(ks->New("nenv", "/dst"));
    // addsignal gives /src an onhit signal taking one int; bindsignal routes it to /dst's seti
    // with 0 as its last argument. Emitting 12 therefore sets /dst to 12 at once.
    EXPECT_EQ("true", Eval("/src.addsignal v_onhit_i OHIT"));
    EXPECT_EQ("true", Eval("/src.bindsignal onhit /dst seti 0"));
    EXPECT_EQ("", Eval("emit /src.onhit 12"));
    EXPECT_EQ(12, dst->GetI());

    ks->SetCwd(src);
    testing::internal::CaptureStdout();
    EXPECT_EQ("ERROR: Object '/src' doesn't accept signal 'nosignal'", Eval("emit .nosignal"));
    EXPECT_EQ("ERROR: Broken input args, object '/src', signal 'onhit'", Eval("emit .onhit x"));
    // With no signal server yet, a well-formed post fails on the missing server, but a missing
    // argument or an unknown signal is reported before that.
    EXPECT_EQ("ERROR: Signal server not available, object '/src', command/signal 'onhit'",
              Eval("post 1.5 .onhit 3"));
    EXPECT_EQ("ERROR: Broken input args, object '/src', command/signal 'onhit'", Eval("post 1.5 .onhit"));
    EXPECT_EQ("ERROR: Object '/src' doesn't accept signal 'nothing'", Eval("post 1 .nothing"));
    // Only the start of the syntax message is compared.
    EXPECT_EQ(0u, Eval("emit").find("ERROR: Syntax is"));
    EXPECT_EQ(0u, Eval("post 1").find("ERROR: Syntax is"));
    testing::internal::GetCapturedStdout();

    // Once a signal server stands at this path, the same post succeeds.
    nSignalServer* signals = static_cast<nSignalServer*>(ks->New("nsignalserver", "/sys/servers/signals"));
    EXPECT_EQ("", Eval("post 1.5 .onhit 3"));
    EXPECT_EQ("", Eval("post later /dst.seti 4")) << "commands are posted too; no number means now";
    // Both posts, the signal and the /dst.seti command, wait in the server, so /dst still holds
    // the 12 from the emit.
    EXPECT_EQ(2, signals->GetNumPending());
    EXPECT_EQ(12, dst->GetI()) << "posted, not run";
}
