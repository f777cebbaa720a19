//------------------------------------------------------------------------------
//  nClass: class objects and their command tables.
//------------------------------------------------------------------------------
#include "kernel/nclass.h"
#include "kernel/nkernelserver.h"
#include "kernel/nobject.h"

#include <cstring>

// The init function runs inside the constructor, with this class and the kernel server. refCount
// counts registered subclasses, not instances.
nClass::nClass(const char* name, nKernelServer* ks, InitFunc initFunc, NewFunc newFunc) :
    nHashNode(name),
    kernelServer(ks),
    superClass(nullptr),
    cmdList(nullptr),
    cmdTable(nullptr),
    refCount(0),
    instanceSize(0),
    n_init_ptr(initFunc),
    n_new_ptr(newFunc)
{
    n_assert(initFunc);
    n_assert(newFunc);
    this->n_init_ptr(this, ks);
}

// The class detaches from its super class, then asserts that no subclass still points at it. Every
// command prototype in cmdList is owned and deleted here.
nClass::~nClass()
{
    if (this->superClass)
    {
        this->superClass->RemSubClass(this);
    }
    n_assert(0 == this->superClass);
    n_assert(0 == this->refCount);
    if (this->cmdList)
    {
        nHashNode* node;
        while ((node = this->cmdList->RemHead()) != nullptr)
        {
            delete static_cast<nCmdProto*>(node);
        }
        delete this->cmdList;
        this->cmdList = nullptr;
    }
    delete this->cmdTable;
    this->cmdTable = nullptr;
}

// Each new object is tagged with this class and given its first reference before it is returned.
nObject* nClass::NewObject()
{
    nObject* obj = this->n_new_ptr();
    n_assert(obj);
    obj->SetClass(this);
    obj->AddRef();
    return obj;
}

// Only the upward link is stored; the super class keeps a count, not a list, of its subclasses.
void nClass::AddSubClass(nClass* cl)
{
    n_assert(cl);
    this->refCount++;
    cl->superClass = this;
}

void nClass::RemSubClass(nClass* cl)
{
    n_assert(this->refCount > 0);
    this->refCount--;
    cl->superClass = nullptr;
}

// Walks from this class up through its ancestors, using an exact, case-sensitive name match.
bool nClass::IsA(const char* className) const
{
    n_assert(className);
    for (const nClass* cl = this; cl; cl = cl->superClass)
    {
        if (strcmp(cl->GetName(), className) == 0)
        {
            return true;
        }
    }
    return false;
}

// The hash list is sized at 16 per level of the hierarchy; for example, a class with two ancestors
// gets 48.
void nClass::BeginCmds()
{
    n_assert(0 == this->cmdTable);
    n_assert(0 == this->cmdList);
    int depth = 0;
    for (const nClass* cl = this; cl; cl = cl->superClass)
    {
        depth++;
    }
    this->cmdList = new nHashList(16 * depth);
}

// Valid only between BeginCmds and EndCmds, while cmdList exists; the list owns the new prototype.
void nClass::AddCmd(const char* proto_def, nFourCC id, nCmdProtoNative::CmdProc cmd_proc)
{
    n_assert(proto_def);
    n_assert(id);
    n_assert(cmd_proc);
    n_assert(this->cmdList);
    this->cmdList->AddTail(new nCmdProtoNative(proto_def, id, cmd_proc));
}

// The first pass counts the commands of this class and all its ancestors and the second fills a
// table of that size keyed by id, so the table holds inherited commands too. Ancestors without a
// command list add nothing. Neighbouring entries with equal ids end the program with a fatal
// error.
void nClass::EndCmds()
{
    n_assert(0 == this->cmdTable);
    n_assert(this->cmdList);

    int num = 0;
    for (const nClass* cl = this; cl; cl = cl->superClass)
    {
        if (cl->cmdList)
        {
            for (nHashNode* node = cl->cmdList->GetHead(); node; node = node->GetSucc())
            {
                num++;
            }
        }
    }
    this->cmdTable = new nKeyArray<nCmdProto*>(num, 1);
    for (const nClass* cl = this; cl; cl = cl->superClass)
    {
        if (cl->cmdList)
        {
            for (nHashNode* node = cl->cmdList->GetHead(); node; node = node->GetSucc())
            {
                nCmdProto* proto = static_cast<nCmdProto*>(node);
                this->cmdTable->Add(int(proto->GetId()), proto);
            }
        }
    }
    // a subclass cannot reuse an ancestor's four-cc
    for (int i = 0; i + 1 < this->cmdTable->Size(); i++)
    {
        nCmdProto* cur = this->cmdTable->GetElementAt(i);
        nCmdProto* next = this->cmdTable->GetElementAt(i + 1);
        if (cur->GetId() == next->GetId())
        {
            n_fatal_error("Command id collision in class '%s'\ncmd '%s' and cmd '%s' both have id '0x%x'\n",
                          this->GetName(), cur->GetName(), next->GetName(), uint(cur->GetId()));
        }
    }
}

// A class with no table of its own uses the nearest ancestor's table, so it still finds inherited
// commands. An empty table or no table anywhere gives null.
nCmdProto* nClass::FindCmdById(nFourCC id) const
{
    const nClass* cl = this;
    while (cl && !cl->cmdTable)
    {
        cl = cl->superClass;
    }
    if (!cl || cl->cmdTable->Size() == 0)
    {
        return nullptr;
    }
    int index = cl->cmdTable->FindIndex(int(id));
    return (index >= 0) ? cl->cmdTable->GetElementAt(index) : nullptr;
}

// The search runs from this class upward, so a subclass command shadows an ancestor's command of
// the same name.
nCmdProto* nClass::FindCmdByName(const char* name) const
{
    n_assert(name);
    for (const nClass* cl = this; cl; cl = cl->superClass)
    {
        if (cl->cmdList)
        {
            nHashNode* node = cl->cmdList->Find(name);
            if (node)
            {
                return static_cast<nCmdProto*>(node);
            }
        }
    }
    return nullptr;
}
