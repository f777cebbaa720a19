#ifndef N_FONTDESC_H
#define N_FONTDESC_H
//------------------------------------------------------------------------------
//  nFontDesc: what a font is built from: type face, height in pixels before
//  the gfx server's font scale, weight, style flags and an optional font
//  file that is installed while the font is loaded.
//------------------------------------------------------------------------------
#include "util/nstring.h"

class nFontDesc
{
public:
    enum Weight
    {
        Thin = 0,
        Light = 1,
        Normal = 2,
        Bold = 3,
        ExtraBold = 4,
        InvalidWeight = 5,
    };

    nFontDesc();

    void SetHeight(int h) { this->height = h; }
    int GetHeight() const { return this->height; }
    void SetWeight(Weight w) { this->weight = w; }
    Weight GetWeight() const { return this->weight; }
    void SetItalic(bool b) { this->italic = b; }
    bool GetItalic() const { return this->italic; }
    void SetUnderline(bool b) { this->underline = b; }
    bool GetUnderline() const { return this->underline; }
    void SetAntiAliased(bool b) { this->antiAliased = b; }
    bool GetAntiAliased() const { return this->antiAliased; }
    void SetTypeFace(const char* n);
    const nString& GetTypeFace() const { return this->typeFace; }
    void SetFilename(const char* n);
    const nString& GetFilename() const { return this->filename; }

    /// "Thin", "Light", "Normal", "Bold", "ExtraBold"; any other name is fatal
    static Weight StringToWeight(const nString& str);
    /// as StringToWeight, InvalidWeight for any other name: for names from files
    static Weight FindWeight(const nString& str);

private:
    int height;
    Weight weight;
    bool italic;
    bool underline;
    bool antiAliased;
    nString typeFace;
    nString filename;
};

#endif
