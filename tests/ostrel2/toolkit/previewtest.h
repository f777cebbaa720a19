#ifndef TESTS_OSTREL2_TOOLKIT_PREVIEWTEST_H
#define TESTS_OSTREL2_TOOLKIT_PREVIEWTEST_H
//------------------------------------------------------------------------------
//  A kernel with the engine's classes, a Tcl server for object files and
//  the variable server; an empty folder per test under the assign
//  "preview:"; and a node list once a test asks for one.
//
//  "nrecordnode" (an ntransformnode) notes the render contexts it is told
//  about in RecordLog(): "created <name> <context>" and "destroyed <name>
//  <context>", the context as its index in the node list (or "?").
//------------------------------------------------------------------------------
#include "kernel/nkernelserver.h"
#include "scene/ntransformnode.h"
#include "support/capturelog.h"
#include "support/testenv.h"
#include "toolkit/nnodelist.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

std::vector<std::string>& RecordLog();

class nRecordNode : public nTransformNode
{
public:
    void RenderContextCreated(nRenderContext* renderContext) override;
    void RenderContextDestroyed(nRenderContext* renderContext) override;
};

class PreviewTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    /// writes an object file of the class whose body holds the commands
    /// and answers its path ("preview:<name>")
    std::string ObjectFile(const std::string& name, const std::string& className, const std::string& body);
    /// the node list, made at the first call
    nNodeList* NodeList();
    /// what the engine printed since SetUp()
    const std::string& Printed() const { return this->log.text; }
    void ClearPrinted() { this->log.text.clear(); }

    nKernelServer* ks = nullptr;
    std::string dir;

private:
    nNodeList* nodeList = nullptr;
    testenv::CaptureLog log;
};

/// "new <class> <name>", "sel <name>", the commands (one per line), "sel .."
std::string Child(const std::string& className, const std::string& name, const std::string& commands);

#endif
