//------------------------------------------------------------------------------
//  nPersistServer
//------------------------------------------------------------------------------
#include "kernel/npersistserver.h"
#include "file/nfile.h"
#include "file/nfileserver2.h"
#include "kernel/ncmd.h"
#include "kernel/nkernelserver.h"
#include "script/nscriptserver.h"

#include <cstring>

namespace
{
/// the head holding the definitions is read from the first bytes only
const int HeadBytes = 256;
/// longest definition value kept
const int MaxDefinitionLen = 127;
}

// The save level starts at 0, so PutCmd writes commands until a higher level is set; refSaver
// starts at the script server path and is replaced by SetSaverClass.
nPersistServer::nPersistServer() :
    refSaver("/sys/servers/script"),
    file(nullptr),
    saveMode(SAVEMODE_FOLD),
    cloneTarget(nullptr),
    origCwd(nullptr),
    saveLevel(0)
{
}

nPersistServer::~nPersistServer()
{
    // A BeginSave without its EndSave leaves file set, and this assertion catches it.
    n_assert(0 == this->file);
}

//------------------------------------------------------------------------------
nScriptServer* nPersistServer::GetLoader(const char* className)
{
    // The loader is resolved in three steps. First comes the server at /sys/servers/script if its
    // class name matches exactly. Next is a child of this server named after the class, if it is a
    // script server. Last, a new instance of the class is created as such a child, so a later call
    // finds it in the second step.
    n_assert(className);
    nKernelServer* ks = nKernelServer::Instance();
    nRoot* script = ks->Lookup("/sys/servers/script");
    if (script && 0 == strcmp(script->GetClass()->GetName(), className))
    {
        return static_cast<nScriptServer*>(script);
    }
    nRoot* child = this->Find(className);
    if (child && child->IsA("nscriptserver"))
    {
        return static_cast<nScriptServer*>(child);
    }
    // a file head or a script names the class: refuse anything that is not
    // a script server instead of creating it
    nClass* cl = ks->FindClass(className);
    // A class that is missing or is not a script server yields null, and nothing is created.
    if (!cl || !cl->IsA("nscriptserver"))
    {
        ks->Message("nPersistServer: '%s' is no script server class!\n", className);
        return nullptr;
    }
    // The new server is made with this server as cwd, which makes it the child that Find locates
    // next time.
    ks->PushCwd(this);
    nRoot* server = ks->New(className, className);
    ks->PopCwd();
    return static_cast<nScriptServer*>(server);
}

void nPersistServer::SetSaverClass(const char* className)
{
    n_assert(className);
    // An empty name leaves the current saver in place; the script command turns a missing string
    // into "".
    if (0 == className[0])
    {
        return;
    }
    nScriptServer* saver = this->GetLoader(className);
    if (saver)
    {
        // refSaver now holds the path of the found or newly created server. A refused class keeps
        // the previous saver.
        this->refSaver = saver->GetFullName().Get();
    }
}

const char* nPersistServer::GetSaverClass()
{
    return this->refSaver->GetClass()->GetName();
}

//------------------------------------------------------------------------------
bool nPersistServer::BeginObject(nObject* obj, const char* name, bool isObjNamed)
{
    // Any mode other than clone writes to a file.
    n_assert(obj);
    if (SAVEMODE_CLONE == this->saveMode)
    {
        return this->BeginClone(obj, name, isObjNamed);
    }
    return this->BeginSave(obj, name, isObjNamed);
}

bool nPersistServer::EndObject(bool isObjNamed)
{
    if (SAVEMODE_CLONE == this->saveMode)
    {
        return this->EndClone(isObjNamed);
    }
    return this->EndSave(isObjNamed);
}

nCmd* nPersistServer::GetCmd(nObject* obj, nFourCC id)
{
    n_assert(obj);
    // The prototype is looked up by four-character id in the object's class. An unknown id is
    // fatal, and the message carries the full path when the object lives in the tree.
    nCmdProto* proto = obj->GetClass()->FindCmdById(id);
    if (!proto)
    {
        if (obj->IsA("nroot"))
        {
            n_fatal_error("nPersistServer::GetCmd(): unknown command '%s' for object '%s' of class %s\n",
                          n_fourcc_to_string(id), static_cast<nRoot*>(obj)->GetFullName().Get(),
                          obj->GetClass()->GetName());
        }
        n_fatal_error("nPersistServer::GetCmd(): unknown command '%s' for object of class %s\n",
                      n_fourcc_to_string(id), obj->GetClass()->GetName());
    }
    // The new command goes back to its prototype in PutCmd through RelCmd.
    return proto->NewCmd();
}

