//------------------------------------------------------------------------------
//  Preview test fixture.
//------------------------------------------------------------------------------
#include "previewtest.h"

#include "file/nfileserver2.h"
#include "package/ostrel2package.h"

// Registers nRecordNode with the kernel as a subclass of "ntransformnode"; PreviewTestPackage then
// adds it under the script name "nrecordnode".
N_IMPLEMENT_CLASS(nRecordNode, "ntransformnode")

namespace
{
// SetUp hands this package callback to AddPackage. It loads the engine's classes first, then adds
// "nrecordnode" so that object files can run "new nrecordnode".
void PreviewTestPackage(nKernelServer* ks)
{
    Ostrel2Package(ks);
    N_ADD_MODULE(ks, "nrecordnode", nRecordNode);
}

// Finds the context by comparing addresses against every entry in the node list. The context at
// index 2 gives "2". With no node list, or a context that isn't one of its entries, it gives "?".
std::string ContextName(nRenderContext* renderContext)
{
    if (nNodeList::HasInstance())
    {
        nNodeList* list = nNodeList::Instance();
        for (int i = 0; i < list->GetCount(); i++)
        {
            if (&list->GetRenderContextAt(i) == renderContext)
            {
                return std::to_string(i);
            }
        }
    }
    return "?";
}
}

// A function-local static, so every nRecordNode and the fixture share one log. It outlives each
// test, which is why SetUp and TearDown both clear it.
std::vector<std::string>& RecordLog()
{
    static std::vector<std::string> log;
    return log;
}

void nRecordNode::RenderContextCreated(nRenderContext* renderContext)
{
    // The entry is written before the base class handles the context.
    RecordLog().push_back(std::string("created ") + this->GetName() + " " + ContextName(renderContext));
    nTransformNode::RenderContextCreated(renderContext);
}

void nRecordNode::RenderContextDestroyed(nRenderContext* renderContext)
{
    RecordLog().push_back(std::string("destroyed ") + this->GetName() + " " + ContextName(renderContext));
    nTransformNode::RenderContextDestroyed(renderContext);
}

std::string Child(const std::string& className, const std::string& name, const std::string& commands)
{
    // Example: Child("nrecordnode", "r", "x\n") gives "new nrecordnode r\nsel r\nx\nsel ..\n".
    // Commands must end with their own newline, or the last one runs into "sel ..".
    return "new " + className + " " + name + "\nsel " + name + "\n" + commands + "sel ..\n";
}

void PreviewTest::SetUp()
{
    // Cleared before the kernel exists, so entries from an earlier test can't show up in this one.
    RecordLog().clear();
    this->ks = new nKernelServer;
    this->ks->AddPackage(PreviewTestPackage);
    this->ks->New("ntclserver", "/sys/servers/script");
    this->ks->New("nvariableserver", "/sys/servers/variable");
    this->dir = testenv::MakeTempDir("preview");
    // Maps "preview:" onto this test's fresh folder, so the paths that ObjectFile answers resolve
    // there.
    nFileServer2::Instance()->SetAssign("preview", this->dir.c_str());
    // Anything printed while the servers above were created comes before this line and isn't
    // captured.
    this->ks->SetLogHandler(&this->log);
}

void PreviewTest::TearDown()
{
    // The node list is deleted while the kernel still exists. The log handler is detached before
    // the kernel is deleted, so the kernel holds no pointer to the fixture's log.
    delete this->nodeList;
    this->nodeList = nullptr;
    this->ks->SetLogHandler(nullptr);
    delete this->ks;
    RecordLog().clear();
}

std::string PreviewTest::ObjectFile(const std::string& name, const std::string& className, const std::string& body)
{
    // The header's comment lines name the parser server and the class; the body goes between the
    // header and "# Eof". ObjectFile("a.n", ...) writes dir/a.n and answers "preview:a.n".
    const std::string text = "# ---\n# $parser:ntclserver$ $class:" + className + "$\n# ---\n" + body + "# ---\n# Eof\n";
    EXPECT_TRUE(testenv::WriteFile(this->dir + "/" + name, text));
    return "preview:" + name;
}

nNodeList* PreviewTest::NodeList()
{
    // Made lazily, so tests that never ask for a node list never create one.
    if (!this->nodeList)
    {
        this->nodeList = new nNodeList;
    }
    return this->nodeList;
}
