#ifndef N_GUITEXTLABEL_H
#define N_GUITEXTLABEL_H
//------------------------------------------------------------------------------
//  nGuiTextLabel: a label with a text over its brush, in a named font,
//  colour and alignment, inset by a border. The HUD's texts are text labels
//  whose texts and colours the game sets every frame.
//
//  The font is looked up by name at the first draw or measurement and kept;
//  a later SetFont() changes only the stored name.
//------------------------------------------------------------------------------
#include "gui/nguilabel.h"
#include "kernel/nref.h"
#include "mathlib/vector4.h"

class nFont2;

class nGuiTextLabel : public nGuiLabel
{
public:
    enum Alignment
    {
        Left = 0,
        Center = 1,
        Right = 2,
    };

    nGuiTextLabel();

    bool Render() override;
    virtual void SetText(const char* text);
    /// empty when there is none
    virtual const char* GetText() const;
    virtual void SetFont(const char* name);
    virtual void SetColor(const vector4& c);
    virtual void RenderText(bool pressed);

    const char* GetFont() const { return this->fontName.Get(); }
    const vector4& GetColor() const { return this->color; }
    void SetAlignment(Alignment a) { this->align = a; }
    Alignment GetAlignment() const { return this->align; }
    void SetBorder(const vector2& b) { this->border = b; }
    const vector2& GetBorder() const { return this->border; }
    void SetClipping(bool b) { this->clipping = b; }
    bool GetClipping() const { return this->clipping; }
    void SetVCenter(bool b) { this->vCenter = b; }
    bool GetVCenter() const { return this->vCenter; }
    void SetWordBreak(bool b) { this->wordBreak = b; }
    void SetBlinkColor(const vector4& c) { this->blinkColor = c; }
    void SetPressedOffset(const vector2& o) { this->pressedOffset = o; }
    /// the text's width and height in GUI units, in this label's font
    vector2 GetTextExtent();

    /// "left", "center", "right" (exact); false for any other name
    static bool StringToAlignment(const char* str, Alignment& align);
    static const char* AlignmentToString(Alignment a);
    /// the leading decimal number of a text (blanks and a sign first), 0
    /// when there is none; held to the int range
    static int LeadingInt(const char* text);

protected:
    ~nGuiTextLabel() override;

    /// the font of fontName; fatal when there is none
    nFont2* ValidateFont();

    nString fontName;
    nRef<nFont2> refFont;
    nString text;
    vector4 color;
    vector4 blinkColor;
    vector2 pressedOffset;
    Alignment align;
    vector2 border;
    bool clipping;
    bool wordBreak;
    bool vCenter;
};

#endif
