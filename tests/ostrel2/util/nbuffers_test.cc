/*
 * Tests three console-editing helpers: a fixed-capacity ring buffer, a single-line editor with a
 * cursor, overstrike and file-name restrictions, and a prefix tab completer. The ring-buffer tests
 * check which slot each Add returns and that walks end in null at either end. The editor tests
 * trace content and cursor position after each keystroke-like call. The completer tests check how
 * Next cycles through matching candidates and falls back to the prefix.
 */
#include "util/neditline.h"
#include "util/nringbuffer.h"
#include "util/ntabcomplete.h"
#include "support/testenv.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// Walks oldest to newest, from GetTail along GetNext until it returns null.
std::vector<int> Contents(const nRingBuffer<int>& r)
{
    std::vector<int> v;
    for (int* e = r.GetTail(); e; e = r.GetNext(e))
    {
        v.push_back(*e);
    }
    return v;
}

// Walks newest to oldest, from GetHead along GetPrev.
std::vector<int> ContentsNewestFirst(const nRingBuffer<int>& r)
{
    std::vector<int> v;
    for (int* e = r.GetHead(); e; e = r.GetPrev(e))
    {
        v.push_back(*e);
    }
    return v;
}
}

TEST(nRingBuffer, FillsDrainsAndWraps)
{
    nRingBuffer<int> r;
    EXPECT_FALSE(r.IsValid());
    r.Initialize(3);
    EXPECT_TRUE(r.IsEmpty());
    EXPECT_EQ(nullptr, r.GetTail());
    int* first = r.Add();
    *first = 1;
    *r.Add() = 2;
    int* newest = r.Add();
    *newest = 3;
    EXPECT_TRUE(r.IsFull());
    EXPECT_EQ(std::vector<int>({1, 2, 3}), Contents(r));
    // GetNext on the newest element returns null rather than wrapping round to the oldest.
    EXPECT_EQ(nullptr, r.GetNext(newest));

    r.DeleteTail();
    EXPECT_FALSE(r.IsFull());
    // the fourth slot (the spare one) is used before the first slot comes round
    *r.Add() = 4;
    EXPECT_TRUE(r.IsFull());
    EXPECT_EQ(std::vector<int>({2, 3, 4}), Contents(r));
    r.DeleteTail();
    int* wrapped = r.Add();
    // Once the spare slot is used and another element is deleted, Add wraps to the very first slot
    // address.
    EXPECT_EQ(first, wrapped);
    *wrapped = 5;
    EXPECT_EQ(std::vector<int>({3, 4, 5}), Contents(r));
    for (int i = 0; i < 3; i++)
    {
        r.DeleteTail();
    }
    EXPECT_TRUE(r.IsEmpty());
    EXPECT_TRUE(Contents(r).empty());
}

TEST(nRingBuffer, WalksBackwardsAcrossTheWrap)
{
    nRingBuffer<int> r;
    r.Initialize(3);
    EXPECT_EQ(nullptr, r.GetHead());
    // Five adds into a three-element buffer, dropping the oldest when full, leave 3, 4 and 5
    // across the wrap point. Both walks must cross it.
    for (int i = 1; i <= 5; i++)
    {
        if (r.IsFull())
        {
            r.DeleteTail();
        }
        *r.Add() = i;
    }
    EXPECT_EQ(std::vector<int>({3, 4, 5}), Contents(r));
    EXPECT_EQ(std::vector<int>({5, 4, 3}), ContentsNewestFirst(r));
}

TEST(nRingBuffer, ACapacityOfZeroIsEmptyAndFull)
{
    nRingBuffer<int> r;
    // Capacity zero is initialized but holds nothing, so the buffer reports both empty and full.
    r.Initialize(0);
    EXPECT_TRUE(r.IsValid());
    EXPECT_TRUE(r.IsEmpty());
    EXPECT_TRUE(r.IsFull());
    EXPECT_EQ(nullptr, r.GetTail());
    EXPECT_EQ(nullptr, r.GetHead());
}

