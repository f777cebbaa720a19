/*
 * Gives each kernel test its own nKernelServer, built in SetUp and deleted in TearDown, so
 * objects, classes and the working object never carry over from one test to the next.
 */
#ifndef TESTS_OSTREL2_KERNEL_KERNELTEST_H
#define TESTS_OSTREL2_KERNEL_KERNELTEST_H
//------------------------------------------------------------------------------
//  The fixture of the kernel tests: it owns a fresh kernel.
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

#endif