void nPersistServer::PutCmd(nCmd* cmd)
{
    n_assert(cmd);
    // commands are level 0: a higher save level keeps only the structure
    if (0 >= this->saveLevel)
    {
        if (SAVEMODE_CLONE == this->saveMode)
        {
            n_assert(this->cloneTarget);
            // In clone mode the command is executed on the copy being built instead of being
            // written out.
            this->cloneTarget->Dispatch(cmd);
        }
        else
        {
            n_assert(this->file);
            // The command is rewound before the saver walks its arguments.
            cmd->Rewind();
            this->refSaver->WriteCmd(this->file, cmd);
        }
    }
    cmd->GetProto()->RelCmd(cmd);
}

//------------------------------------------------------------------------------
bool nPersistServer::BeginSave(nObject* obj, const char* name, bool isObjNamed)
{
    n_assert(name);
    // There are two paths here. A named object saved while another is open becomes a nested block
    // in the file already open. A top-level named object, or any unnamed one, opens a new file
    // with WriteBegin.
    if (isObjNamed)
    {
        n_assert2(obj->IsA("nroot"), "Set isObjNamed to false to save a non-nRoot object!");
        if (!this->objectStack.IsEmpty())
        {
            // a child of the object being saved: its block goes into the
            // open file
            n_assert(this->file);
            nObject* owner = this->objectStack.Top();
            n_assert(owner->IsA("nroot"));
            this->refSaver->WriteBeginNewObject(this->file, static_cast<nRoot*>(obj), static_cast<nRoot*>(owner));
            this->objectStack.Push(obj);
            return true;
        }
    }
    else
    {
        n_assert2(!obj->IsA("nroot"), "Set isObjNamed to true to save an nRoot object!");
    }
    // Only one file may be open at a time, so a second top-level begin inside an open save asserts
    // here.
    n_assert(0 == this->file);
    this->file = this->refSaver->WriteBegin(name, obj);
    // On failure nothing is pushed, so the caller must not call EndObject; SaveAs treats this as
    // fatal.
    if (!this->file)
    {
        nKernelServer::Instance()->Print("nPersistServer: could not open file '%s' for writing!\n", name);
        return false;
    }
    this->objectStack.Push(obj);
    return true;
}

bool nPersistServer::EndSave(bool isObjNamed)
{
    n_assert(!this->objectStack.IsEmpty());
    // The object stack pairs each EndSave with its BeginSave. A named object whose owner is still
    // on the stack closes its block in the same file; otherwise the file is finished.
    nObject* obj = this->objectStack.Pop();
    if (isObjNamed)
    {
        n_assert(obj->IsA("nroot"));
        if (!this->objectStack.IsEmpty())
        {
            nObject* owner = this->objectStack.Top();
            n_assert(owner->IsA("nroot"));
            this->refSaver->WriteEndObject(this->file, static_cast<nRoot*>(obj), static_cast<nRoot*>(owner));
            return true;
        }
    }
    else
    {
        n_assert(!obj->IsA("nroot"));
        // An unnamed object is saved alone, so nothing may remain below it.
        n_assert2(this->objectStack.IsEmpty(), "Object stack should be empty, what the hell have you been up to?");
    }
    // file is cleared before WriteEnd, so the destructor assertion and the next BeginSave see no
    // open file whatever WriteEnd returns.
    nFile* f = this->file;
    this->file = nullptr;
    return this->refSaver->WriteEnd(f);
}

