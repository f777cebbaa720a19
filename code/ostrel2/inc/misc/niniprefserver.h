#ifndef N_INIPREFSERVER_H
#define N_INIPREFSERVER_H
//------------------------------------------------------------------------------
//  nIniPrefServer: preferences as the keys of one section of an ini file.
//
//  It has no open state: Open() answers true and changes nothing. The file
//  name (through the file server's assigns), the section and the default
//  text of missing keys are set from C++ before any key operation.
//------------------------------------------------------------------------------
#include "misc/nprefserver.h"

class nIniPrefServer : public nPrefServer
{
public:
    nIniPrefServer();

    bool Open() override;
    void Close() override;
    /// a read gives at least one character: a missing key counts as present
    /// when the default text is not empty
    bool KeyExists(const nString& key) override;
    bool WriteGeneric(const nString& key, const nString& value) override;
    nString ReadGeneric(const nString& key) override;

    void SetFileName(const nString& name) { this->fileName = name; }
    const nString& GetFileName() const { return this->fileName; }
    void SetSection(const nString& name) { this->section = name; }
    const nString& GetSection() const { return this->section; }
    void SetDefault(const nString& text) { this->defaultValue = text; }
    const nString& GetDefault() const { return this->defaultValue; }

protected:
    ~nIniPrefServer() override;

private:
    /// the operating-system path of the ini file
    nString OsFileName() const;

    nString fileName;
    nString section;
    nString defaultValue;
};

#endif