// Each block breaks one precondition: Add before Initialize, Add when full, DeleteTail when empty,
// and Initialize twice.
TEST(nRingBuffer, PreconditionsAreFatal)
{
    EXPECT_OSTREL_FATAL(
        {
            nRingBuffer<int> r;
            r.Add();
        },
        "expression: this->start");
    EXPECT_OSTREL_FATAL(
        {
            nRingBuffer<int> r;
            r.Initialize(1);
            r.Add();
            r.Add();
        },
        "expression: !this->IsFull\\(\\)");
    EXPECT_OSTREL_FATAL(
        {
            nRingBuffer<int> r;
            r.Initialize(1);
            r.DeleteTail();
        },
        "expression: !this->IsEmpty\\(\\)");
    EXPECT_OSTREL_FATAL(
        {
            nRingBuffer<int> r;
            r.Initialize(1);
            r.Initialize(1);
        },
        "expression: !this->start");
}

TEST(nEditLine, InsertOverstrikeAndFullBuffer)
{
    nEditLine e(6);  // five characters at most
    e.InsertString("abc");
    EXPECT_STREQ("abc", e.GetContent());
    EXPECT_EQ(3, e.GetCursorPos());
    e.CursorLeft();
    e.CursorLeft();
    // Insert mode puts X before b and moves the cursor from 1 to 2.
    e.InsertChar('X');
    EXPECT_STREQ("aXbc", e.GetContent());
    EXPECT_EQ(2, e.GetCursorPos());

    e.ToggleOverstrike();
    // Overstrike replaces the character under the cursor, so b becomes Y.
    e.InsertChar('Y');
    EXPECT_STREQ("aXYc", e.GetContent());
    e.CursorEnd();
    e.InsertChar('Z');  // overstrike at the end grows the text
    EXPECT_STREQ("aXYcZ", e.GetContent());
    EXPECT_EQ(5, e.GetCursorPos());
    e.InsertChar('!');  // nothing left to grow into
    EXPECT_STREQ("aXYcZ", e.GetContent());
    EXPECT_EQ(5, e.GetCursorPos());
    e.ToggleOverstrike();

    // inserting into a full buffer pushes the last character out
    e.CursorHome();
    e.InsertChar('0');
    EXPECT_STREQ("0aXYc", e.GetContent());
    EXPECT_EQ(1, e.GetCursorPos());
    e.CursorEnd();
    // At the end of a full buffer, the new character is itself the one pushed out, so the content
    // is unchanged.
    e.InsertChar('q');
    EXPECT_STREQ("0aXYc", e.GetContent());
    EXPECT_EQ(5, e.GetCursorPos());

    // control characters are refused, characters from 128 accepted
    nEditLine f(8);
    f.InsertChar('\t');
    f.InsertChar('\x1b');
    EXPECT_STREQ("", f.GetContent());
    f.InsertChar('\xe9');
    EXPECT_STREQ("\xe9", f.GetContent());
}

TEST(nEditLine, FileNameModeRefusesForbiddenCharacters)
{
    nEditLine e(32);
    e.SetFileNameMode(true);
    // File-name mode refuses slashes, colon, wildcards, quote, angle brackets, pipe and dot, and
    // also a blank at cursor position 0.
    for (char c : std::string("\\/:*?\"<>|."))
    {
        e.InsertChar(c);
    }
    EXPECT_STREQ("", e.GetContent());
    e.InsertChar(' ');
    EXPECT_STREQ("", e.GetContent());
    e.InsertString("my save");
    EXPECT_STREQ("my save", e.GetContent());
    // the blank rule is about the cursor position, not the text
    e.CursorHome();
    e.InsertChar(' ');
    EXPECT_STREQ("my save", e.GetContent());
    e.SetFileNameMode(false);
    // The dot is accepted again once the mode is off, and it goes in at the cursor, which is still
    // at the start.
    e.InsertChar('.');
    EXPECT_STREQ(".my save", e.GetContent());
}

