//------------------------------------------------------------------------------
//  nGuiTextEntry
//------------------------------------------------------------------------------
#include "gui/nguitextentry.h"
#include "gfx2/ngfxserver2.h"
#include "gui/nguiserver.h"
#include "input/nkey.h"
#include "kernel/nkernelserver.h"
#include "util/neditline.h"

#include <cstring>

N_IMPLEMENT_CLASS_CMDS(nGuiTextEntry, "nguitextlabel")

namespace
{
/// the default buffer: 47 characters
const int defaultMaxLength = 48;
/// a cursor over a character of no width, and the width of a blank
/// before the cursor, which the text extent leaves out
const float blankWidth = 0.005f;
}

// The entry starts with a 48-byte line editor and places the cursor at the right end of the text
// when editing begins.
nGuiTextEntry::nGuiTextEntry() :
    lineEditor(new nEditLine(defaultMaxLength)),
    active(false),
    firstFrameActive(false),
    fileNameMode(false),
    overstrike(false),
    masked(false),
    initialCursorPos(CursorPos::Right)
{
}

nGuiTextEntry::~nGuiTextEntry()
{
}

void nGuiTextEntry::SetText(const char* text)
{
    n_assert2(text, "an entry's text is a string");
    this->lineEditor->SetContent(text);
    // Setting the text always moves the cursor back to position 0.
    this->lineEditor->SetCursorPos(0);
}

const char* nGuiTextEntry::GetText() const
{
    n_assert2(this->lineEditor && this->lineEditor->GetContent(), "the entry has its buffer");
    return this->lineEditor->GetContent();
}

void nGuiTextEntry::SetMaxLength(int size)
{
    // Sizes outside 1 to MaxLength are logged and refused, and the current editor stays in place.
    if ((size < 1) || (size > MaxLength))
    {
        n_log_print("nGuiTextEntry::SetMaxLength(): '%s' keeps %d bytes, %d is not 1 to %d\n", this->GetName(),
                    this->GetMaxLength(), size, MaxLength);
        return;
    }
    // The old editor is dropped along with its content; the only thing carried over to the new one
    // is the overstrike flag.
    this->lineEditor.reset(new nEditLine(size));
    this->lineEditor->SetOverstrike(this->overstrike);
}

int nGuiTextEntry::GetMaxLength() const
{
    n_assert2(this->lineEditor, "the entry has its line editor");
    return this->lineEditor->GetBufferSize();
}

void nGuiTextEntry::SetEmptyText(const char* text)
{
    n_assert2(text, "the empty text is a string");
    this->emptyText = text;
}

void nGuiTextEntry::SetOverstrike(bool b)
{
    this->overstrike = b;
    this->lineEditor->SetOverstrike(b);
}

void nGuiTextEntry::SetInitialCursorPos(CursorPos pos)
{
    // Center is refused here because SetActive stops with a fatal error on any start position
    // other than left or right.
    n_assert2(pos != CursorPos::Center, "the cursor starts at the left or the right");
    this->initialCursorPos = pos;
}

void nGuiTextEntry::SetCursorBrush(const char* name)
{
    SetBrush(this->cursorBrush, name);
}

const char* nGuiTextEntry::GetCursorBrush() const
{
    return BrushName(this->cursorBrush);
}

int nGuiTextEntry::GetCursorPosition() const
{
    return this->lineEditor->GetCursorPos();
}

void nGuiTextEntry::SetActive(bool b)
{
    // Deactivating only clears the flag: unlike EndEditing, it fires no action and does not fill
    // in the empty text.
    if (!b)
    {
        this->active = false;
        return;
    }
    // Activating an entry that is already active does nothing, so the cursor does not jump while
    // the user types.
    if (this->active)
    {
        return;
    }
    this->active = true;
    // This marks the frame of activation; Render clears it, and until then Return and Esc are
    // ignored.
    this->firstFrameActive = true;
    switch (this->initialCursorPos)
    {
    case CursorPos::Left:
        this->lineEditor->CursorHome();
        break;
    case CursorPos::Right:
        this->lineEditor->CursorEnd();
        break;
    default:
        n_fatal_error("Invalid initialCursorPos: %d", int(this->initialCursorPos));
        break;
    }
}

void nGuiTextEntry::EndEditing()
{
    // An empty buffer is replaced by the empty text before OnAction fires, so the action always
    // sees that text rather than an empty string.
    if (0 == this->lineEditor->GetContent()[0])
    {
        this->lineEditor->SetContent(this->emptyText.Get());
        this->lineEditor->SetCursorPos(0);
    }
    this->OnAction();
    this->active = false;
}

//------------------------------------------------------------------------------
//  Input
//------------------------------------------------------------------------------

bool nGuiTextEntry::OnButtonDown(const vector2& /*mousePos*/)
{
    // the press is never consumed, and no ButtonDown is posted
    if (this->mouseOver)
    {
        // A press over the entry starts editing; a press elsewhere ends an active edit.
        this->SetActive(true);
    }
    else if (this->active)
    {
        this->EndEditing();
    }
    return false;
}

void nGuiTextEntry::Insert(uchar c)
{
    // The file name mode is handed to the editor before every insert, so a change to the flag
    // applies from the next character on.
    this->lineEditor->SetFileNameMode(this->fileNameMode);
    this->lineEditor->InsertChar(char(c));
}

void nGuiTextEntry::OnChar(uchar charCode)
{
    // Characters are accepted only while the entry is being edited.
    if (this->active)
    {
        this->Insert(charCode);
    }
}

