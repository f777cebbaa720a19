#ifndef N_COMMANDLINEARGS_H
#define N_COMMANDLINEARGS_H
//------------------------------------------------------------------------------
//  nCommandLineArgs: the program's command line split into arguments, and
//  option queries on them.
//
//  Argument 0 is the placeholder "invalid" (the program name is not part of
//  the text); at most 64 arguments are held, argument 0 included. Blanks,
//  tabs, carriage returns and line feeds separate; a double quote groups the
//  words up to the closing quote. Options match exactly and case-sensitively,
//  and the argument after an option is its value even when it looks like an
//  option itself.
//------------------------------------------------------------------------------
#include "util/nstring.h"

class nCommandLineArgs
{
public:
    enum { MaxArgs = 64 };

    /// an empty command line: only argument 0
    nCommandLineArgs();
    explicit nCommandLineArgs(const nString& cmdLine);
    /// refers to arguments split elsewhere (argument 0 the placeholder);
    /// they must outlive this object
    void Initialize(int argCount, const char* const* argValues);

    int GetArgc() const { return this->argc; }
    const char* const* GetArgv() const { return this->argv; }

    /// index of the first argument equal to the name; 0 when there is none
    int FindArg(const nString& name) const;
    /// the option is present
    bool GetBoolArg(const nString& name) const;
    /// the argument after the option, or the default
    nString GetStringArg(const nString& name, const nString& defaultValue = nString()) const;
    int GetIntArg(const nString& name, int defaultValue = 0) const;
    float GetFloatArg(const nString& name, float defaultValue = 0.0f) const;

private:
    nCommandLineArgs(const nCommandLineArgs&) = delete;
    nCommandLineArgs& operator=(const nCommandLineArgs&) = delete;

    void Split();
    /// the value argument after the option, or null
    const char* ValueOf(const nString& name) const;

    int argc;
    const char* const* argv;
    /// private copy, split in place: every separator that ends an argument
    /// becomes a terminator
    nString cmdLine;
    int numArgs;
    const char* args[MaxArgs];
};

#endif
