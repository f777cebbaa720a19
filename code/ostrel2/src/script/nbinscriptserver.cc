//------------------------------------------------------------------------------
//  nBinScriptServer: the binary object file writer and reader.
//------------------------------------------------------------------------------
#include "script/nbinscriptserver.h"
#include "file/nfile.h"
#include "file/nfileserver2.h"
#include "kernel/ncmd.h"
#include "kernel/ncmdproto.h"
#include "kernel/nkernelserver.h"

#include <cstring>

// Registered as a subclass of nscriptserver, which supplies BeginSave, EndSave, failOnError and
// the current load object used below.
N_IMPLEMENT_CLASS(nBinScriptServer, "nscriptserver")

namespace
{
// These are the first four bytes of every file. GetHeader rejects a file that does not start with
// them.
const nFourCC Magic = N_FOURCC('O', 'O', 'B', '0');
// NewCode and SelCode mark object blocks. Any other four-byte code at a block start is taken as a
// command id.
const nFourCC NewCode = N_FOURCC('_', 'n', 'e', 'w');
const nFourCC SelCode = N_FOURCC('_', 's', 'e', 'l');

// Decodes little-endian whatever the host byte order. For example, bytes 01 02 00 00 give 0x0201,
// which is 513.
uint DecodeU32(const uchar* b)
{
    return uint(b[0]) | (uint(b[1]) << 8) | (uint(b[2]) << 16) | (uint(b[3]) << 24);
}

// Two bytes give a value from 0 to 65535. For example, 34 12 gives 0x1234.
int DecodeU16(const uchar* b)
{
    return int(b[0]) | (int(b[1]) << 8);
}

/// false when the file ends before n bytes
bool ReadExact(nFile* file, void* buffer, int n)
{
    // For n == 0, Read is never called, so an empty string needs no bytes from the file.
    return 0 == n || file->Read(buffer, n) == n;
}

bool ReadU32(nFile* file, uint& value)
{
    uchar b[4];
    if (!ReadExact(file, b, 4))
    {
        return false;
    }
    value = DecodeU32(b);
    return true;
}

bool ReadU16(nFile* file, int& value)
{
    uchar b[2];
    if (!ReadExact(file, b, 2))
    {
        return false;
    }
    value = DecodeU16(b);
    return true;
}

/// a length-prefixed string; the bytes go through scratch, whose size the
/// u16 length bounds
bool ReadString(nFile* file, std::vector<uchar>& scratch, nString& text)
{
    int len;
    if (!ReadU16(file, len))
    {
        return false;
    }
    // One byte more than len leaves room for a terminating zero; at most 65536 bytes are used.
    // Callers pass this->block, so a read always reuses the write buffer.
    scratch.resize(size_t(len) + 1);
    if (!ReadExact(file, scratch.data(), len))
    {
        return false;
    }
    scratch[size_t(len)] = 0;
    // The length is passed explicitly, so the copy does not depend on the terminator.
    text.Set(reinterpret_cast<const char*>(scratch.data()), len);
    return true;
}

/// walks the in-argument bytes of one command block, never past its end
class ArgReader
{
public:
    ArgReader(const uchar* data, int length) : cur(data), left(length) {}

    // Fails without moving when fewer than n bytes remain, so a value is never taken partly.
    bool Take(void* out, int n)
    {
        if (n > this->left)
        {
            return false;
        }
        memcpy(out, this->cur, size_t(n));
        this->cur += n;
        this->left -= n;
        return true;
    }
    bool U32(uint& value)
    {
        uchar b[4];
        if (!this->Take(b, 4))
        {
            return false;
        }
        value = DecodeU32(b);
        return true;
    }
    bool String(nString& text)
    {
        uchar b[2];
        if (!this->Take(b, 2))
        {
            return false;
        }
        const int len = DecodeU16(b);
        // The string length is checked against the bytes left in this block. For example, with 5
        // bytes left a length of 10 fails and the reader stays put.
        if (len > this->left)
        {
            return false;
        }
        // The bytes in the block are not zero-terminated, so the explicit length decides the copy.
        text.Set(reinterpret_cast<const char*>(this->cur), len);
        this->cur += len;
        this->left -= len;
        return true;
    }
    int Left() const { return this->left; }

private:
    const uchar* cur;
    int left;
};

/// how an Object argument is stored: objects outside the tree have no name
nString ObjectText(nObject* obj)
{
    // Named tree objects are stored by full path. Anything else, including null, is stored as
    // "null", and GetInArgs turns that back into null.
    if (obj && obj->IsA("nroot"))
    {
        return static_cast<nRoot*>(obj)->GetFullName();
    }
    return nString("null");
}
}

