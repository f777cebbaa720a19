#ifndef N_PREFSERVER_H
#define N_PREFSERVER_H
//------------------------------------------------------------------------------
//  nPrefServer: small per-user settings kept between runs as named strings.
//
//  The typed Write and Read operations format a value as text and hand it to
//  WriteGeneric, or read the text back with ReadGeneric and convert it, so a
//  subclass only decides where the strings live (registry or ini file).
//
//  Stored forms: int "%d", float "%.6f", bool "true"/"false", vector3
//  "%f,%f,%f", vector4 "%f,%f,%f,%f", always in the C locale. A missing key
//  reads as the empty string, so as 0, 0.0 or false.
//------------------------------------------------------------------------------
#include "kernel/nroot.h"
#include "kernel/nsingleton.h"
#include "mathlib/vector.h"
#include "util/nstring.h"

class nPrefServer : public nRoot
{
    N_DECLARE_SINGLETON(nPrefServer)
public:
    nPrefServer();

    /// needs the company and application names; answers true
    virtual bool Open();
    virtual void Close();
    /// the base has no store: false
    virtual bool KeyExists(const nString& key);
    /// the base has no store: false
    virtual bool WriteGeneric(const nString& key, const nString& value);
    /// the base has no store: the empty string
    virtual nString ReadGeneric(const nString& key);

    void SetCompanyName(const nString& name) { this->companyName = name; }
    const nString& GetCompanyName() const { return this->companyName; }
    void SetApplicationName(const nString& name) { this->applicationName = name; }
    const nString& GetApplicationName() const { return this->applicationName; }
    bool IsOpen() const { return this->isOpen; }

    bool WriteString(const nString& key, const nString& value);
    bool WriteInt(const nString& key, int value);
    bool WriteFloat(const nString& key, float value);
    bool WriteBool(const nString& key, bool value);
    bool WriteVector3(const nString& key, const vector3& value);
    bool WriteVector4(const nString& key, const vector4& value);

    nString ReadString(const nString& key);
    /// the leading decimal integer of the text; 0 when there is none
    int ReadInt(const nString& key);
    /// the leading decimal number of the text; 0.0 when there is none
    float ReadFloat(const nString& key);
    /// true exactly when the text is "true"
    bool ReadBool(const nString& key);
    /// three comma-separated numbers; any other text is reported and reads
    /// as the null vector
    vector3 ReadVector3(const nString& key);
    /// four comma-separated numbers; any other text is reported and reads
    /// as the null vector
    vector4 ReadVector4(const nString& key);

protected:
    ~nPrefServer() override;

    /// splits the value of key at commas into exactly count floats; false
    /// (with a message, values left 0) for any other count
    bool ReadFloats(const char* caller, const nString& key, float* values, int count);

    nString companyName;
    nString applicationName;
    bool isOpen;

private:
};

#endif