//------------------------------------------------------------------------------
bool nPersistServer::BeginClone(nObject* obj, const char* name, bool isObjNamed)
{
    nKernelServer* ks = nKernelServer::Instance();
    const char* className = obj->GetClass()->GetName();
    if (isObjNamed)
    {
        n_assert(name);
        n_assert2(obj->IsA("nroot"), "Set isObjNamed to false to clone non-nRoot object!");
        // The copy is made under the current cwd with the same class. NewNoFail can give null, for
        // instance for a bad name, and then cloneTarget is null too.
        nRoot* clone = ks->NewNoFail(className, name);
        this->cloneTarget = clone;
        if (!clone)
        {
            return false;
        }
        // A fresh object must hold exactly one reference.
        n_assert(clone->GetRefCount() == 1);
        if (this->objectStack.IsEmpty())
        {
            // origCwd marks the outermost level; EndClone uses it to keep the outermost copy as
            // the result.
            this->origCwd = ks->GetCwd();
        }
        // In clone mode the stack holds the previous cwd, not the object. Setting cwd to the copy
        // makes nested clones of children land inside it.
        this->objectStack.Push(ks->GetCwd());
        ks->SetCwd(clone);
    }
    else
    {
        n_assert2(!obj->IsA("nroot"), "Set isObjNamed to true to clone nRoot object!");
        // Unnamed copies change neither the stack nor the cwd.
        this->cloneTarget = ks->NewUnnamed(className);
        if (!this->cloneTarget)
        {
            return false;
        }
        n_assert(this->cloneTarget->GetRefCount() == 1);
    }
    return true;
}

bool nPersistServer::EndClone(bool isObjNamed)
{
    if (isObjNamed)
    {
        n_assert(!this->objectStack.IsEmpty());
        // Take cloning A with child B from cwd C. Begin A pushes C and sets the target to A'.
        // Begin B pushes A' and sets the target to B'. End B pops A', which is not C, so A's later
        // commands go to A'. End A pops C, so the target stays A', the result.
        nObject* top = this->objectStack.Pop();
        n_assert(top->IsA("nroot"));
        nRoot* prevCwd = static_cast<nRoot*>(top);
        // the parent clone receives the parent's remaining commands; the
        // outermost clone stays the result
        if (prevCwd != this->origCwd)
        {
            this->cloneTarget = prevCwd;
        }
        // The cwd is restored whichever branch was taken.
        nKernelServer::Instance()->SetCwd(prevCwd);
    }
    else
    {
        n_assert(this->cloneTarget);
        n_assert(!this->cloneTarget->IsA("nroot"));
    }
    return true;
}

//------------------------------------------------------------------------------
nPersistServer::HeadResult nPersistServer::ReadHead(const char* fileName, nString& parser, nString& objClass)
{
    // Up to HeadBytes bytes are read. An open that fails, or a read of nothing, counts as
    // unreadable.
    nFile* f = nFileServer2::Instance()->NewFileObject();
    n_assert(f);
    char text[HeadBytes];
    int numRead = 0;
    if (f->Open(fileName, "r"))
    {
        numRead = f->Read(text, HeadBytes);
        f->Close();
    }
    // The file object is released whether or not the open succeeded.
    f->Release();
    if (numRead <= 0)
    {
        return HEAD_UNREADABLE;
    }
    // the examined text ends after at most 255 bytes
    const int len = (numRead < HeadBytes - 1) ? numRead : HeadBytes - 1;
    // "class" is sought only once "parser" is found, and a missing one of either yields
    // HEAD_INVALID.
    HeadResult res = this->FindDefinition(text, len, "parser", parser);
    if (HEAD_OK == res)
    {
        res = this->FindDefinition(text, len, "class", objClass);
    }
    return res;
}

nPersistServer::HeadResult nPersistServer::FindDefinition(const char* text, int len, const char* name,
                                                          nString& value)
{
    nKernelServer* ks = nKernelServer::Instance();
    const int nameLen = int(strlen(name));
    // Each '$' opens a "$key:value$" definition whose closing '$' must lie inside len. A
    // non-matching key jumps to its closing '$'. In "$parser:a$ $class:b$" sought for "class", the
    // first key is 6 long and is skipped with i=10. The next '$' at 12 closes at 21, the colon
    // sits at 18, keyLen is 5, and the value is the 1 character "b".
    for (int i = 0; i < len; i++)
    {
        if ('$' != text[i])
        {
            continue;
        }
        // Any opening '$' left unclosed ends the whole search as invalid, even if the wanted key
        // would come earlier.
        const char* end = static_cast<const char*>(memchr(text + i + 1, '$', size_t(len - i - 1)));
        if (!end)
        {
            ks->Message("%s\n", "$...$ definition in object file outside first 256 bytes!");
            return HEAD_INVALID;
        }
        const int close = int(end - text);
        // The colon is sought only between the two '$', so the first ':' splits key from value.
        const char* colon = static_cast<const char*>(memchr(text + i + 1, ':', size_t(close - i - 1)));
        if (!colon)
        {
            ks->Message("%s\n", "$...$ definition in object file broken!");
            return HEAD_INVALID;
        }
        const int keyLen = int(colon - (text + i + 1));
        if (keyLen == nameLen && 0 == memcmp(text + i + 1, name, size_t(nameLen)))
        {
            int valueLen = int(end - colon - 1);
            // Values longer than 127 characters are cut to 127.
            if (valueLen > MaxDefinitionLen)
            {
                valueLen = MaxDefinitionLen;
            }
            value.Set(colon + 1, valueLen);
            return HEAD_OK;
        }
        // The loop's i++ then steps past the closing '$'.
        i = close;
    }
    return HEAD_INVALID;
}

