#ifndef TESTS_OSTREL2_KERNEL_KERNELTEST_H
#define TESTS_OSTREL2_KERNEL_KERNELTEST_H
//------------------------------------------------------------------------------
//  Shared pieces of the kernel tests: a fixture owning a fresh kernel and a
//  script-style command call with arguments given as text.
//------------------------------------------------------------------------------
#include "kernel/ncmd.h"
#include "kernel/nkernelserver.h"
#include "kernel/nroot.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

class KernelTest : public ::testing::Test
{
protected:
    void SetUp() override { this->ks = new nKernelServer; }
    void TearDown() override { delete this->ks; }

    nKernelServer* ks = nullptr;
};

namespace kerneltest
{
/// one output argument as text: ints and floats printed, objects by full
/// name ("null" for none), lists in brackets separated by blanks
std::string ArgText(nArg* arg);

/// runs a command by name the way a script does: inputs are converted to
/// the prototype's types ('o' is a path looked up), every output is
/// rendered with ArgText and joined with blanks
std::string Call(nObject* obj, const char* cmdName, const std::vector<std::string>& inputs = {});
}

#endif
