#ifndef VFX_BANK_H
#define VFX_BANK_H
//------------------------------------------------------------------------------
//  VFX::Bank
//
//  The effect templates of the effect table ("data:tables/effects.xml"),
//  an XML spreadsheet whose first table has the column titles in row 0 and
//  one graphics effect per further row: "Name", "File" (the graphics
//  resource; an empty cell adds no template), "Timeout" (seconds, above 0)
//  and the optional "Hotspot" (seconds). New effects are copies of a
//  template; the templates themselves never play.
//------------------------------------------------------------------------------
#include "foundation/factory.h"
#include "foundation/ptr.h"
#include "mathlib/matrix.h"
#include "util/narray.h"
#include "util/nstring.h"
#include "vfx/graphicseffect.h"
#include "xml/nxmlspreadsheet.h"

namespace VFX
{
class Bank : public Foundation::RefCounted
{
    VL_DECLARE_FACTORY(Bank)
public:
    Bank();
    virtual ~Bank();

    /// an empty name is fatal
    void SetFilename(const nString& name);
    const nString& GetFilename() const { return this->filename; }
    /// reads the table; a table that cannot be read is fatal
    virtual bool Open();
    /// closes the spreadsheet; the templates stay
    virtual void Close();
    /// a new template; an empty file adds none
    virtual void AddEffect(const nString& effectName, const nString& file, float duration, float hotspot);
    /// a new, unstarted effect like the template of that name, or null
    virtual GraphicsEffect* CreateEffect(const nString& templateEffectName, const matrix44& transform);

    /// the first template of that name, or null
    GraphicsEffect* FindEffect(const nString& name) const;
    int GetNumEffects() const { return this->effects.Size(); }
    GraphicsEffect* GetEffectAt(int index) const { return this->effects[index].get(); }

private:
    nString filename;
    nXmlSpreadSheet xmlSpreadSheet;
    nArray<Ptr<GraphicsEffect>> effects;
};
}
#endif