nObject* nPersistServer::LoadObject(const char* fileName, const char* objName)
{
    n_assert(fileName);
    // An empty name returns null without touching any file.
    if (0 == fileName[0])
    {
        // a script's empty word names no file
        return nullptr;
    }
    nKernelServer* ks = nKernelServer::Instance();
    nString path(fileName);
    nString parser;
    nString objClass;
    HeadResult head = this->ReadHead(path.Get(), parser, objClass);
    // If the path itself cannot be read, the object is tried as a folder. From then on path names
    // the file actually read, and that path is what LoadAs runs.
    if (HEAD_UNREADABLE == head)
    {
        // an object saved as a folder keeps its own state in _main.o2
        path.Format("%s/_main.o2", fileName);
        head = this->ReadHead(path.Get(), parser, objClass);
    }
    // An invalid head was already reported by FindDefinition and gives null.
    if (HEAD_OK != head)
    {
        return nullptr;
    }

    nString name;
    nClass* cl = ks->FindClass(objClass.Get());
    // Only tree classes get a name: objName if given, else the file name with slashes unified and
    // its extension stripped.
    if (cl && cl->IsA("nroot"))
    {
        if (objName)
        {
            name = objName;
        }
        else
        {
            nString fn(fileName);
            fn.ReplaceChar('\\', '/');
            name = fn.FileNamePart();
            name.StripExtension();
        }
        nRoot* existing = ks->Lookup(name.Get());
        if (existing)
        {
            // Loading over an object that already has that name is fatal.
            n_fatal_error("nPersistServer: trying to overwrite existing object '%s'!\n",
                          existing->GetFullName().Get());
        }
    }
    // An empty name is passed as null; for a tree class LoadAs then creates nothing.
    nObject* obj = this->LoadAs(path.Get(), name.IsEmpty() ? nullptr : name.Get(), parser.Get(), objClass.Get());
    if (!obj)
    {
        ks->Message("nPersistServer: Could not load object '%s'!\n", fileName);
    }
    return obj;
}

nObject* nPersistServer::LoadAs(const char* fileName, const char* objName, const char* parserClass,
                                const char* objClass)
{
    nKernelServer* ks = nKernelServer::Instance();
    nClass* cl = ks->FindClass(objClass);
    if (!cl)
    {
        return nullptr;
    }
    // find the loader before creating anything, so a file naming no script
    // server leaves the tree untouched
    nScriptServer* loader = this->GetLoader(parserClass);
    if (!loader)
    {
        return nullptr;
    }
    nObject* obj = nullptr;
    if (cl->IsA("nroot"))
    {
        // named objects only live in the tree
        obj = objName ? ks->NewNoFail(objClass, objName) : nullptr;
    }
    else
    {
        obj = ks->CreateInstance(objClass);
    }
    if (!obj)
    {
        return nullptr;
    }

    // a script in the file must not delete what runs it
    nRoot::InUse persistInUse(this);
    nRoot::InUse loaderInUse(loader);
    nRoot::InUse objInUse(obj->IsA("nroot") ? static_cast<nRoot*>(obj) : nullptr);
    // The previous load object is kept so that a nested load restores the outer one.
    nObject* prevLoadObject = nScriptServer::GetCurrentLoadObject();
    const bool isRoot = obj->IsA("nroot");
    // A tree object is addressed through the cwd; other objects through the script server's
    // current load object.
    if (isRoot)
    {
        ks->PushCwd(static_cast<nRoot*>(obj));
    }
    else
    {
        nScriptServer::SetCurrentLoadObject(obj);
    }
    nString result;
    // The script's outcome is not checked: the created object is returned either way. The guards
    // end only at return, after the cwd is popped.
    loader->RunScript(fileName, result);
    if (isRoot)
    {
        ks->PopCwd();
    }
    else
    {
        nScriptServer::SetCurrentLoadObject(prevLoadObject);
    }
    return obj;
}