bool nGuiTextEntry::OnKeyDown(int key)
{
    n_assert2(this->lineEditor, "the entry has its line editor");
    if (!this->active)
    {
        // An inactive entry passes every key on by returning false.
        return false;
    }
    nEditLine* line = this->lineEditor.get();
    switch (key)
    {
    case N_KEY_BS:
        line->Backspace();
        return true;
    case N_KEY_RETURN:
    case N_KEY_ESC:
        // the key that led to the activation in this frame ends nothing
        if (this->firstFrameActive)
        {
            return false;
        }
        this->EndEditing();
        return true;
    case N_KEY_END:
        line->CursorEnd();
        return true;
    case N_KEY_HOME:
        line->CursorHome();
        return true;
    case N_KEY_LEFT:
        line->CursorLeft();
        return true;
    case N_KEY_RIGHT:
        line->CursorRight();
        return true;
    case N_KEY_INSERT:
        line->ToggleOverstrike();
        return true;
    case N_KEY_DELETE:
        line->Delete();
        return true;
    // Keys the entry does not handle are passed on by returning false.
    default:
        return false;
    }
}

void nGuiTextEntry::OnHide()
{
    if (this->active)
    {
        // Hiding an active entry ends the edit, which fires OnAction with the current text.
        this->EndEditing();
    }
}

//------------------------------------------------------------------------------
//  Drawing
//------------------------------------------------------------------------------

const char* nGuiTextEntry::DisplayedText()
{
    const char* text = this->GetText();
    if (!this->masked)
    {
        return text;
    }
    const int len = int(strlen(text));
    // The mask is rebuilt only when the text length changes; for example, "abc" gives "***", and
    // the cached string is reused while the length stays 3.
    if (this->maskedText.Length() != len)
    {
        this->maskedText.Clear();
        for (int i = 0; i < len; i++)
        {
            this->maskedText.Append("*");
        }
    }
    return this->maskedText.Get();
}

rectangle nGuiTextEntry::CursorRect(rectangle& textRect)
{
    nGfxServer2* gfx = nGfxServer2::Instance();
    const char* text = this->DisplayedText();
    const int pos = this->lineEditor->GetCursorPos();
    // The cursor is as wide as the character under it, and at the end of the text it is as wide as
    // a blank.
    const char under[2] = {text[pos] ? text[pos] : ' ', 0};
    vector2 size = gfx->GetTextExtent(nString(under));
    if (size.x <= 0.0f)
    {
        size.x = blankWidth;
    }
    int blanks = 0;
    // The blanks directly before the cursor are counted, and each adds blankWidth to the position;
    // for example, "ab  |c" counts 2.
    for (int i = pos - 1; (i >= 0) && (' ' == text[i]); i--)
    {
        blanks++;
    }
    nString before;
    before.Set(text, pos);
    float x;
    switch (this->align)
    {
    case Left:
        x = textRect.v0.x + gfx->GetTextExtent(before).x + blankWidth * float(blanks);
        break;
    case Right:
        // The cursor is placed at the right edge minus the width of the text from the cursor on;
        // textRect is taken by reference, so the shift below also moves the drawn text.
        x = textRect.v1.x - gfx->GetTextExtent(nString(text + pos)).x;
        // trailing blanks show: the text moves left with them
        textRect.v0.x -= blankWidth * float(blanks);
        textRect.v1.x -= blankWidth * float(blanks);
        break;
    default:
    {
        // Centered text starts half of the free width in from the left, so that half is added to
        // the left-aligned position.
        const float free = (textRect.v1.x - textRect.v0.x) - gfx->GetTextExtent(nString(text)).x;
        x = textRect.v0.x + gfx->GetTextExtent(before).x + blankWidth * float(blanks) + free * 0.5f;
        break;
    }
    }
    const float height = textRect.v1.y - textRect.v0.y;
    // The cursor is centered vertically in the text rectangle, with the height of the measured
    // character.
    return rectangle(x, textRect.v0.y + (height - size.y) * 0.5f, x + size.x, textRect.v0.y + (height + size.y) * 0.5f);
}

bool nGuiTextEntry::Render()
{
    // The flag is cleared on every render, even while the entry is hidden, so Return and Esc work
    // from the next frame on.
    this->firstFrameActive = false;
    if (!this->shown)
    {
        return false;
    }
    nGuiServer* guiServer = nGuiServer::Instance();
    const rectangle screenRect = this->GetScreenSpaceRect();
    // The pressed brush shows while editing, the highlight brush on hover, and the default brush
    // otherwise.
    nGuiBrush& background =
        this->active ? this->pressedBrush : (this->mouseOver ? this->highlightBrush : this->defaultBrush);
    guiServer->DrawBrush(screenRect, background);

    nGfxServer2::Instance()->SetFont(this->ValidateFont());
    uint flags = nGfxServer2::VCenter;
    switch (this->align)
    {
    case Left:
        flags |= nGfxServer2::Left;
        break;
    case Right:
        flags |= nGfxServer2::Right;
        break;
    default:
        flags |= nGfxServer2::Center;
        break;
    }
    // The text area is inset by the border on every side.
    rectangle textRect(screenRect.v0 + this->border, screenRect.v1 - this->border);
    if (this->active && (!this->blinking || this->InBlinkPhase()))
    {
        // The cursor is drawn before the text because CursorRect can shift textRect, and the text
        // must be drawn with that shifted rectangle.
        guiServer->DrawBrush(this->CursorRect(textRect), this->cursorBrush);
    }
    // The text shown is the masked text when masking is on, aligned by the flags chosen above.
    guiServer->DrawText(this->DisplayedText(), this->color, textRect, flags);
    return true;
}

