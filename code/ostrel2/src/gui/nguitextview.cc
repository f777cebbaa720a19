//------------------------------------------------------------------------------
//  nGuiTextView
//------------------------------------------------------------------------------
#include "gui/nguitextview.h"
#include "gfx2/nfont2.h"
#include "gfx2/ngfxserver2.h"
#include "gui/nguinewwidget.h"
#include "gui/nguiserver.h"
#include "gui/nguislider2.h"
#include "input/ninputserver.h"
#include "input/nkey.h"
#include "resource/nresourceserver.h"

#include <cmath>

// Shows a scrollable list of coloured text lines with optional line selection. Lines are kept in
// two parallel arrays, one for the text and one for the colour. lineOffset is the first visible
// line, and the count of visible lines comes from the rect height and the font's line height.
// OnShow creates a slider child and registers the view for GUI events, and OnHide undoes both. The
// wheel, the arrow keys, letter keys and the slider all move lineOffset, and UpdateSlider pushes
// the current values back to the slider. Selection changes are reported as GUI events.
N_IMPLEMENT_CLASS_CMDS(nGuiTextView, "nguiwidget")

nGuiTextView::nGuiTextView() :
    fontName("GuiSmall"),
    lineHeight(0.0f),
    border(0.005f),
    textColor(0.0f, 0.0f, 0.0f, 1.0f),
    textArray(32, 32),
    colorArray(32, 16),
    selectionEnabled(false),
    letterSearchEnabled(false),
    lineOffset(0),
    selectionIndex(0)
{
}

nGuiTextView::~nGuiTextView()
{
    // Releases the reference that ValidateFont took with AddRef.
    if (this->refFont.isvalid())
    {
        this->refFont->Release();
    }
}

//------------------------------------------------------------------------------
//  Lines
//------------------------------------------------------------------------------

void nGuiTextView::SetFont(const char* name)
{
    n_assert2(name, "a text view needs a font name");
    this->fontName = name;
}

void nGuiTextView::BeginAppend()
{
    // Both arrays are cleared together so each line keeps exactly one colour.
    this->textArray.Clear();
    this->colorArray.Clear();
}

void nGuiTextView::AppendLine(const char* text)
{
    this->AppendColoredLine(text, this->textColor);
}

void nGuiTextView::AppendColoredLine(const char* text, const vector4& color)
{
    // A null text is stored as an empty line, so the two arrays always grow together.
    this->textArray.Append(nString(text ? text : ""));
    this->colorArray.Append(color);
}

void nGuiTextView::AppendEmptyLine()
{
    this->AppendLine("");
}

void nGuiTextView::AppendWrappedLine(const char* text)
{
    this->AppendColoredWrappedLine(text, this->textColor);
}

void nGuiTextView::AppendColoredWrappedLine(const char* text, const vector4& color)
{
    // Empty or null text adds one blank line without measuring anything.
    if ((nullptr == text) || (0 == text[0]))
    {
        this->AppendEmptyLine();
        return;
    }
    const rectangle screen = this->GetScreenSpaceRect();
    // The wrap width is the view's screen rectangle inset by the border on every side.
    rectangle r(screen.v0.x + this->border, screen.v0.y + this->border, screen.v1.x - this->border,
                screen.v1.y - this->border);
    nGuiSlider2* slider = this->refSlider.get_unsafe();
    if (slider && slider->IsShown())
    {
        // A visible slider narrows the text to end one border short of the slider's left edge, but
        // the right edge never moves left of the text's left edge.
        r.v1.x = n_max(r.v0.x, slider->GetScreenSpaceRect().v0.x - this->border);
    }
    // a view never shown has not looked its font up yet
    this->ValidateFont();
    this->ApplyFont();
    nString wrapped;
    // BreakLines fits the text to the rectangle by inserting newlines. Each resulting piece
    // becomes its own line with the same colour.
    nGfxServer2::Instance()->BreakLines(nString(text), r, wrapped);
    nArray<nString> pieces;
    wrapped.Tokenize("\n", pieces);
    for (int i = 0; i < pieces.Size(); i++)
    {
        this->AppendColoredLine(pieces[i].Get(), color);
    }
}

int nGuiTextView::GetNumLines() const
{
    return this->textArray.Size();
}

//------------------------------------------------------------------------------
//  Font
//------------------------------------------------------------------------------

