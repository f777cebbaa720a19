//------------------------------------------------------------------------------
//  nPrefServer
//------------------------------------------------------------------------------
#include "misc/nprefserver.h"
#include "kernel/nkernelserver.h"

// Base preference store: typed reads and writes turn values into text and back and all pass
// through WriteGeneric and ReadGeneric, which here store nothing (writes return false, reads
// return an empty string); nIniPrefServer and nWin32PrefServer override them. Open requires the
// company and application names and only sets the open flag, which Close clears. Vectors are
// stored as comma-separated numbers and read back through ReadFloats.
N_IMPLEMENT_CLASS_CMDS(nPrefServer, "nroot")

N_IMPLEMENT_SINGLETON(nPrefServer)

nPrefServer::nPrefServer() : isOpen(false)
{
    N_SINGLETON_CONSTRUCT(nPrefServer);
}

nPrefServer::~nPrefServer()
{
    N_SINGLETON_DESTRUCT(nPrefServer);
}


// Empty names stop Open by assertion, not by return value; subclasses call it first and undo it
// with Close when their own opening fails.
bool nPrefServer::Open()
{
    n_assert(!this->isOpen);
    n_assert(!this->GetCompanyName().IsEmpty());
    n_assert(!this->GetApplicationName().IsEmpty());
    this->isOpen = true;
    return true;
}

void nPrefServer::Close()
{
    n_assert(this->isOpen);
    this->isOpen = false;
}

bool nPrefServer::KeyExists(const nString& /*key*/)
{
    return false;
}

bool nPrefServer::WriteGeneric(const nString& /*key*/, const nString& /*value*/)
{
    return false;
}

nString nPrefServer::ReadGeneric(const nString& /*key*/)
{
    return nString();
}

bool nPrefServer::WriteString(const nString& key, const nString& value)
{
    return this->WriteGeneric(key, value);
}

bool nPrefServer::WriteInt(const nString& key, int value)
{
    nString text;
    text.Format("%d", value);
    return this->WriteGeneric(key, text);
}

bool nPrefServer::WriteFloat(const nString& key, float value)
{
    nString text;
    // Six decimals: 1.5 is stored as 1.500000, and 0.0000001 as 0.000000, so very small values
    // come back as 0.
    text.Format("%.6f", value);
    return this->WriteGeneric(key, text);
}

bool nPrefServer::WriteBool(const nString& key, bool value)
{
    return this->WriteGeneric(key, value ? "true" : "false");
}

bool nPrefServer::WriteVector3(const nString& key, const vector3& value)
{
    nString text;
    text.Format("%f,%f,%f", value.x, value.y, value.z);
    return this->WriteGeneric(key, text);
}

bool nPrefServer::WriteVector4(const nString& key, const vector4& value)
{
    nString text;
    text.Format("%f,%f,%f,%f", value.x, value.y, value.z, value.w);
    return this->WriteGeneric(key, text);
}

nString nPrefServer::ReadString(const nString& key)
{
    return this->ReadGeneric(key);
}

int nPrefServer::ReadInt(const nString& key)
{
    return this->ReadGeneric(key).AsInt();
}

float nPrefServer::ReadFloat(const nString& key)
{
    return this->ReadGeneric(key).AsFloat();
}

bool nPrefServer::ReadBool(const nString& key)
{
    // Only the exact text true reads back as true; TRUE, 1 or a missing key read as false.
    return this->ReadGeneric(key) == "true";
}

// Fills all count slots with 0 first, so a rejected entry yields zeros, then demands exactly count
// comma-separated tokens: for a vector3, 1,2,3 gives (1, 2, 3), while 1,2 gives two tokens, a log
// line and false.
bool nPrefServer::ReadFloats(const char* caller, const nString& key, float* values, int count)
{
    const nString text = this->ReadGeneric(key);
    nArray<nString> tokens(4, 4);
    text.Tokenize(",", tokens);
    for (int i = 0; i < count; i++)
    {
        values[i] = 0.0f;
    }
    if (tokens.Size() != count)
    {
        // the store can be edited outside the program: report, don't stop
        n_log_print("%s: value of '%s' is not %d numbers: '%s'\n", caller, key.Get(), count, text.Get());
        return false;
    }
    for (int i = 0; i < count; i++)
    {
        values[i] = tokens[i].AsFloat();
    }
    return true;
}

vector3 nPrefServer::ReadVector3(const nString& key)
{
    float v[3];
    // The success flag is not checked; a malformed entry reads as the zero vector.
    this->ReadFloats("nPrefServer::ReadVector3()", key, v, 3);
    return vector3(v[0], v[1], v[2]);
}

vector4 nPrefServer::ReadVector4(const nString& key)
{
    float v[4];
    this->ReadFloats("nPrefServer::ReadVector4()", key, v, 4);
    return vector4(v[0], v[1], v[2], v[3]);
}
