#ifndef N_BINSCRIPTSERVER_H
#define N_BINSCRIPTSERVER_H
//------------------------------------------------------------------------------
//  nBinScriptServer: writes and reads object files in a compact binary
//  form. It runs no script text; it is the binary twin of the Tcl object
//  file: the same creations, selections and commands, with commands named
//  by their four-character codes.
//
//  File layout, all integers little-endian:
//
//      magic       u32  'OOB0' (the bytes 0x30 0x42 0x4F 0x4F)
//      header      str  "$parser:nbinscriptserver$ $class:<class>$"
//      blocks      up to the end of the file, no end marker:
//        create    u32 '_new', str class, str name   (enters the new child)
//        select    u32 '_sel', str path              (child name or "..")
//        command   u32 four-cc, u16 length L < 32768, L bytes of in-args
//
//  A str is a u16 byte count and that many bytes, no terminator. In-args
//  in prototype order: Int and Float 4 bytes, Bool 1 byte, String a str,
//  Object a str with the full name or "null".
//
//  Reading skips commands the target's class does not know, so older
//  classes load newer files. Nothing is read past the end of the file: a
//  block cut short, or whose lengths disagree with its contents, is not
//  run; a cut-off file keeps every complete block before the cut. A create
//  or select that cannot be carried out is a script error: fatal while
//  fail-on-error is set (the default), else reading stops there with a
//  message and RunScript() answers false.
//
//  Writing goes to a temporary file that replaces the target only when
//  every byte went out, so a failed save keeps the old file.
//------------------------------------------------------------------------------
#include "script/nscriptserver.h"

#include <vector>

class nCmdProto;

class nBinScriptServer : public nScriptServer
{
public:
    /// limits of the format: a u16 string length; a command's argument
    /// length keeps its top bit clear
    enum
    {
        MaxStringLength = 65535,
        MaxArgLength = 32767,
    };

    nBinScriptServer();

    /// reads an object file into the working object (or the current load
    /// object); false when the file can't be opened, is no binary object
    /// file, or ends inside a block
    bool RunScript(const char* fileName, nString& result) override;

    nFile* WriteBegin(const char* fileName, nObject* obj) override;
    bool WriteBeginNewObject(nFile* file, nRoot* obj, nRoot* owner) override;
    /// the constructor command, then a select block into the child
    bool WriteBeginNewObjectCmd(nFile* file, nRoot* obj, nRoot* owner, nCmd* cmd) override;
    bool WriteBeginSelObject(nFile* file, nRoot* obj, nRoot* owner) override;
    /// false, and the save fails, when the arguments exceed the format
    bool WriteCmd(nFile* file, nCmd* cmd) override;
    bool WriteEndObject(nFile* file, nRoot* obj, nRoot* owner) override;
    bool WriteEnd(nFile* file) override;

    /// the byte count of the command's in-arguments in the file
    static int GetArgLength(nCmd* cmd);

protected:
    ~nBinScriptServer() override;

private:
    enum ReadResult
    {
        READ_OK,
        /// the file ended cleanly between two blocks
        READ_END,
        /// the file ends inside a block, or a length breaks the format
        READ_BROKEN,
        /// a create or select failed (fail-on-error off); said already
        READ_FAILED,
    };

    /// the magic and the header string
    bool GetHeader(nFile* file);
    ReadResult ReadBlock(nFile* file);
    /// one command block after its code; unknown commands are skipped
    ReadResult ReadCmdBlock(nFile* file, nObject* target, nFourCC code);
    /// the in-arguments from the L bytes of a command block; false when
    /// they don't fill exactly those bytes
    bool GetInArgs(const uchar* data, int length, nCmd* cmd);

    /// blocks being written are collected up to this many bytes
    enum { FlushSize = 64 * 1024 };

    void PutU32(uint value);
    void PutU16(int value);
    /// false (nothing appended) when the text exceeds MaxStringLength
    bool PutString(const char* text, size_t length);
    bool PutString(const char* text);
    /// writes the collected blocks once there are enough, or when forced;
    /// false once any write of this save failed
    bool FlushBlock(nFile* file, bool force);
    /// a select block with the path
    bool WriteSel(nFile* file, const nString& path);

    /// blocks collected for writing, or the bytes of the block being read
    std::vector<uchar> block;
    /// a write of the save in progress failed
    bool writeFailed;
};

#endif
