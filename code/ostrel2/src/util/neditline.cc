//------------------------------------------------------------------------------
//  neditline.cc
//------------------------------------------------------------------------------
#include "util/neditline.h"

#include <cstring>

// A fixed-size, zero-terminated single-line text buffer with a cursor, for typed input. Characters
// are inserted at the cursor, or overwrite it in overstrike mode, and are removed by shifting the
// tail left. The cursor moves by character or by space-separated word. Every edit keeps the last
// byte zero, so the text holds at most bufferSize - 1 characters. fileNameMode refuses characters
// that can't appear in a file name.
nEditLine::nEditLine(int size) : bufferSize(size), buffer(nullptr), cursorPos(0), overstrike(false), fileNameMode(false)
{
    n_assert(size > 0);
    // zero-filled: insertion shifts the whole buffer, so no byte is ever stale
    this->buffer = new char[size]();
}

nEditLine::~nEditLine()
{
    delete[] this->buffer;
}

int nEditLine::TextLength() const
{
    return int(strlen(this->buffer));
}

void nEditLine::SetContent(const char* str)
{
    n_assert(str);
    memset(this->buffer, 0, this->bufferSize);
    n_string_copy(this->buffer, str, this->bufferSize);
    // Clamps the old cursor to the new text length.
    this->SetCursorPos(this->cursorPos);
}

void nEditLine::SetCursorPos(int pos)
{
    this->cursorPos = n_max(0, n_min(pos, this->TextLength()));
}

void nEditLine::InsertChar(char c)
{
    // The dot is refused too, so in this mode no extension can be typed.
    if (this->fileNameMode && strchr("\\/:*?\"<>|.", c))
    {
        return;
    }
    // control characters are refused, anything from 128 up is text
    if (uchar(c) < 32)
    {
        return;
    }
    if (this->fileNameMode && ' ' == c && 0 == this->cursorPos)
    {
        return;
    }
    const int last = this->bufferSize - 1;
    if (this->overstrike)
    {
        // When writing at the end of the text, the next byte is zeroed first so the string stays
        // terminated.
        if (0 == this->buffer[this->cursorPos] && this->cursorPos < last)
        {
            this->buffer[this->cursorPos + 1] = 0;
        }
    }
    else
    {
        // Shifts everything from the cursor to the second-last byte one place right, and the last
        // character falls off when the buffer is full. For example, with size 4 and "abc",
        // inserting 'x' at 0 gives "xab".
        int count = this->bufferSize - this->cursorPos - 1;
        if (count > 0)
        {
            memmove(this->buffer + this->cursorPos + 1, this->buffer + this->cursorPos, count);
        }
    }
    this->buffer[this->cursorPos] = c;
    // At the last byte the cursor stays put, so further characters keep overwriting that position
    // until the terminator below clears it.
    this->cursorPos = n_min(this->cursorPos + 1, last);
    this->buffer[last] = 0;
}

void nEditLine::InsertString(const char* str)
{
    n_assert(str);
    for (const char* p = str; *p; p++)
    {
        this->InsertChar(*p);
    }
}

void nEditLine::CursorLeft()
{
    if (this->cursorPos > 0)
    {
        this->cursorPos--;
    }
}

void nEditLine::CursorRight()
{
    if (this->cursorPos < this->TextLength())
    {
        this->cursorPos++;
    }
}

void nEditLine::CursorWordLeft()
{
    while (this->cursorPos > 0 && ' ' == this->buffer[this->cursorPos - 1])
    {
        this->cursorPos--;
    }
    while (this->cursorPos > 0 && ' ' != this->buffer[this->cursorPos - 1])
    {
        this->cursorPos--;
    }
}

void nEditLine::CursorWordRight()
{
    const int len = this->TextLength();
    if (this->cursorPos >= len)
    {
        return;
    }
    // Starts one past the cursor, then skips spaces, the word and its trailing spaces. For
    // example, in "ab cd" the cursor moves from 0 to 3, the start of "cd".
    int p = this->cursorPos + 1;
    while (p < len && ' ' == this->buffer[p]) p++;
    while (p < len && ' ' != this->buffer[p]) p++;
    while (p < len && ' ' == this->buffer[p]) p++;
    this->cursorPos = p;
}

void nEditLine::RemoveAt(int pos)
{
    // The tail shifts left over pos, and the last byte is re-zeroed since nothing moves into it.
    int count = this->bufferSize - pos - 1;
    if (count > 0)
    {
        memmove(this->buffer + pos, this->buffer + pos + 1, count);
    }
    this->buffer[this->bufferSize - 1] = 0;
}

void nEditLine::Delete()
{
    if (this->cursorPos < this->TextLength())
    {
        this->RemoveAt(this->cursorPos);
    }
}

void nEditLine::Backspace()
{
    if (this->cursorPos > 0)
    {
        this->cursorPos--;
        this->RemoveAt(this->cursorPos);
    }
}

void nEditLine::DeleteWordLeft(const char* separators)
{
    n_assert(separators);
    // Stops at the first separator left of the cursor, which itself is kept.
    while (this->cursorPos > 0 && !strchr(separators, this->buffer[this->cursorPos - 1]))
    {
        this->Backspace();
    }
}

nString nEditLine::GetWordBeforeCursor() const
{
    // Scans back to the nearest space; if the cursor follows a space the result is empty.
    int begin = this->cursorPos;
    while (begin > 0 && ' ' != this->buffer[begin - 1])
    {
        begin--;
    }
    nString word;
    word.Set(this->buffer + begin, this->cursorPos - begin);
    return word;
}