void nGuiTextView::ValidateFont()
{
    if (this->refFont.isvalid())
    {
        return;
    }
    nResource* font = nResourceServer::Instance()->FindResource(this->fontName, nResource::Font);
    if (nullptr == font)
    {
        // A missing font ends the program. The return is reached only if n_fatal_error comes back.
        n_fatal_error("nGuiTextView %s: Unknown font '%s'!", this->GetName(), this->fontName.Get());
        return;
    }
    // This extra reference is the one the destructor releases.
    font->AddRef();
    this->refFont = static_cast<nFont2*>(font);
    nGfxServer2* gfx = nGfxServer2::Instance();
    gfx->SetFont(this->refFont.get());
    // The line height is measured as the height of "X". The graphics server keeps this font set
    // afterwards.
    this->lineHeight = gfx->GetTextExtent(nString("X")).y;
}

void nGuiTextView::ApplyFont()
{
    // ValidateFont must have run first. The callers in this file call it before this, or only
    // after the line height shows it has already run.
    n_assert2(this->refFont.isvalid(), "the font is looked up when the view is shown");
    nFont2* font = this->refFont.get();
    // a font described anew is unloaded until its next use; line breaking
    // measures with it before any text is drawn
    if (!font->IsLoaded())
    {
        font->Load();
    }
    nGfxServer2::Instance()->SetFont(font);
}

int nGuiTextView::GetNumVisibleLines()
{
    this->ValidateFont();
    if (!(this->lineHeight > 0.0f))
    {
        // a font of no height fits no line
        return 0;
    }
    return int(this->rect.Height() / this->lineHeight);
}

//------------------------------------------------------------------------------
//  Scrolling
//------------------------------------------------------------------------------

void nGuiTextView::LineDown(int numLines)
{
    n_assert2(numLines > 0, "numLines > 0");
    // last is the highest offset that still fills the view. With 50 lines and 12 visible it is 38,
    // so an offset of 37 plus 3 is clamped to 38. When all lines fit, last is negative and the
    // offset becomes 0.
    const int last = this->GetNumLines() - this->GetNumVisibleLines();
    this->lineOffset += numLines;
    if (this->lineOffset > last)
    {
        this->lineOffset = n_max(0, last);
    }
    this->UpdateSlider();
}

void nGuiTextView::LineUp(int numLines)
{
    n_assert2(numLines > 0, "numLines > 0");
    this->ScrollBack(numLines);
}

void nGuiTextView::ScrollBack(int numLines)
{
    this->lineOffset = n_max(0, this->lineOffset - numLines);
    this->UpdateSlider();
}

void nGuiTextView::ScrollToEnd()
{
    // When every line fits, hidden is zero or negative and the offset stays where it is, but the
    // slider is still refreshed.
    const int hidden = this->GetNumLines() - this->GetNumVisibleLines();
    if (hidden > 0)
    {
        this->LineDown(hidden);
    }
    this->UpdateSlider();
}

void nGuiTextView::UpdateSlider()
{
    nGuiSlider2* slider = this->refSlider.get_unsafe();
    if (slider)
    {
        // The slider's range is the total line count, its position is the first visible line, and
        // its knob covers the visible lines.
        slider->SetRange(float(this->GetNumLines()));
        slider->SetPosition(float(this->lineOffset));
        slider->SetKnobSize(float(this->GetNumVisibleLines()));
    }
}

void nGuiTextView::UpdateSliderVisibility()
{
    this->ValidateFont();
    nGuiSlider2* slider = this->refSlider.get_unsafe();
    if (nullptr == slider)
    {
        return;
    }
    // The slider appears only when there are more lines than fit, and it is shown or hidden only
    // on a change of state.
    if (this->GetNumVisibleLines() < this->GetNumLines())
    {
        if (!slider->IsShown())
        {
            slider->Show();
        }
    }
    else if (slider->IsShown())
    {
        slider->Hide();
    }
}

//------------------------------------------------------------------------------
//  Life while shown
//------------------------------------------------------------------------------

