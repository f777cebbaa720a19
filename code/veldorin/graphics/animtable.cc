//------------------------------------------------------------------------------
//  graphics/animtable.cc
//------------------------------------------------------------------------------
#include "graphics/animtable.h"
#include "xml/nxmlspreadsheet.h"

VL_IMPLEMENT_FACTORY(Graphics::AnimTable, Foundation::RefCounted)

namespace Graphics
{
N_IMPLEMENT_SINGLETON(Graphics::AnimTable)

AnimTable::AnimTable() :
    isOpen(false)
{
    N_SINGLETON_CONSTRUCT(Graphics::AnimTable);
}

AnimTable::~AnimTable()
{
    N_SINGLETON_DESTRUCT(Graphics::AnimTable);
}

bool AnimTable::Open()
{
    n_assert(!this->IsOpen());
    nXmlSpreadSheet spreadSheet;
    spreadSheet.SetFilename(this->fileName);
    if (!spreadSheet.Open())
    {
        return false;
    }
    spreadSheet.Close();
    this->isOpen = true;
    return true;
}

void AnimTable::Close()
{
    n_assert(this->IsOpen());
    this->isOpen = false;
}
}