// writeFailed is sticky within one save. It is reset only by WriteBegin.
nBinScriptServer::nBinScriptServer() : writeFailed(false)
{
}

nBinScriptServer::~nBinScriptServer()
{
}

//------------------------------------------------------------------------------
//  Writing
//------------------------------------------------------------------------------
void nBinScriptServer::PutU32(uint value)
{
    // The little-endian counterpart of DecodeU32. Bytes go into the block buffer, not the file.
    this->block.push_back(uchar(value));
    this->block.push_back(uchar(value >> 8));
    this->block.push_back(uchar(value >> 16));
    this->block.push_back(uchar(value >> 24));
}

void nBinScriptServer::PutU16(int value)
{
    // Lengths and codes written as u16 must fit in 0 to 65535.
    n_assert((value >= 0) && (value <= 0xffff));
    this->block.push_back(uchar(value));
    this->block.push_back(uchar(value >> 8));
}

bool nBinScriptServer::PutString(const char* text, size_t length)
{
    // When the string is too long, nothing for it is added to the block, and writeFailed makes
    // every later FlushBlock, and so WriteEnd, report failure.
    if (length > size_t(MaxStringLength))
    {
        nKernelServer::Instance()->Print("nBinScriptServer: string of %lu bytes is too long for an object file!\n",
                                         static_cast<unsigned long>(length));
        this->writeFailed = true;
        return false;
    }
    this->PutU16(int(length));
    this->block.insert(this->block.end(), text, text + length);
    return true;
}

bool nBinScriptServer::PutString(const char* text)
{
    // A null text is written as an empty string of length 0.
    return this->PutString(text ? text : "", text ? strlen(text) : 0);
}

bool nBinScriptServer::FlushBlock(nFile* file, bool force)
{
    n_assert(file);
    // blocks collect in memory: a tree goes out in a few large writes
    const int num = int(this->block.size());
    // While the block stays below FlushSize and no flush is forced, nothing reaches the file. The
    // return still reports an earlier failure.
    if (!force && num < FlushSize)
    {
        return !this->writeFailed;
    }
    // The whole buffer goes out in one write, and a short write counts as a failure. The block is
    // cleared either way, so failed bytes are not retried.
    const bool ok = (file->Write(this->block.data(), num) == num);
    this->block.clear();
    if (!ok)
    {
        this->writeFailed = true;
    }
    return !this->writeFailed;
}

nFile* nBinScriptServer::WriteBegin(const char* fileName, nObject* obj)
{
    n_assert(fileName);
    n_assert(obj);
    // Clears the failure flag and any buffered bytes left over from an earlier save.
    this->writeFailed = false;
    this->block.clear();
    nFile* file = this->BeginSave("nBinScriptServer", fileName);
    if (!file)
    {
        return nullptr;
    }
    nString head;
    // GetHeader reads this text back but does not use it; only the magic is checked.
    head.Format("$parser:nbinscriptserver$ $class:%s$", obj->GetClass()->GetName());
    // The magic and the header stay in the block until the first flush.
    this->PutU32(Magic);
    this->PutString(head.Get(), size_t(head.Length()));
    return file;
}

bool nBinScriptServer::WriteBeginNewObject(nFile* file, nRoot* obj, nRoot* owner)
{
    n_assert(file && obj && owner);
    // reading the create block enters the child, no select block follows
    this->PutU32(NewCode);
    if (!this->PutString(obj->GetClass()->GetName()) || !this->PutString(obj->GetName()))
    {
        return false;
    }
    return this->FlushBlock(file, false);
}

bool nBinScriptServer::WriteSel(nFile* file, const nString& path)
{
    // A select block holds the code and a path. The reader looks the path up and makes the object
    // found the working object.
    this->PutU32(SelCode);
    if (!this->PutString(path.Get(), size_t(path.Length())))
    {
        return false;
    }
    return this->FlushBlock(file, false);
}

