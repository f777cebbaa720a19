#ifndef GRAPHICS_ANIMTABLE_H
#define GRAPHICS_ANIMTABLE_H
//------------------------------------------------------------------------------
//  Graphics::AnimTable
//
//  Placeholder until the character layer is built: the process-wide table
//  of "data:tables/anims.xml" as the graphics server opens and closes it.
//  Opening reads the spreadsheet and keeps nothing of it; no animation name
//  can be looked up yet.
//------------------------------------------------------------------------------
#include "foundation/factory.h"
#include "kernel/nsingleton.h"
#include "util/nstring.h"

namespace Graphics
{
class AnimTable : public Foundation::RefCounted
{
    VL_DECLARE_FACTORY(AnimTable)
    N_DECLARE_SINGLETON(AnimTable)
public:
    AnimTable();
    virtual ~AnimTable();

    void SetFileName(const nString& name) { this->fileName = name; }
    const nString& GetFileName() const { return this->fileName; }
    /// false when the spreadsheet cannot be read
    bool Open();
    void Close();
    bool IsOpen() const { return this->isOpen; }

private:
    nString fileName;
    bool isOpen;
};
}
#endif
