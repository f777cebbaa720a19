#ifndef N_LOCALESERVER_H
#define N_LOCALESERVER_H
//------------------------------------------------------------------------------
//  nLocaleServer: the server at /sys/servers/locale. The program ships no
//  locale tables and looks no text up, so an open server holds nothing: the
//  string table and the two id arrays stay empty.
//------------------------------------------------------------------------------
#include "kernel/nroot.h"
#include "kernel/nsingleton.h"
#include "util/narray.h"
#include "util/nhashmap.h"

class nLocaleServer : public nRoot
{
    N_DECLARE_SINGLETON(nLocaleServer)
public:
    nLocaleServer();

    void Open();
    bool IsOpen() const { return this->isOpen; }

protected:
    ~nLocaleServer() override;

private:

    bool isOpen;
    nHashMap localeTexts;
    nArray<int> textIds;
    nArray<int> textIndices;
};

#endif