TEST(nEditLine, CursorMovementAndDeletion)
{
    nEditLine e(64);
    e.InsertString("cd /usr/sc");
    // GetWordBeforeCursor splits only at the blank, so "/usr/sc" comes back whole, while
    // DeleteWordLeft with " /" removes only "sc".
    EXPECT_EQ("/usr/sc", std::string(e.GetWordBeforeCursor().Get()));
    e.DeleteWordLeft(" /");
    EXPECT_STREQ("cd /usr/", e.GetContent());
    e.DeleteWordLeft(" /");  // already behind a separator: nothing goes
    EXPECT_STREQ("cd /usr/", e.GetContent());
    // Backspace removes the slash, so the next DeleteWordLeft removes "usr" back to the earlier
    // slash.
    e.Backspace();
    e.DeleteWordLeft(" /");
    EXPECT_STREQ("cd /", e.GetContent());

    e.SetContent("one two  three");
    e.CursorHome();
    e.Backspace();
    EXPECT_STREQ("one two  three", e.GetContent());
    EXPECT_EQ("", std::string(e.GetWordBeforeCursor().Get()));
    // CursorWordRight stops at the start of each following word (4, then 9 past the double blank),
    // then at the end (14), where it stays.
    e.CursorWordRight();
    EXPECT_EQ(4, e.GetCursorPos());
    e.CursorWordRight();
    EXPECT_EQ(9, e.GetCursorPos());
    e.CursorWordRight();
    EXPECT_EQ(14, e.GetCursorPos());
    e.CursorWordRight();
    EXPECT_EQ(14, e.GetCursorPos());
    e.CursorRight();
    EXPECT_EQ(14, e.GetCursorPos());
    // Delete at the end and Backspace at the start change nothing.
    e.Delete();
    EXPECT_STREQ("one two  three", e.GetContent());
    e.CursorWordLeft();
    EXPECT_EQ(9, e.GetCursorPos());
    e.CursorWordLeft();
    EXPECT_EQ(4, e.GetCursorPos());
    e.CursorWordLeft();
    EXPECT_EQ(0, e.GetCursorPos());
    e.CursorWordLeft();
    EXPECT_EQ(0, e.GetCursorPos());
    e.CursorLeft();
    EXPECT_EQ(0, e.GetCursorPos());
    // Delete removes the character under the cursor, and Backspace the one before it.
    e.Delete();
    EXPECT_STREQ("ne two  three", e.GetContent());
    e.CursorEnd();
    e.Backspace();
    EXPECT_STREQ("ne two  thre", e.GetContent());
    EXPECT_EQ(12, e.GetCursorPos());

    EXPECT_OSTREL_FATAL(e.DeleteWordLeft(nullptr), "expression: separators");
    EXPECT_OSTREL_FATAL(e.InsertString(nullptr), "expression: str");
}

TEST(nTabComplete, CyclesThroughMatches)
{
    nTabComplete t;
    t.AddCandidate("scene");
    t.AddCandidate("gfx");
    t.AddCandidate("script");
    t.SetPrefix("sc");
    // Matches come back in the order they were added, wrapping round. When nothing matches, Next
    // returns the prefix itself.
    EXPECT_EQ(nString("scene"), t.Next());
    EXPECT_EQ(nString("script"), t.Next());
    EXPECT_EQ(nString("scene"), t.Next());

    t.SetPrefix("zz");
    EXPECT_EQ(nString("zz"), t.Next());
    t.SetPrefix("scriptx");  // longer than every candidate
    EXPECT_EQ(nString("scriptx"), t.Next());
    t.SetPrefix("Sc");  // case-sensitive
    EXPECT_EQ(nString("Sc"), t.Next());

    t.SetPrefix("");
    // The empty prefix matches every candidate.
    EXPECT_EQ(nString("scene"), t.Next());
    EXPECT_EQ(nString("gfx"), t.Next());
    EXPECT_EQ(nString("script"), t.Next());
    EXPECT_EQ(nString("scene"), t.Next());

    // a new prefix restarts at the first candidate
    t.SetPrefix("sc");
    t.Next();
    t.SetPrefix("sc");
    EXPECT_EQ(nString("scene"), t.Next());

    t.ClearCandidates();
    EXPECT_EQ(0, t.NumCandidates());
    // With no candidates, Next falls back to the prefix.
    EXPECT_EQ(nString("sc"), t.Next());
    EXPECT_OSTREL_FATAL(t.AddCandidate(nString("")), "expression: !str.IsEmpty\\(\\)");
}