void nGuiTextView::OnShow()
{
    nGuiWidget::OnShow();
    nKernelServer* ks = nKernelServer::Instance();
    // The slider is created while this view is the current working object, which makes it a child
    // named "Slider". PopCwd below must match this push.
    ks->PushCwd(this);
    nGuiSlider2* slider = nGuiNewWidget<nGuiSlider2>("nguislider2", "Slider");
    this->refSlider = slider;
    // The slider is attached to the top, right and bottom of the view, so it spans the full height
    // at the right edge.
    this->AttachForm(slider, Top, 0.0f);
    this->AttachForm(slider, Right, 0.0f);
    this->AttachForm(slider, Bottom, 0.0f);
    // Range, position and knob are set before the slider is shown, so it never appears with
    // default values.
    this->UpdateSlider();
    slider->Show();
    this->UpdateSliderVisibility();
    ks->PopCwd();
    // the rules place the slider now, not only at the next SetRect
    this->UpdateLayout(this->rect);
    // Registering makes OnEvent receive the slider's SliderChanged events and the view's double
    // clicks.
    nGuiServer::Instance()->RegisterEventListener(this);
}

void nGuiTextView::OnHide()
{
    // OnHide unwinds OnShow by unregistering, dropping the attachment rules and releasing the
    // slider, so each show builds a new slider.
    nGuiServer::Instance()->UnregisterEventListener(this);
    this->ClearAttachments();
    ReleaseChild(this->refSlider);
    nGuiWidget::OnHide();
}

void nGuiTextView::SetRect(const rectangle& r)
{
    nGuiFormLayout::SetRect(r);
    // The slider is refreshed only while the view is shown, because it exists only between OnShow
    // and OnHide.
    if (this->shown)
    {
        this->UpdateSlider();
    }
}

void nGuiTextView::OnFrame()
{
    if (this->shown)
    {
        nGuiServer* gui = nGuiServer::Instance();
        // The wheel scrolls only while the mouse is over the view, moving three lines per step.
        if (this->Inside(gui->GetMousePos()))
        {
            nInputServer* input = nInputServer::Instance();
            if (input->GetButton("ScrollUp"))
            {
                this->LineDown(3);
            }
            else if (input->GetButton("ScrollDown"))
            {
                this->ScrollBack(3);
            }
        }
        // Visibility is rechecked every frame because lines may be appended at any time.
        this->UpdateSliderVisibility();
    }
    nGuiWidget::OnFrame();
}

//------------------------------------------------------------------------------
//  Drawing
//------------------------------------------------------------------------------

bool nGuiTextView::Render()
{
    if (!this->shown)
    {
        return false;
    }
    nGuiServer* gui = nGuiServer::Instance();
    const rectangle screen = this->GetScreenSpaceRect();
    gui->DrawBrush(screen, this->defaultBrush);
    n_assert2(this->textArray.Size() == this->colorArray.Size(), "this->textArray.Size() == this->colorArray.Size()");

    // end is one past the last line to draw. With 50 lines, an offset of 38 and 12 visible lines
    // it is 50, and with 5 lines and an offset of 0 it is 5.
    const int end = n_min(this->GetNumLines(), this->lineOffset + this->GetNumVisibleLines());
    if (this->lineOffset < end)
    {
        this->ApplyFont();
        // The highlight spans the full width, while the text is inset by the border on both sides.
        // Both boxes are one line high and move down one step per line.
        rectangle selRect(screen.v0.x, screen.v0.y, screen.v1.x, screen.v0.y + this->lineHeight);
        rectangle textRect(screen.v0.x + this->border, screen.v0.y, screen.v1.x - this->border,
                           screen.v0.y + this->lineHeight);
        const vector2 step(0.0f, this->lineHeight);
        for (int i = n_max(0, this->lineOffset); i < end; i++)
        {
            if (this->selectionEnabled && (i == this->selectionIndex))
            {
                gui->DrawBrush(selRect, this->highlightBrush);
            }
            gui->DrawText(this->textArray[i].Get(), this->colorArray[i], textRect,
                          nGfxServer2::Left | nGfxServer2::ExpandTabs);
            selRect.v0 += step;
            selRect.v1 += step;
            textRect.v0 += step;
            textRect.v1 += step;
        }
    }
    // Children such as the slider are drawn last, above the text.
    return nGuiWidget::Render();
}

//------------------------------------------------------------------------------
//  Input
//------------------------------------------------------------------------------

int nGuiTextView::LineAt(float y)
{
    // Without a line height every position maps to the line count, which callers treat as no line
    // at all.
    if (!(this->lineHeight > 0.0f))
    {
        return this->GetNumLines();
    }
    return this->lineOffset + int((y - this->GetScreenSpaceRect().v0.y) / this->lineHeight);
}