bool nBinScriptServer::WriteBeginNewObjectCmd(nFile* file, nRoot* obj, nRoot* owner, nCmd* cmd)
{
    n_assert(file && obj && owner && cmd);
    // the constructor command makes the child; stepping into it keeps the
    // ".." of WriteEndObject() paired, as in the Tcl form
    const bool ok = this->WriteCmd(file, cmd);
    return this->WriteSel(file, owner->GetRelPath(obj)) && ok;
}

bool nBinScriptServer::WriteBeginSelObject(nFile* file, nRoot* obj, nRoot* owner)
{
    n_assert(file && obj && owner);
    return this->WriteSel(file, owner->GetRelPath(obj));
}

bool nBinScriptServer::WriteEndObject(nFile* file, nRoot* obj, nRoot* owner)
{
    n_assert(file && obj && owner);
    // Writes the path from the object back to its owner, which returns the reader's working object
    // to the owner.
    return this->WriteSel(file, obj->GetRelPath(owner));
}

// Must add up exactly the bytes that WriteCmd emits per input: 4 for int and float, 1 for bool,
// and 2 plus the length for strings and object paths. For example, an int, a float and "abc" give
// 4 + 4 + 5 = 13.
int nBinScriptServer::GetArgLength(nCmd* cmd)
{
    n_assert(cmd);
    // summed in 64 bits: a huge string must not wrap into a small length
    long long len = 0;
    // Input arguments come after the output arguments in the command's argument list.
    const int first = cmd->GetNumOutArgs();
    const int num = cmd->GetNumInArgs();
    for (int i = 0; i < num; i++)
    {
        nArg* arg = cmd->GetArg(first + i);
        switch (arg->GetType())
        {
        case nArg::Void:
            break;
        case nArg::Int:
        case nArg::Float:
            len += 4;
            break;
        case nArg::Bool:
            len += 1;
            break;
        case nArg::String:
            len += 2 + (arg->GetS() ? (long long)strlen(arg->GetS()) : 0);
            break;
        case nArg::Object:
            len += 2 + ObjectText(arg->GetO()).Length();
            break;
        default:
            n_fatal_error("nBinScriptServer::GetArgLength(): unsupported data type!");
        }
    }
    // Clamping keeps an oversized total above MaxArgLength, so WriteCmd still rejects it.
    return len > 0x7fffffff ? 0x7fffffff : int(len);
}

bool nBinScriptServer::WriteCmd(nFile* file, nCmd* cmd)
{
    n_assert(file);
    n_assert(cmd);
    const int argLength = GetArgLength(cmd);
    // The check comes before anything is added to the block, so a rejected command leaves the
    // buffer unchanged.
    if (argLength > MaxArgLength)
    {
        // the format can't hold it; the save fails instead of writing a file
        // that no longer reads back
        nKernelServer::Instance()->Print(
            "nBinScriptServer::WriteCmd(): arguments of cmd '%s' need %d bytes, more than %d!\n",
            cmd->GetProto()->GetName(), argLength, int(MaxArgLength));
        this->writeFailed = true;
        return false;
    }
    // The block layout is command id, u16 argument length, then the arguments in prototype order.
    this->PutU32(cmd->GetId());
    this->PutU16(argLength);
    const int first = cmd->GetNumOutArgs();
    const int num = cmd->GetNumInArgs();
    for (int i = 0; i < num; i++)
    {
        nArg* arg = cmd->GetArg(first + i);
        switch (arg->GetType())
        {
        case nArg::Void:
            break;
        case nArg::Int:
            this->PutU32(uint(arg->GetI()));
            break;
        case nArg::Float:
        {
            const float f = arg->GetF();
            uint bits;
            // The float's raw bits are copied through memcpy and written like an int; GetInArgs
            // reverses this.
            memcpy(&bits, &f, 4);
            this->PutU32(bits);
            break;
        }
        case nArg::Bool:
            // A bool is one byte, 0 or 1.
            this->block.push_back(arg->GetB() ? 1 : 0);
            break;
        case nArg::String:
            this->PutString(arg->GetS());
            break;
        case nArg::Object:
        {
            const nString name = ObjectText(arg->GetO());
            this->PutString(name.Get(), size_t(name.Length()));
            break;
        }
        default:
            n_fatal_error("nBinScriptServer::WriteCmd(): unsupported data type!");
        }
    }
    return this->FlushBlock(file, false);
}

