#ifndef TESTS_OSTREL2_FILE_OPKTEST_H
#define TESTS_OSTREL2_FILE_OPKTEST_H
//------------------------------------------------------------------------------
//  Fixture of the archive tests: a fresh kernel whose file server is the
//  archive file server, "home" pointing at an empty folder, and a writer of
//  archive bytes for hand-made (and broken) archives.
//------------------------------------------------------------------------------
#include "file/nfile.h"
#include "file/nopkfileserver.h"
#include "kernel/nkernelserver.h"
#include "support/testenv.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

N_DECLARE_CLASS(nOpkFileServer)

namespace opktest
{
inline std::string U32(uint32_t v)
{
    return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)};
}

inline std::string U16(uint32_t v)
{
    return std::string{char(v), char(v >> 8)};
}

/// a four-character code as stored: its characters in reverse order
inline std::string Tag(const char* code)
{
    return std::string{code[3], code[2], code[1], code[0]};
}

inline std::string Dir(const std::string& name)
{
    return Tag("DIR_") + U32(uint32_t(name.size()) + 2) + U16(uint32_t(name.size())) + name;
}

inline std::string File(const std::string& name, uint32_t offset, uint32_t length)
{
    return Tag("FILE") + U32(uint32_t(name.size()) + 10) + U32(offset) + U32(length) +
           U16(uint32_t(name.size())) + name;
}

inline std::string End()
{
    return Tag("DEND") + U32(0);
}

/// a whole archive: header, the given table and a data block
inline std::string Archive(const std::string& toc, const std::string& data)
{
    return Tag("OPK0") + U32(4) + U32(uint32_t(12 + toc.size())) + toc + Tag("DATA") +
           U32(uint32_t(data.size())) + data;
}
}

class OpkTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        this->ks = new nKernelServer;
        this->ks->AddModule("nopkfileserver", n_init_nOpkFileServer, n_new_nOpkFileServer);
        this->ks->ReplaceFileServer("nopkfileserver");
        this->fs = static_cast<nOpkFileServer*>(nFileServer2::Instance());
        this->home = testenv::MakeTempDir("opk");
        this->fs->SetAssign("home", this->home.c_str());
    }
    void TearDown() override { delete this->ks; }

    /// a path inside the home folder
    std::string At(const std::string& rel) const { return this->home + "/" + rel; }

    /// the whole content of a file read through the file server; "<none>"
    /// when it does not open
    std::string Read(const char* path, const char* mode = "rb")
    {
        nFile* file = this->fs->NewFileObject();
        if (!file->Open(path, mode))
        {
            file->Release();
            return "<none>";
        }
        std::string text(size_t(file->GetSize()), '\0');
        const int numRead = file->Read(&text[0], int(text.size()));
        text.resize(size_t(numRead));
        file->Close();
        file->Release();
        return text;
    }

    nKernelServer* ks = nullptr;
    nOpkFileServer* fs = nullptr;
    std::string home;
};

#endif
