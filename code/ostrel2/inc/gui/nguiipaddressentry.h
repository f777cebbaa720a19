#ifndef N_GUIIPADDRESSENTRY_H
#define N_GUIIPADDRESSENTRY_H
//------------------------------------------------------------------------------
//  nGuiIpAddressEntry: a text entry that takes decimal digits and points
//  only.
//------------------------------------------------------------------------------
#include "gui/nguitextentry.h"

class nGuiIpAddressEntry : public nGuiTextEntry
{
public:
    nGuiIpAddressEntry();

    void OnChar(uchar charCode) override;

protected:
    ~nGuiIpAddressEntry() override;
};

#endif