bool nBinScriptServer::WriteEnd(nFile* file)
{
    n_assert(file);
    // Forces out whatever is still buffered, and EndSave is told whether every write got through.
    const bool allWritten = this->FlushBlock(file, true);
    return this->EndSave("nBinScriptServer", file, allWritten);
}

//------------------------------------------------------------------------------
//  Reading
//------------------------------------------------------------------------------
bool nBinScriptServer::RunScript(const char* fileName, nString& result)
{
    n_assert(fileName);
    // The result is cleared and never filled by this reader.
    result.Clear();
    nKernelServer* ks = nKernelServer::Instance();
    nFile* file = nFileServer2::Instance()->NewFileObject();
    n_assert(file);
    if (!file->Open(fileName, "rb"))
    {
        ks->Print("nBinScriptServer::RunScript(): could not open file '%s'\n", fileName);
        file->Release();
        return false;
    }
    if (!this->GetHeader(file))
    {
        ks->Print("nBinScriptServer::RunScript(): '%s' not a OOB0 file!\n", fileName);
        file->Close();
        file->Release();
        return false;
    }
    nRoot::InUse inUse(this);
    // The current working object is pushed, so the working object that create and select blocks
    // change is restored by PopCwd after reading.
    ks->PushCwd(ks->GetCwd());
    ReadResult res;
    do
    {
        // Blocks are read until one returns anything other than READ_OK: the end of the file, a
        // broken block or a failed object step.
        res = this->ReadBlock(file);
    } while (READ_OK == res);
    ks->PopCwd();
    file->Close();
    file->Release();
    // READ_FAILED also returns false, but without this message, because ReadBlock has already
    // printed the reason.
    if (READ_BROKEN == res)
    {
        ks->Print("nBinScriptServer::RunScript(): '%s' is cut off or broken, reading stopped!\n", fileName);
        return false;
    }
    return READ_END == res;
}

bool nBinScriptServer::GetHeader(nFile* file)
{
    uint magic = 0;
    if (!ReadU32(file, magic) || magic != Magic)
    {
        nKernelServer::Instance()->Print(
            "nBinScriptServer::GetHeader(): not a binary Ostrel persistent object file!\n");
        return false;
    }
    nString head;
    // The header string is read into the shared scratch buffer and discarded.
    return ReadString(file, this->block, head);
}

nBinScriptServer::ReadResult nBinScriptServer::ReadBlock(nFile* file)
{
    nKernelServer* ks = nKernelServer::Instance();
    uchar codeBytes[4];
    // No bytes at a block boundary is a normal end; 1 to 3 bytes means the file is cut off.
    const int numRead = file->Read(codeBytes, 4);
    if (0 == numRead)
    {
        return READ_END;
    }
    if (numRead < 4)
    {
        return READ_BROKEN;
    }
    const nFourCC code = DecodeU32(codeBytes);
    if (NewCode == code)
    {
        nString className;
        nString objName;
        if (!ReadString(file, this->block, className) || !ReadString(file, this->block, objName))
        {
            return READ_BROKEN;
        }
        // When creation fails, failOnError makes it a fatal error. Otherwise reading stops with
        // READ_FAILED, because later blocks would go to the wrong object.
        nRoot* obj = ks->NewNoFail(className.Get(), objName.Get());
        if (!obj)
        {
            if (this->failOnError)
            {
                n_fatal_error("nBinScriptServer::ReadBlock(): '_new %s %s' failed!\n", className.Get(),
                              objName.Get());
            }
            ks->Print("nBinScriptServer::ReadBlock(): '_new %s %s' failed!\n", className.Get(), objName.Get());
            return READ_FAILED;
        }
        // The new object becomes the working object, so the commands that follow go to it.
        ks->SetCwd(obj);
        return READ_OK;
    }
    if (SelCode == code)
    {
        nString path;
        if (!ReadString(file, this->block, path))
        {
            return READ_BROKEN;
        }
        // A failed lookup also stops reading, for the same reason as a failed create.
        nRoot* obj = ks->Lookup(path.Get());
        if (!obj)
        {
            if (this->failOnError)
            {
                n_fatal_error("nBinScriptServer::ReadBlock(): '_sel %s' failed!\n", path.Get());
            }
            ks->Print("nBinScriptServer::ReadBlock(): '_sel %s' failed!\n", path.Get());
            return READ_FAILED;
        }
        ks->SetCwd(obj);
        return READ_OK;
    }
    // A command goes to the current load object when one is set, and to the working object
    // otherwise.
    nObject* target = nScriptServer::GetCurrentLoadObject();
    if (!target)
    {
        target = ks->GetCwd();
    }
    return this->ReadCmdBlock(file, target, code);
}

