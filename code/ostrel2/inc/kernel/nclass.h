#ifndef N_CLASS_H
#define N_CLASS_H
//------------------------------------------------------------------------------
//  nClass: the run-time class of engine objects: script name, source name,
//  super class, instance size, creation function and script commands.
//
//  The command list holds the class's own prototypes in declaration order;
//  the command table, built by EndCmds(), holds the prototypes of the class
//  and all its ancestors sorted by four-cc.
//------------------------------------------------------------------------------
#include "kernel/ncmdproto.h"
#include "kernel/ntypes.h"
#include "signals/nsignalregistry.h"
#include "util/nhashlist.h"
#include "util/nhashnode.h"
#include "util/nkeyarray.h"
#include "util/nstring.h"

class nKernelServer;
class nObject;

class nClass : public nHashNode, public nSignalRegistry
{
public:
    typedef bool (*InitFunc)(nClass* cl, nKernelServer* ks);
    typedef nObject* (*NewFunc)();

    /// calls the init function at once
    nClass(const char* name, nKernelServer* ks, InitFunc initFunc, NewFunc newFunc);
    ~nClass();

    /// a new instance with a reference count of 1
    nObject* NewObject();

    void BeginCmds();
    void AddCmd(const char* protoDef, nFourCC id, nCmdProtoNative::CmdProc cmdProc);
    /// builds the sorted command table; a four-cc used twice is fatal
    void EndCmds();
    /// through the nearest command table of the class chain
    nCmdProto* FindCmdById(nFourCC id) const;
    /// through the command lists of the class and its ancestors
    nCmdProto* FindCmdByName(const char* name) const;
    /// the class's own commands in declaration order, or null
    nHashList* GetCmdList() const { return this->cmdList; }

    bool IsA(const char* className) const;

    nClass* GetSuperClass() const { return this->superClass; }
    /// makes this class the super class of another
    void AddSubClass(nClass* cl);
    void RemSubClass(nClass* cl);
    int GetRefCount() const { return this->refCount; }
    const char* GetProperName() const { return this->properName.Get(); }
    void SetProperName(const char* str) { this->properName = str; }
    int GetInstanceSize() const { return this->instanceSize; }
    void SetInstanceSize(int size) { this->instanceSize = size; }

private:
    nClass(const nClass&) = delete;
    nClass& operator=(const nClass&) = delete;

    [[maybe_unused]] nKernelServer* kernelServer;
    nClass* superClass;
    nString properName;
    nHashList* cmdList;
    nKeyArray<nCmdProto*>* cmdTable;
    int refCount;
    int instanceSize;
    InitFunc n_init_ptr;
    NewFunc n_new_ptr;
};

//------------------------------------------------------------------------------
//  Class init and new functions. A class file names its super class; a
//  class with script commands defines n_initcmds_<class>(nClass*) too.
//------------------------------------------------------------------------------
// extern: inside a package function these would otherwise read as the
// vexing parse (they are declarations of functions the class file defines)
#define N_DECLARE_CLASS(CLASS) \
    extern bool n_init_##CLASS(nClass* cl, nKernelServer* ks); \
    extern nObject* n_new_##CLASS();

#define N_IMPLEMENT_CLASS_INIT(CLASS, SUPERCLASSNAME, INITCMDS) \
    bool n_init_##CLASS(nClass* cl, nKernelServer* ks) \
    { \
        cl->SetProperName(#CLASS); \
        cl->SetInstanceSize(int(sizeof(CLASS))); \
        ks->AddClass(SUPERCLASSNAME, cl); \
        INITCMDS; \
        return true; \
    } \
    nObject* n_new_##CLASS() { return new CLASS; }

#define N_IMPLEMENT_CLASS(CLASS, SUPERCLASSNAME) N_IMPLEMENT_CLASS_INIT(CLASS, SUPERCLASSNAME, (void)0)

#define N_IMPLEMENT_CLASS_CMDS(CLASS, SUPERCLASSNAME) \
    void n_initcmds_##CLASS(nClass* cl); \
    N_IMPLEMENT_CLASS_INIT(CLASS, SUPERCLASSNAME, n_initcmds_##CLASS(cl))

/// register a class in a package function
#define N_ADD_MODULE(KS, SCRIPTNAME, CLASS) (KS)->AddModule(SCRIPTNAME, n_init_##CLASS, n_new_##CLASS)

/// declare and register a class in one line of a package function
#define N_ADD_CLASS(KS, SCRIPTNAME, CLASS) \
    do \
    { \
        N_DECLARE_CLASS(CLASS) \
        N_ADD_MODULE(KS, SCRIPTNAME, CLASS); \
    } while (false)

#endif
