#ifndef N_GUITEXTVIEW_H
#define N_GUITEXTVIEW_H
//------------------------------------------------------------------------------
//  nGuiTextView: a list of text lines, each in its own colour, with a
//  vertical scroll slider at its right edge while there are more lines than
//  fit. Lines come in batches: BeginAppend, any number of appends, then
//  UpdateSlider ("endappend").
//
//  It scrolls by the slider, by the input states "ScrollUp" (towards the
//  end) and "ScrollDown" while the mouse is over it and, with selection on,
//  by moving the selection with the cursor keys or by typing a letter.
//  Clicking a line selects it (SelectionChanged); a double click on the
//  selected line posts SelectionDblClicked.
//
//  The font is looked up by name once, at the first measurement, and kept;
//  a name no loaded font has is fatal. The slider exists only while shown.
//
//  It lays its slider out as a form, but scripts see it as a plain widget:
//  its class is registered under "nguiwidget".
//------------------------------------------------------------------------------
#include "gui/nguiformlayout.h"
#include "kernel/nref.h"
#include "mathlib/vector4.h"
#include "util/narray.h"
#include "util/nstring.h"

class nFont2;
class nGuiSlider2;

class nGuiTextView : public nGuiFormLayout
{
public:
    nGuiTextView();

    bool Render() override;
    bool OnButtonDown(const vector2& mousePos) override;
    bool OnKeyDown(int key) override;
    void OnShow() override;
    void OnHide() override;
    void OnFrame() override;
    void SetRect(const rectangle& r) override;
    void OnEvent(const nGuiEvent& event) override;

    /// empties the lines; the scroll position and the selection stay
    virtual void BeginAppend();
    virtual void AppendLine(const char* text);
    virtual void AppendColoredLine(const char* text, const vector4& color);
    virtual void AppendEmptyLine();
    /// broken into lines that fit the view's width
    virtual void AppendWrappedLine(const char* text);
    virtual void AppendColoredWrappedLine(const char* text, const vector4& color);
    virtual int GetNumLines() const;
    /// shows the last page
    virtual void ScrollToEnd();

    /// the lines that fit the view's height
    int GetNumVisibleLines();
    /// counts of 1 or more
    void LineDown(int numLines);
    void LineUp(int numLines);
    /// the slider's range, value and knob from the lines
    void UpdateSlider();
    /// the slider shows only while there are more lines than fit
    void UpdateSliderVisibility();
    /// looks the font up once; fatal when it is not loaded
    void ValidateFont();
    /// makes the resolved font the gfx server's current font
    void ApplyFont();

    /// takes effect only before the font is first looked up
    void SetFont(const char* name);
    const char* GetFont() const { return this->fontName.Get(); }
    void SetBorder(float b) { this->border = b; }
    float GetBorder() const { return this->border; }
    void SetTextColor(const vector4& c) { this->textColor = c; }
    const vector4& GetTextColor() const { return this->textColor; }
    void SetSelectionEnabled(bool b) { this->selectionEnabled = b; }
    bool GetSelectionEnabled() const { return this->selectionEnabled; }
    /// stored as given: no range test, no scrolling, no event
    void SetSelectionIndex(int i) { this->selectionIndex = i; }
    int GetSelectionIndex() const { return this->selectionIndex; }
    /// letter and digit keys jump to a line
    void SetLetterSearchEnabled(bool b) { this->letterSearchEnabled = b; }
    bool GetLetterSearchEnabled() const { return this->letterSearchEnabled; }
    int GetLineOffset() const { return this->lineOffset; }
    float GetLineHeight() const { return this->lineHeight; }
    const char* GetLineAt(int i) const { return this->textArray[i].Get(); }
    const vector4& GetLineColorAt(int i) const { return this->colorArray[i]; }
    /// null while hidden
    nGuiSlider2* GetSlider() const { return this->refSlider.get_unsafe(); }

protected:
    ~nGuiTextView() override;

    /// the line under a screen height; may lie past the last line
    int LineAt(float y);
    /// the point lies in the shown slider
    bool InsideSlider(const vector2& p);
    /// the index a letter or digit key selects, or -1
    int LetterTarget(int key) const;
    void ScrollBack(int numLines);

    nRef<nFont2> refFont;
    nRef<nGuiSlider2> refSlider;
    nString fontName;
    float lineHeight;
    float border;
    vector4 textColor;
    nArray<nString> textArray;
    nArray<vector4> colorArray;
    bool selectionEnabled;
    bool letterSearchEnabled;
    int lineOffset;
    int selectionIndex;
};

#endif
