#ifndef N_VARIABLEDECLARATION_H
#define N_VARIABLEDECLARATION_H
//------------------------------------------------------------------------------
//  nVariableDeclaration: a declared variable name and its four-character
//  code (0 when none). Its index in the variable server is the handle.
//------------------------------------------------------------------------------
#include "kernel/ntypes.h"
#include "util/nstring.h"

class nVariableDeclaration
{
public:
    nVariableDeclaration() : fourcc(0) {}
    nVariableDeclaration(const char* n, nFourCC fcc) : name(n), fourcc(fcc) {}

    const nString& GetName() const { return this->name; }
    nFourCC GetFourCC() const { return this->fourcc; }

private:
    nString name;
    nFourCC fourcc;
};

#endif
