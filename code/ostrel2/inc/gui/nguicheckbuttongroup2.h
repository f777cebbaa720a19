#ifndef N_GUICHECKBUTTONGROUP2_H
#define N_GUICHECKBUTTONGROUP2_H
//------------------------------------------------------------------------------
//  nGuiCheckButtonGroup2: a row of option buttons of which exactly one is
//  on. The owner fills the options (and, when wanted, tooltips and brushes
//  per button) before showing it; the group builds one check button per
//  option, left to right with a gap, each the size of its default brush,
//  and takes the row's size as its own. A click on a button makes it the
//  one that is on and posts the group's Action.
//
//  The buttons stay children after a hide and are found again by name at
//  the next show; buttons of options dropped since then go.
//------------------------------------------------------------------------------
#include "gui/nguiformlayout.h"
#include "kernel/nref.h"
#include "util/narray.h"
#include "util/nstring.h"

class nGuiCheckButton;

class nGuiCheckButtonGroup2 : public nGuiFormLayout
{
public:
    nGuiCheckButtonGroup2();

    bool OnMouseMoved(const vector2& mousePos) override;
    void OnShow() override;
    void OnHide() override;
    void OnEvent(const nGuiEvent& event) override;

    /// the option that is on
    virtual void SetOnButtonIndex(int index);
    /// used at the next show
    virtual void SetFont(const char* name);
    /// every button managed by the group and off, but the one at the index
    virtual void UpdateButtons();

    int GetOnButtonIndex() const { return this->onButtonIndex; }
    const char* GetFont() const { return this->font.Get(); }
    void AddOption(const char* text) { this->options.Append(nString(text)); }
    void AddTooltip(const char* text) { this->tooltips.Append(nString(text)); }
    /// the default, pressed and highlight brush of the next button
    void AddBrushes(const char* normal, const char* pressed, const char* highlight);
    /// drops the options, tooltips and brushes
    void ClearOptions();
    int GetNumOptions() const { return this->options.Size(); }
    void SetSpacing(float s) { this->spacing = s; }
    float GetSpacing() const { return this->spacing; }
    /// the button of an option while shown, or null
    nGuiCheckButton* GetButtonAt(int index) const;

protected:
    ~nGuiCheckButtonGroup2() override;

    /// the default brush's screen size of the first button
    vector2 ButtonSize() const;

    int onButtonIndex;
    nString font;
    nArray<nString> options;
    nArray<nString> tooltips;
    nArray<nRef<nGuiCheckButton>> refButtons;
    float spacing;
    nArray<nString> defaultBrushes;
    nArray<nString> pressedBrushes;
    nArray<nString> highlightBrushes;
};

#endif