nBinScriptServer::ReadResult nBinScriptServer::ReadCmdBlock(nFile* file, nObject* target, nFourCC code)
{
    int length;
    // WriteCmd never writes a length above MaxArgLength, so a larger one marks the file as broken.
    if (!ReadU16(file, length) || length > MaxArgLength)
    {
        return READ_BROKEN;
    }
    nCmdProto* proto = target->GetClass()->FindCmdById(code);
    if (!proto)
    {
        // a command of a newer class: skipped, but never past the end
        const int left = file->GetSize() - file->Tell();
        if (length > left || !file->Seek(length, nFile::CURRENT))
        {
            return READ_BROKEN;
        }
        return READ_OK;
    }
    // A length of 0 resizes the block to empty, and ReadExact then reads nothing.
    this->block.resize(size_t(length));
    if (!ReadExact(file, this->block.data(), length))
    {
        return READ_BROKEN;
    }
    nKernelServer* ks = nKernelServer::Instance();
    nCmd* cmd = proto->NewCmd();
    if (!this->GetInArgs(this->block.data(), length, cmd))
    {
        // the block's length holds, so the next block is still found
        ks->Print("nBinScriptServer::ReadBlock(): broken arguments of cmd '%s' skipped\n", proto->GetName());
        proto->RelCmd(cmd);
        return READ_OK;
    }
    // When the target rejects the command, this is only logged and reading continues with the next
    // block.
    if (!target->Dispatch(cmd))
    {
        if (target->IsA("nroot"))
        {
            ks->Print("nBinScriptServer::ReadBlock(): obj '%s' of class '%s' doesn't accept cmd '%s'\n",
                      static_cast<nRoot*>(target)->GetFullName().Get(), target->GetClass()->GetName(),
                      proto->GetName());
        }
        else
        {
            ks->Print("nBinScriptServer::ReadBlock(): obj of class '%s' doesn't accept cmd '%s'\n",
                      target->GetClass()->GetName(), proto->GetName());
        }
    }
    // The command is released on every path after NewCmd.
    proto->RelCmd(cmd);
    return READ_OK;
}

bool nBinScriptServer::GetInArgs(const uchar* data, int length, nCmd* cmd)
{
    nKernelServer* ks = nKernelServer::Instance();
    ArgReader in(data, length);
    // Rewind makes In() start at the first input argument, so arguments are filled in prototype
    // order.
    cmd->Rewind();
    const int num = cmd->GetNumInArgs();
    for (int i = 0; i < num; i++)
    {
        nArg* arg = cmd->In();
        switch (arg->GetType())
        {
        case nArg::Void:
            break;
        case nArg::Int:
        {
            uint bits;
            if (!in.U32(bits))
            {
                return false;
            }
            // The raw bits are reinterpreted as a signed int, reversing PutU32(uint(GetI())).
            arg->SetI(int(bits));
            break;
        }
        case nArg::Float:
        {
            uint bits;
            if (!in.U32(bits))
            {
                return false;
            }
            float f;
            // The bits are copied back into a float exactly as WriteCmd stored them.
            memcpy(&f, &bits, 4);
            arg->SetF(f);
            break;
        }
        case nArg::Bool:
        {
            uchar b;
            if (!in.Take(&b, 1))
            {
                return false;
            }
            // Any non-zero byte reads as true.
            arg->SetB(0 != b);
            break;
        }
        case nArg::String:
        {
            nString text;
            if (!in.String(text))
            {
                return false;
            }
            arg->SetS(text.Get());
            break;
        }
        case nArg::Object:
        {
            nString name;
            if (!in.String(name))
            {
                return false;
            }
            // a path to nothing gives no object, silently
            arg->SetO(0 == strcmp(name.Get(), "null") ? nullptr : ks->Lookup(name.Get()));
            break;
        }
        default:
            n_fatal_error("nBinScriptServer::GetInArgs(): unsupported data type!");
        }
    }
    // bytes left over mean the block was not written for this prototype
    return 0 == in.Left();
}
