#ifndef N_GUISCROLLBUTTONLIST_H
#define N_GUISCROLLBUTTONLIST_H
//------------------------------------------------------------------------------
//  nGuiScrollButtonList: an option group that shows a window of its
//  options: a fixed number of slots in a row or a column, between a
//  forward arrow ("fowardBtn") before the first slot and a backward arrow
//  ("backwardBtn") after the last, which move the window through the
//  options. Slots without an option hold empty buttons ("EmptyButton<j>").
//
//  The selected index counts the slots: after a move the same slot stays
//  selected. The first visible option stays within 0 .. options - slots
//  (0 when all options fit); a move past either end wraps to the other.
//  The owner configures the list in code before showing it.
//------------------------------------------------------------------------------
#include "gui/nguicheckbuttongroup2.h"

class nGuiButton;

class nGuiScrollButtonList : public nGuiCheckButtonGroup2
{
public:
    nGuiScrollButtonList();

    void OnShow() override;
    void OnHide() override;
    /// the arrows move the window; then the group's own handling
    void OnEvent(const nGuiEvent& event) override;
    /// clears no selection
    void SetOnButtonIndex(int index) override;
    void UpdateButtons() override;

    /// buttons in a row (true) or a column
    void SetHorizontal(bool b) { this->horizontal = b; }
    bool GetHorizontal() const { return this->horizontal; }
    /// one or more; less is refused with a message
    void SetVisibleCount(int n);
    int GetVisibleCount() const { return this->visibleCount; }
    /// held within 0 .. max(0, options - slots)
    void SetFirstVisible(int i);
    int GetFirstVisible() const { return this->firstVisible; }
    /// one or more; less is refused with a message
    void SetScrollStep(int n);
    void SetWithScrollButtons(bool b) { this->withScrollButtons = b; }
    /// no button shows the selection until the next click
    void SetNoSelection(bool b) { this->noSelection = b; }
    bool GetNoSelection() const { return this->noSelection; }
    /// a button is the first default brush's size times these
    void SetButtonSizeFactors(float w, float h);
    void SetForwardBrushes(const char* normal, const char* highlight, const char* pressed);
    void SetBackwardBrushes(const char* normal, const char* highlight, const char* pressed);
    /// of every empty button; empty: the default button brushes
    void SetEmptySlotBrush(const char* name) { this->emptySlotBrush = name ? name : ""; }
    /// the next slot's distance from the cross edge (missing slots: 0)
    void AddSlotOffset(float offset) { this->slotOffsets.Append(offset); }
    /// the text of the next option's button (none given: no texts)
    void AddButtonText(const char* text) { this->buttonTexts.Append(nString(text ? text : "")); }
    int GetNumEmptyButtons() const { return this->fillerButtons.Size(); }

protected:
    ~nGuiScrollButtonList() override;

    /// the slots anew for the first visible option, and the arrows' places
    void BuildSlots();
    /// the first visible option may not pass this
    int MaxFirstVisible() const;
    /// the arrow button of that name, made when missing
    nGuiButton* NewArrow(const char* name, const nString* brushes);
    float SlotOffset(int slot) const;
    /// the leading and the cross edge of the axis
    Edge LeadingEdge() const { return this->horizontal ? Left : Top; }
    Edge CrossEdge() const { return this->horizontal ? Top : Left; }

    bool horizontal;
    int visibleCount;
    int firstVisible;
    int scrollStep;
    bool withScrollButtons;
    bool noSelection;
    vector2 buttonSizeFactors;
    /// default, highlight, pressed
    nString forwardBrushes[3];
    nString backwardBrushes[3];
    nString emptySlotBrush;
    nRef<nGuiButton> refForwardButton;
    nRef<nGuiButton> refBackwardButton;
    nArray<nRef<nGuiButton>> fillerButtons;
    nArray<float> slotOffsets;
    nArray<nString> buttonTexts;
    /// shown: the slots exist and the list listens to events
    bool live;
};

#endif
