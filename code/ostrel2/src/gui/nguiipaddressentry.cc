//------------------------------------------------------------------------------
//  nGuiIpAddressEntry
//------------------------------------------------------------------------------
#include "gui/nguiipaddressentry.h"
#include "kernel/nkernelserver.h"
#include "util/neditline.h"

// A text entry that takes only digits and dots, and only while active; any other character is
// dropped and never reaches nGuiTextEntry's OnChar.
N_IMPLEMENT_CLASS(nGuiIpAddressEntry, "nguitextentry")

nGuiIpAddressEntry::nGuiIpAddressEntry()
{
}

nGuiIpAddressEntry::~nGuiIpAddressEntry()
{
}

void nGuiIpAddressEntry::OnChar(uchar charCode)
{
    if (this->active && (('.' == charCode) || ((charCode >= '0') && (charCode <= '9'))))
    {
        this->lineEditor->InsertChar(char(charCode));
    }
}
