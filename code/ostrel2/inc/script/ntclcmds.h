#ifndef N_TCLCMDS_H
#define N_TCLCMDS_H
//------------------------------------------------------------------------------
//  The engine's commands in a Tcl interpreter: "puts", "unknown", "new",
//  "delete", "sel", "psel", "get", "exit", "dir", "exists", "emit", "post"
//  and a "source" that reads through the file server. Each is an object
//  command whose client data is the script server.
//------------------------------------------------------------------------------
#include "util/nstring.h"

struct Tcl_Interp;
class nTclServer;

namespace nTclCmds
{
/// register every command in the interpreter, replacing Tcl's own "puts",
/// "exit" and "source"
void Register(Tcl_Interp* interp, nTclServer* server);

/// split a word such as "../a/b.setname" at the first dot that starts no
/// path step ("." or ".." before a '/'); false when the word has none
bool SplitWord(const char* word, nString& path, nString& name);

/// a string argument in double quotes, with a backslash before every
/// backslash, double quote, dollar sign and opening square bracket
void AppendQuoted(nString& line, const char* text);
/// a word as it is when Tcl reads it back unchanged, else quoted
void AppendWord(nString& line, const char* text);
}

#endif
