//------------------------------------------------------------------------------
//  Console server: editing, history, running lines, taking keys from the
//  mappings, the log display and the watchers. Keys arrive as the window
//  sends them (key_down, char, key_up) through the input server's frame.
//------------------------------------------------------------------------------
#include "input/nkey.h"
#include "misc/nconserver.h"
#include "support/cmdcall.h"
#include "support/inputworld.h"
#include "support/ostrel2/engineworld.h"
#include "support/ostrel2/ntestgfxserver.h"

#include <string>
#include <vector>

namespace
{
/// the input world's helpers over the engine world: the console, the input
/// server, the recording script server and the text double, which keeps
/// every text the console draws
class ConServerTest : public InputWorld
{
protected:
    // Registers the recording script server class and names the script and input server classes
    // before the world starts. The Get calls below cast the script and gfx servers to the
    // recording and test classes.
    void SetUp() override
    {
        this->world.AddClasses(
            [](nKernelServer* ks) { N_ADD_MODULE(ks, "nrecordingscriptserver", nRecordingScriptServer); });
        this->world.SetServerClass(nServerTable::Script, "nrecordingscriptserver");
        this->world.SetServerClass(nServerTable::Input, "ninputserver");
        this->world.UseGfxDouble();
        this->world.Start({nServerTable::Console, nServerTable::Script, nServerTable::Gfx});
        this->ks = this->world.Kernel();
        this->log = &this->world.Log();
        this->script = this->world.Get<nRecordingScriptServer>(nServerTable::Script);
        this->input = this->world.Get<nInputServer>(nServerTable::Input);
        this->gfx = this->world.Get<nTestGfxServer>(nServerTable::Gfx);
        // The double's display mode is read, changed and written back, so only its height differs.
        nDisplayMode2 mode = this->gfx->GetDisplayMode();
        // ten lines of 16 pixels
        mode.SetHeight(160);
        this->gfx->SetDisplayMode(mode);
        this->con = this->world.Get<nConServer>(nServerTable::Console);
        // Every test starts with the console open, and a test that needs it closed calls Close
        // itself.
        this->con->Open();
    }
    void TearDown() override { this->world.Stop(); }

    /// runs one frame of actions: "t:text" types the characters, "k:name"
    /// presses and releases a key, "d:name" / "u:name" only press or
    /// release it
    void Keys(const std::vector<std::string>& actions)
    {
        // The first character of an action picks its kind and the text from index 2 on is its
        // argument, so "t:ab" types "ab". An action shorter than two characters makes substr throw
        // std::out_of_range.
        for (const std::string& a : actions)
        {
            const std::string arg = a.substr(2);
            if ('t' == a[0])
            {
                for (char c : arg)
                {
                    // Each character is looked up by its one-character name, except space, which
                    // is given N_KEY_SPACE directly. The character itself goes along with the key
                    // as the typed char.
                    const int key = (' ' == c) ? int(N_KEY_SPACE) : nKeyFromName(std::string(1, c).c_str());
                    TypeKey(key, c);
                }
                // Typed text skips the press and release branches below.
                continue;
            }
            const int key = nKeyFromName(arg.c_str());
            // "k" passes both tests, so the key goes down and up in the same frame. "d" and "u"
            // let a modifier such as ctrl stay held across the actions between them.
            if ('k' == a[0] || 'd' == a[0])
            {
                KeyDown(key);
            }
            if ('k' == a[0] || 'u' == a[0])
            {
                KeyUp(key);
            }
        }
        // All the actions make up one frame. The time is advanced before Frame sees it, so the
        // first frame runs at 10.1.
        Frame(this->time += 0.1);
    }

    /// every drawn text, joined
    std::string Drawn()
    {
        // The texts are joined in the order they were drawn, with nothing between them, and each
        // drawn line carries its own newline.
        std::string all;
        for (const auto& t : this->gfx->texts)
        {
            all += t.text;
        }
        return all;
    }

