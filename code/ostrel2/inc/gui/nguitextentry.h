#ifndef N_GUITEXTENTRY_H
#define N_GUITEXTENTRY_H
//------------------------------------------------------------------------------
//  nGuiTextEntry: the one-line text field. Its text lives in a line editor
//  of a fixed buffer (48 bytes: 47 characters), not in the label's text.
//
//  inactive -> active (a press while the mouse is over it, or SetActive):
//  typed characters and the editing keys go to the line editor -> editing
//  ends with Return or Escape (not in the frame that activated it), a press
//  elsewhere or hiding: an empty entry takes the empty text, then the
//  command runs and Action is posted. SetActive(false) only stops editing.
//
//  A text entry posts no ButtonDown, KeyDown or Char events.
//------------------------------------------------------------------------------
#include "gui/nguitextlabel.h"

#include <memory>

class nEditLine;

class nGuiTextEntry : public nGuiTextLabel
{
public:
    /// where the cursor goes when editing starts
    enum class CursorPos
    {
        Left = 0,
        Center = 1,
        Right = 2,
    };

    nGuiTextEntry();

    bool Render() override;
    bool OnButtonDown(const vector2& mousePos) override;
    void OnChar(uchar charCode) override;
    bool OnKeyDown(int key) override;
    void OnHide() override;
    /// at most the buffer size - 1 characters; the cursor goes to 0
    void SetText(const char* text) override;
    const char* GetText() const override;

    /// a new, empty line editor of that many bytes; the text is lost. Less
    /// than 1 byte or more than MaxLength is refused with a message.
    void SetMaxLength(int size);
    int GetMaxLength() const;
    void SetActive(bool b);
    bool GetActive() const { return this->active; }
    void SetEmptyText(const char* text);
    const char* GetEmptyText() const { return this->emptyText.Get(); }
    /// of this line editor and of the next ones
    void SetOverstrike(bool b);
    /// Left or Right
    void SetInitialCursorPos(CursorPos pos);
    CursorPos GetInitialCursorPos() const { return this->initialCursorPos; }
    void SetCursorBrush(const char* name);
    /// null when it has none
    const char* GetCursorBrush() const;
    /// refuses characters that file names may not hold
    void SetFileNameMode(bool b) { this->fileNameMode = b; }
    bool GetFileNameMode() const { return this->fileNameMode; }
    /// shows one '*' per character
    void SetMasked(bool b) { this->masked = b; }
    int GetCursorPosition() const;

    /// the largest buffer "setmaxlength" takes
    static const int MaxLength = 65536;

protected:
    ~nGuiTextEntry() override;

    /// empty text, action, inactive
    void EndEditing();
    /// the character into the line editor, as typed
    void Insert(uchar c);
    /// the text shown: the buffer, or stars when masked
    const char* DisplayedText();
    /// the cursor's rectangle; moves the text rectangle for trailing
    /// blanks of right-aligned text
    rectangle CursorRect(rectangle& textRect);

    std::unique_ptr<nEditLine> lineEditor;
    bool active;
    bool firstFrameActive;
    bool fileNameMode;
    bool overstrike;
    bool masked;
    CursorPos initialCursorPos;
    nString emptyText;
    nString maskedText;
    nGuiBrush cursorBrush;
};

#endif
