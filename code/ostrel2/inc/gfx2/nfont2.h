#ifndef N_FONT2_H
#define N_FONT2_H
//------------------------------------------------------------------------------
//  nFont2: a font resource built from a font description (type face,
//  height, weight, style, an optional font file). The gfx server's font
//  factory hands the description over right after making the font; the
//  device's font class makes the font when it loads.
//------------------------------------------------------------------------------
#include "gfx2/nfontdesc.h"
#include "resource/nresource.h"

class nFont2 : public nResource
{
public:
    /// text render flags, as the gfx server's text calls take them
    enum RenderFlags
    {
        Bottom = (1 << 0),
        Top = (1 << 1),
        Center = (1 << 2),
        Left = (1 << 3),
        Right = (1 << 4),
        VCenter = (1 << 5),
        NoClip = (1 << 6),
        ExpandTabs = (1 << 7),
        WordBreak = (1 << 8),
    };

    nFont2();

    void SetFontDesc(const nFontDesc& desc) { this->fontDesc = desc; }
    const nFontDesc& GetFontDesc() const { return this->fontDesc; }
    /// the flag of an exact name ("WordBreak"); 0 for any other name
    static RenderFlags StringToRenderFlag(const nString& str);

protected:
    ~nFont2() override;

    nFontDesc fontDesc;
};

#endif