bool nGuiTextView::InsideSlider(const vector2& p)
{
    nGuiSlider2* slider = this->refSlider.get_unsafe();
    return slider && slider->Inside(p);
}

bool nGuiTextView::OnButtonDown(const vector2& mousePos)
{
    if (!this->shown || !this->Inside(mousePos))
    {
        return false;
    }
    // Clicks on the slider scroll the list without changing the selection. A click below the last
    // line selects nothing.
    if (this->selectionEnabled && !this->InsideSlider(mousePos))
    {
        const int line = this->LineAt(mousePos.y);
        if (line < this->GetNumLines())
        {
            this->selectionIndex = line;
            this->PutEvent(nGuiEvent::SelectionChanged);
        }
    }
    return nGuiWidget::OnButtonDown(mousePos);
}

int nGuiTextView::LetterTarget(int key) const
{
    if (key < N_KEY_1 || key > N_KEY_Z)
    {
        return -1;
    }
    if (key < N_KEY_A)
    {
        return 0;
    }
    // the lower-case code of the letter: upper-case first letters lie below
    const int lowest = key - N_KEY_A + 'a';
    for (int i = 0; i < this->GetNumLines(); i++)
    {
        const nString& line = this->textArray[i];
        // The first byte is read as signed char, so bytes above 127 come out negative and never
        // match.
        if (!line.IsEmpty() && (int(static_cast<signed char>(line[0])) >= lowest))
        {
            return i;
        }
    }
    return -1;
}

bool nGuiTextView::OnKeyDown(int key)
{
    const vector2& mousePos = nGuiServer::Instance()->GetMousePos();
    // Keys are handled only while the mouse is over the view. Once the mouse is inside, the key
    // counts as consumed even if nothing changes.
    if (!this->shown || !this->Inside(mousePos))
    {
        return false;
    }
    if (!this->selectionEnabled || this->InsideSlider(mousePos))
    {
        return true;
    }
    bool changed = false;
    if (N_KEY_UP == key)
    {
        // Moving the selection up also scrolls back one line, so the view follows the selection.
        if (this->selectionIndex >= 1)
        {
            this->ScrollBack(1);
            this->selectionIndex--;
            changed = true;
        }
    }
    else if (N_KEY_DOWN == key)
    {
        if (this->selectionIndex < (this->GetNumLines() - 1))
        {
            this->LineDown(1);
            this->selectionIndex++;
            changed = true;
        }
    }
    else if (this->letterSearchEnabled)
    {
        const int target = this->LetterTarget(key);
        if (target >= 0)
        {
            // The view scrolls by the distance between the target and the current selection before
            // the target is selected.
            const int d = target - this->selectionIndex;
            if (d > 0)
            {
                this->LineDown(d);
            }
            else if (d < 0)
            {
                this->LineUp(-d);
            }
            this->selectionIndex = target;
            changed = true;
        }
    }
    if (changed)
    {
        this->PutEvent(nGuiEvent::SelectionChanged);
    }
    return true;
}

void nGuiTextView::OnEvent(const nGuiEvent& event)
{
    nGuiWidget* sender = event.GetWidget();
    nGuiSlider2* slider = this->refSlider.get_unsafe();
    if (slider && (sender == slider) && (nGuiEvent::SliderChanged == event.GetType()))
    {
        // The slider position is rounded to the nearest line, so 3.6 becomes 4, and negative
        // values are clamped to 0.
        const int offset = int(floorf(slider->GetPosition() + 0.5f));
        this->lineOffset = n_max(0, offset);
    }
    else if ((sender == this) && (nGuiEvent::DoubleClick == event.GetType()))
    {
        // the view's own double click only: its windows post theirs too
        const vector2& mousePos = nGuiServer::Instance()->GetMousePos();
        // A double click is reported only when it lands on the selected line and not on the
        // slider.
        if (!this->InsideSlider(mousePos) &&
            (this->LineAt(mousePos.y) == this->selectionIndex))
        {
            this->PutEvent(nGuiEvent::SelectionDblClicked);
        }
    }
    // Every event, including the ones handled above, is also passed on to the form layout.
    nGuiFormLayout::OnEvent(event);
}
