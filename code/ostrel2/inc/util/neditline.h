#ifndef N_EDITLINE_H
#define N_EDITLINE_H
//------------------------------------------------------------------------------
//  nEditLine: a single-line text editor over a fixed buffer.
//
//  The buffer's last byte is always the terminator, so the text holds at
//  most bufferSize - 1 characters; typing into a full buffer pushes the
//  last character out instead of growing. In file-name mode characters
//  that file names may not contain are refused.
//------------------------------------------------------------------------------
#include "kernel/ntypes.h"
#include "util/nstring.h"

class nEditLine
{
public:
    /// an empty line over a buffer of size bytes, terminator included
    explicit nEditLine(int size);
    ~nEditLine();
    nEditLine(const nEditLine&) = delete;
    nEditLine& operator=(const nEditLine&) = delete;

    /// replaces the text (at most bufferSize - 1 characters); the cursor
    /// stays where it is but not past the new end
    void SetContent(const char* str);
    const char* GetContent() const { return this->buffer; }
    int GetBufferSize() const { return this->bufferSize; }
    int GetCursorPos() const { return this->cursorPos; }
    /// clamped to 0 .. text length
    void SetCursorPos(int pos);
    bool IsOverstrike() const { return this->overstrike; }
    void SetOverstrike(bool b) { this->overstrike = b; }
    void ToggleOverstrike() { this->overstrike = !this->overstrike; }
    bool GetFileNameMode() const { return this->fileNameMode; }
    void SetFileNameMode(bool b) { this->fileNameMode = b; }

    void InsertChar(char c);
    void InsertString(const char* str);
    void CursorLeft();
    void CursorRight();
    void CursorHome() { this->cursorPos = 0; }
    void CursorEnd() { this->cursorPos = this->TextLength(); }
    void CursorWordLeft();
    void CursorWordRight();
    /// removes the character under the cursor
    void Delete();
    /// removes the character left of the cursor
    void Backspace();
    /// backspaces until the character left of the cursor is one of separators
    void DeleteWordLeft(const char* separators);
    /// the characters from after the last blank before the cursor up to it
    nString GetWordBeforeCursor() const;

private:
    int TextLength() const;
    /// removes the character at pos, the rest of the buffer moving left
    void RemoveAt(int pos);

    int bufferSize;
    char* buffer;
    int cursorPos;
    bool overstrike;
    bool fileNameMode;
};

#endif