    engineworld::World world;
    nTestGfxServer* gfx = nullptr;
    nConServer* con = nullptr;
    // The frame time only grows: each Keys or Frame call adds 0.1 s to it.
    double time = 10.0;
};

TEST_F(ConServerTest, EditingTheLine)
{
    // Word move trace: "ab cd ef" leaves the cursor at 8, ctrl+left goes to 6 and then to 3,
    // ctrl+right goes back to 6, and typing x there gives "ab cd xef" with the cursor at 7. In the
    // overwrite case, c replaces the b, giving "ac".
    const struct
    {
        const char* what;
        std::vector<std::string> keys;
        const char* line;
        int cursor;
    } cases[] = {
        {"insert", {"t:ab", "k:left", "t:c"}, "acb", 2},
        {"overwrite", {"k:insert", "t:ab", "k:left", "t:c"}, "ac", 2},
        {"backspace and delete", {"t:abcd", "k:home", "k:delete", "k:end", "k:bs"}, "bc", 2},
        {"word moves with ctrl", {"t:ab cd ef", "d:ctrl", "k:left", "k:left", "k:right", "u:ctrl", "t:x"},
         "ab cd xef", 7},
        {"cursor stays within the text", {"t:a", "k:right", "k:right", "k:home", "k:left", "t:b"}, "ba", 1},
    };
    for (const auto& c : cases)
    {
        // Reopening the console does not clear the line or its mode, so the next steps reset both
        // by hand.
        this->con->Close();
        this->con->Open();
        // start from an empty line in insert mode
        Keys({"k:home"});
        // Delete at the start removes the first character, one frame per character, until the
        // line's first byte is the terminator.
        while (this->con->GetLine()[0])
        {
            Keys({"k:delete"});
        }
        // The "overwrite" case leaves overwrite mode on, so it is switched back off and every case
        // starts in insert mode.
        if (this->con->IsOverwrite())
        {
            Keys({"k:insert"});
        }
        Keys(c.keys);
        EXPECT_STREQ(c.line, this->con->GetLine()) << c.what;
        EXPECT_EQ(c.cursor, this->con->GetCursorPos()) << c.what;
    }
}

TEST_F(ConServerTest, FullLineDropsFurtherCharacters)
{
    // The line holds at most EditLineSize - 1 characters. Typing one more leaves both the text and
    // the cursor as they were.
    Keys({"t:" + std::string(nConServer::EditLineSize - 1, 'a')});
    Keys({"t:b"});
    EXPECT_EQ(std::string(nConServer::EditLineSize - 1, 'a'), this->con->GetLine());
    EXPECT_EQ(nConServer::EditLineSize - 1, this->con->GetCursorPos());
}

TEST_F(ConServerTest, HistoryUpAndDown)
{
    // After this, the history holds "two" as its newest entry and "one" as its oldest.
    Keys({"t:one", "k:return", "t:two", "k:return"});
    const struct
    {
        const char* key;
        const char* line;
    } steps[] = {
        {"k:up", "two"}, {"k:up", "one"}, {"k:up", "one"}, {"k:down", "two"}, {"k:down", ""},
    };
    // Up stops at the oldest entry, and down past the newest gives an empty line.
    for (const auto& s : steps)
    {
        Keys({s.key});
        EXPECT_STREQ(s.line, this->con->GetLine()) << "after " << s.key;
    }
    // Up recalls "two", so the cursor sits at 3, its length.
    Keys({"k:up"});
    EXPECT_EQ(3, this->con->GetCursorPos()) << "a recalled line puts the cursor at its end";
}

TEST_F(ConServerTest, ReturnRunsTheLineWithErrorsOnlyLogged)
{
    this->script->result = "done";
    // The console turns fail-on-error off for the line it runs and sets the earlier value back
    // afterwards.
    this->script->SetFailOnError(true);
    this->log->text.clear();
    // The second return runs on an empty line. It sends nothing to the script server, but its
    // prompt is still echoed to the log.
    Keys({"t:a %d b", "k:return", "k:return"});
    ASSERT_EQ(1u, this->script->calls.size()) << "an empty line runs nothing";
    // The "%d" reaches both the script server and the log unchanged.
    EXPECT_EQ("a %d b", this->script->calls[0].text);
    EXPECT_FALSE(this->script->calls[0].failOnError);
    EXPECT_TRUE(this->script->GetFailOnError()) << "restored afterwards";
    // Each run logs the prompt and the line, then the script result. The empty second line logs
    // only the prompt.
    EXPECT_EQ("/> a %d b\ndone\n/> \n", this->log->text);
    EXPECT_STREQ("", this->con->GetLine());
    EXPECT_EQ(0, this->con->GetCursorPos());
}

TEST_F(ConServerTest, OpenConsoleTakesItsKeysFromTheMappings)
{
    MapAll({{"keyb0:space.down", "fire"},
            {"keyb0:a.down", "a"},
            {"keyb0:f1.down", "f1"},
            {"keyb0:esc.down", "esc"}});
    const std::vector<const char*> states = {"fire", "a", "f1", "esc"};

    // Space and a are typed (down, char, up). F1 and Esc are only pressed, so they are released in
    // a later frame.
    TypeKey(N_KEY_SPACE, ' ');
    TypeKey(N_KEY_A, 'a');
    KeyDown(N_KEY_F1);
    KeyDown(N_KEY_ESC);
    // The frame runs through Trigger alone, and the events are flushed by hand only after they are
    // counted below.
    this->input->Trigger(this->time += 0.1);
    std::string fired;
    for (const char* s : states)
    {
        fired += this->input->GetButton(s) ? "1" : "0";
    }
    // Order matches states: space ("fire") and a are taken by the open console, while F1 and Esc
    // still reach their mappings.
    EXPECT_EQ("0011", fired) << "only keys outside the console's list reach the mappings";
    EXPECT_STREQ(" a", this->con->GetLine());
    // the events stay in the list for the other readers, marked
    int taken = 0;
    int total = 0;
    for (nInputEvent* e = this->input->FirstEvent(); e; e = this->input->NextEvent(e))
    {
        total++;
        taken += e->IsTakenByConsole() ? 1 : 0;
    }
    // There are 8 events: three each for space and a, plus the two presses. The 6 taken are
    // exactly the typed keys' events.
    EXPECT_EQ(8, total);
    EXPECT_EQ(6, taken);
    this->input->FlushEvents();
    // F1 and Esc are released so that no key stays held into the closed-console check.
    KeyUp(N_KEY_F1);
    KeyUp(N_KEY_ESC);
    Frame(this->time += 0.1);

    this->con->Close();
    KeyDown(N_KEY_SPACE);
    Frame(this->time += 0.1);
    EXPECT_TRUE(this->input->GetButton("fire")) << "a closed console takes nothing";
}

TEST_F(ConServerTest, LogDisplayScrollsWithinTheLog)
{
    testenv::CaptureLog freshLog;
    // The fresh handler holds only the five lines printed next, so the display content is fully
    // known.
    this->ks->SetLogHandler(&freshLog);
    for (int i = 1; i <= 5; i++)
    {
        n_log_print("line%d\n", i);
    }
    // ten lines fit: seven log lines, then the command line
    this->con->Render();
    EXPECT_EQ("line1\nline2\nline3\nline4\nline5\n/> |\n", Drawn());
    // There is one text per line. The height of 160 gives 16-pixel lines, so each line starts
    // 16/160 = 0.1 below the previous one, and the first starts at 0.
    ASSERT_EQ(6u, this->gfx->texts.size());
    for (size_t i = 0; i < this->gfx->texts.size(); i++)
    {
        const auto& t = this->gfx->texts[i];
        EXPECT_FLOAT_EQ(0.1f * float(i), t.rect.v0.y);
        EXPECT_EQ(0.0f, t.rect.v0.x);
        EXPECT_EQ(vector2(1.0f, 1.0f), t.rect.v1);
        EXPECT_EQ(vector4(1.0f, 0.9f, 0.5f, 1.0f), t.color);
        EXPECT_EQ(2u | 8u, t.flags) << "top and left";
    }

    std::vector<std::string> tenUp = {"d:ctrl"};
    // Each ctrl+up scrolls one line. With only five lines, ten presses cannot move past the
    // oldest.
    tenUp.insert(tenUp.end(), 10, "k:up");
    tenUp.push_back("u:ctrl");
    Keys(tenUp);
    this->gfx->texts.clear();
    this->con->Render();
    EXPECT_EQ("line1\nline2\nline3\nline4\nline5\n/> |\n", Drawn()) << "the oldest line stays on top";

    // There are now twelve lines and seven fit, so the first visible line can range from line1 to
    // line6.
    for (int i = 6; i <= 12; i++)
    {
        n_log_print("line%d\n", i);
    }
    const struct
    {
        std::vector<std::string> keys;
        const char* first;
        const char* last;
    } scrolls[] = {
        {{"d:ctrl", "k:down", "k:down", "k:down", "k:down", "k:down", "u:ctrl"}, "line6", "line12"},
        {{"d:ctrl", "k:up", "k:up", "k:up", "u:ctrl"}, "line3", "line9"},
        {tenUp, "line1", "line7"},
        {{"d:ctrl", "k:down", "u:ctrl"}, "line2", "line8"},
    };
    for (const auto& s : scrolls)
    {
        Keys(s.keys);
        this->gfx->texts.clear();
        this->con->Render();
        // Seven log lines and the edit line are drawn.
        ASSERT_EQ(8u, this->gfx->texts.size());
        EXPECT_EQ(std::string(s.first) + "\n", this->gfx->texts.front().text);
        EXPECT_EQ(std::string(s.last) + "\n", this->gfx->texts[6].text);
    }
    // The fixture's capture handler is put back before freshLog, a local, goes out of scope, so
    // the kernel is not left pointing at it.
    this->ks->SetLogHandler(this->log);
}

TEST_F(ConServerTest, EditLineShowsTheCursor)
{
    Keys({"t:abc", "k:left"});
    this->con->Render();
    // Left moves the cursor from 3 to 2. The marker is drawn at the cursor inside the edit line,
    // which is the last text drawn.
    EXPECT_EQ("/> ab|c\n", this->gfx->texts.back().text);
}

TEST_F(ConServerTest, NothingDrawnWithoutLogLines)
{
    nLogHandler silent;
    // With no log lines at all, the open console draws nothing, not even the edit line.
    this->ks->SetLogHandler(&silent);
    this->con->Render();
    EXPECT_TRUE(this->gfx->texts.empty());
    // The fixture's handler is put back before the local silent handler is destroyed.
    this->ks->SetLogHandler(this->log);
}

TEST_F(ConServerTest, WatchersListMatchingVariables)
{
    // The expected lines are in creation order. Ints are plain, floats have six decimals, bools
    // are words, and a float4 gives four floats. profF is never set, and names that do not match
    // "prof*" expect no line.
    const struct
    {
        const char* name;
        const char* line;
    } vars[] = {
        {"profA", "profA: 3\n"},
        {"profB", "profB: 1.500000\n"},
        {"profC", "profC: text\n"},
        {"profD", "profD: true\n"},
        {"profE", "profE: 1.000000 2.000000 3.000000 4.000000\n"},
        {"profF", "profF: <unknown data type>\n"},
        {"statsG", ""},
        {"watchH", ""},
    };
    for (const auto& v : vars)
    {
        // Each name gets an nenv under /sys/var.
        this->ks->New("nenv", (std::string("/sys/var/") + v.name).c_str());
    }
    static_cast<nEnv*>(this->ks->Lookup("/sys/var/profA"))->SetI(3);
    static_cast<nEnv*>(this->ks->Lookup("/sys/var/profB"))->SetF(1.5f);
    static_cast<nEnv*>(this->ks->Lookup("/sys/var/profC"))->SetS("text");
    static_cast<nEnv*>(this->ks->Lookup("/sys/var/profD"))->SetB(true);
    static_cast<nEnv*>(this->ks->Lookup("/sys/var/profE"))->SetF4({1.0f, 2.0f, 3.0f, 4.0f});
    static_cast<nEnv*>(this->ks->Lookup("/sys/var/statsG"))->SetI(1);
    static_cast<nEnv*>(this->ks->Lookup("/sys/var/watchH"))->SetI(2);
    // not an nenv: never listed
    this->ks->New("nroot", "/sys/var/profZ");

    // Watchers are drawn only while the console is closed.
    this->con->Close();
    this->con->Watch("prof*");
    this->con->Render();
    std::string expected;
    for (const auto& v : vars)
    {
        expected += v.line;
    }
    // The drawn lines follow the table's order, and the non-matching and non-nenv entries add
    // nothing.
    EXPECT_EQ(expected, Drawn());
    for (size_t i = 0; i < this->gfx->texts.size(); i++)
    {
        // Watch lines have their own colour and keep the console's 0.1 line spacing, starting at
        // the top.
        EXPECT_EQ(vector4(0.43f, 0.69f, 1.0f, 1.0f), this->gfx->texts[i].color);
        EXPECT_FLOAT_EQ(0.1f * float(i), this->gfx->texts[i].rect.v0.y);
    }

    // the open console hides them
    this->gfx->texts.clear();
    this->con->Open();
    this->con->Render();
    EXPECT_EQ(std::string::npos, Drawn().find("profA"));
    this->con->Close();
    // With the console closed and the watch removed, nothing at all is drawn.
    this->con->Unwatch();
    this->gfx->texts.clear();
    this->con->Render();
    EXPECT_TRUE(this->gfx->texts.empty());
}

TEST_F(ConServerTest, TypedLineMayReleaseTheConsole)
{
    // The recording server calls onRun for each line it runs, so typing "bye" releases the console
    // in the middle of handling its keys.
    this->script->onRun = [this](const std::string& text) {
        if ("bye" == text)
        {
            this->con->Release();
        }
    };
    // Both lines are in one frame. The second line is still run after the first one has released
    // the console, as Texts shows.
    Keys({"t:bye", "k:return", "t:next", "k:return"});
    EXPECT_EQ("bye|next", this->script->Texts());
    // The released console is no longer found at its path.
    EXPECT_EQ(nullptr, this->ks->Lookup("/sys/servers/console"));
    // the next frame runs without it
    KeyDown(N_KEY_A);
    Frame(this->time += 0.1);
}

TEST_F(ConServerTest, ScriptCommands)
{
    const struct
    {
        const char* proto;
        nFourCC id;
    } cmds[] = {
        {"v_open_v", N_FOURCC('O', 'C', 'O', 'N')},   {"v_close_v", N_FOURCC('C', 'C', 'O', 'N')},
        {"v_toggle_v", N_FOURCC('T', 'C', 'O', 'N')}, {"v_watch_s", N_FOURCC('W', 'T', 'C', 'H')},
        {"v_unwatch_v", N_FOURCC('U', 'W', 'T', 'C')},
    };
    for (const auto& c : cmds)
    {
        nCmdProto* proto = this->con->GetClass()->FindCmdById(c.id);
        ASSERT_NE(nullptr, proto) << c.proto;
        EXPECT_STREQ(c.proto, proto->GetProtoDef());
    }
    // Toggle on a closed console opens it, and open on an open console keeps it open.
    cmdcall::Call(this->con, "close");
    EXPECT_FALSE(this->con->IsOpen());
    cmdcall::Call(this->con, "toggle");
    EXPECT_TRUE(this->con->IsOpen());
    cmdcall::Call(this->con, "open");
    EXPECT_TRUE(this->con->IsOpen());
    // The pattern is stored exactly as it was given.
    cmdcall::Call(this->con, "watch", {"stats*"});
    EXPECT_TRUE(this->con->IsWatching());
    EXPECT_STREQ("stats*", this->con->GetWatchPattern().Get());
    cmdcall::Call(this->con, "unwatch");
    EXPECT_FALSE(this->con->IsWatching());
}
}
