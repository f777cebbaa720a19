#ifndef TESTS_OSTREL2_SCRIPT_SCRIPTTEST_H
#define TESTS_OSTREL2_SCRIPT_SCRIPTTEST_H
//------------------------------------------------------------------------------
//  Shared pieces of the script tests: a fixture with a fresh kernel and a Tcl
//  server at "/sys/servers/script", and two small classes whose commands
//  cover every argument type:
//
//  "ntestnode" (an nroot): setall/getall with an int, a float, a string, a
//  bool and an object; getpair answers an int and a string; getlist answers
//  a nested list; newchild makes an ntestnode child of that name. It saves
//  one setall once setall was called.
//
//  "ntestvalue" (a plain nobject, outside the tree): setvalue/getvalue with
//  an int, saved as setvalue.
//------------------------------------------------------------------------------
#include "kernel/nkernelserver.h"
#include "kernel/nroot.h"
#include "script/ntclserver.h"

#include <gtest/gtest.h>

#include <string>

class nTestNode : public nRoot
{
public:
    nTestNode();
    bool SaveCmds(nPersistServer* ps) override;

    bool isSet;
    int i;
    float f;
    nString s;
    bool b;
    nObject* o;

protected:
    ~nTestNode() override {}
};

class nTestValue : public nObject
{
public:
    nTestValue() : value(0) {}
    bool SaveCmds(nPersistServer* ps) override;

    int value;

protected:
    ~nTestValue() override {}
};

class ScriptTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    /// runs script text with errors printed, not fatal; the result text, or
    /// "ERROR: " and the result text when the script failed
    std::string Eval(const std::string& script);
    /// a fresh folder for files, with a trailing slash
    std::string Dir() const { return this->dir; }
    /// writes through the saver what no save of the persist server asks
    /// for: top's child "made" as top's "newchild made" and entered, then
    /// its child "kept" entered as it exists; each gets a setall of its
    /// own i, 0.5, its name, true and no object
    bool WriteMadeAndSelectedChildren(nScriptServer* saver, const std::string& path, nTestNode* top);

    nKernelServer* ks = nullptr;
    nTclServer* tcl = nullptr;
    std::string dir;
};

#endif
