#ifndef N_WIN32PREFSERVER_H
#define N_WIN32PREFSERVER_H
//------------------------------------------------------------------------------
//  nWin32PrefServer: preferences as string values of the per-user registry
//  key "SOFTWARE\<company>\<application>".
//
//  Values longer than 1023 characters are stored but read back as the empty
//  string (the read buffer holds 1024 bytes with the terminator).
//------------------------------------------------------------------------------
#include "misc/nprefserver.h"
#include "platform/system/registry.h"

class nWin32PrefServer : public nPrefServer
{
public:
    nWin32PrefServer();

    /// creates or opens the key; false (and still closed) when that fails
    bool Open() override;
    void Close() override;
    bool KeyExists(const nString& key) override;
    bool WriteGeneric(const nString& key, const nString& value) override;
    nString ReadGeneric(const nString& key) override;

    /// the key path below HKEY_CURRENT_USER
    nString GetKeyName() const;

protected:
    ~nWin32PrefServer() override;

private:
    platform::HKEY rootKey;
};

#endif
