#ifndef N_ROOT_H
#define N_ROOT_H
//------------------------------------------------------------------------------
//  nRoot: a named engine object in the object tree. It has a parent, an
//  ordered list of children and its own lock. Destroying an nRoot destroys
//  all its children whatever their reference counts.
//
//  Once an object has IndexThreshold children it also keeps an index from
//  name to child, so a lookup among many siblings costs one hash probe. The
//  list stays the order; a name that several children share is looked up
//  in the list, so the first of them is found as before.
//------------------------------------------------------------------------------
#include "kernel/nobject.h"
#include "kernel/nref.h"
#include "util/narray.h"
#include "util/nlist.h"
#include "util/nnode.h"
#include "util/nstring.h"

#include <mutex>
#include <string_view>
#include <unordered_map>

class nRoot : public nObject
{
public:
    nRoot();

    /// destroys the object under its lock when the count reaches 0
    bool Release() override;
    bool SaveAs(const char* name) override;
    nObject* Clone(const char* name) override;
    /// called once by the kernel after the object was named and linked
    virtual void Initialize();

    const char* GetName() const { return this->name.Get(); }
    void SetName(const char* str);
    nRoot* GetParent() const { return this->parent; }
    nRoot* GetHead() const;
    nRoot* GetTail() const;
    nRoot* GetSucc() const;
    nRoot* GetPred() const;
    /// link a child at the end of the child list
    void AddTail(nRoot* child);
    /// link a child at the start of the child list
    void AddHead(nRoot* child);
    /// unlink from the parent
    void Remove();
    /// the child of that name; "." is the object itself, ".." its parent
    nRoot* Find(const char* str);
    /// the same for a name of `length` bytes that need not end there
    nRoot* Find(const char* str, size_t length);
    /// order the children by name in ascending byte order
    void Sort();
    /// the instance sizes of the object and all its descendants
    int GetTreeSize() const;
    /// the absolute path
    nString GetFullName() const;
    /// a path that leads from this object to the other
    nString GetRelPath(const nRoot* other) const;

    void Lock() { this->mutex.lock(); }
    void Unlock() { this->mutex.unlock(); }

    /// save under the object's own name
    bool Save();

    /// Marks an object as taking part in a running script or load (the
    /// script server running it, the persist server, the object being
    /// loaded) for one scope. Scripts may not delete an object in use, nor
    /// anything above it: the run would go on in freed memory.
    ///
    /// A use that defers deletes (the GUI's input dispatch, which runs
    /// widget commands deep inside its own calls) takes such a delete of an
    /// object at or below its own instead, and carries it out when it ends.
    class InUse
    {
    public:
        enum Deletes
        {
            Refuse,
            Defer,
        };
        explicit InUse(nRoot* obj, Deletes deletes = Refuse);
        ~InUse();
        /// the object is released when this use ends; asking twice releases
        /// it once
        void ReleaseAtEnd(nRoot* obj);

    private:
        InUse(const InUse&) = delete;
        InUse& operator=(const InUse&) = delete;
        /// releases what waited for the end, unless something still uses it
        void ReleaseDeferred();

        nRef<nRoot> ref;
        /// set on the outermost deferring use of the object: only it keeps
        /// the deletes
        bool ownsDeletes;
        nArray<nRef<nRoot>> deferred;
    };
    /// the object itself or the first object below it that is in use; null
    /// when none is
    nRoot* FindInUse();
    /// the deferring use at the object or the nearest above it; null when
    /// none is
    InUse* FindDeferringUse();

    enum
    {
        /// children are saved before the object's own commands
        N_FLAG_SAVEUPSIDEDOWN = (1 << 0),
    };
    ushort GetSaveFlags() const { return this->saveFlags; }

protected:
    ~nRoot() override;

    nNode childNode;
    nString name;
    nRoot* parent;
    nList childList;
    ushort saveFlags;
    std::recursive_mutex mutex;
    /// Release() took the lock for the destruction
    bool lockedForDestroy;
    /// running scripts and loads the object takes part in (see InUse)
    int useCount;
    /// the outermost use of the object that defers deletes, or null
    InUse* deferringUse;

private:
    /// children an object has before it indexes them by name
    enum { IndexThreshold = 32 };
    /// the children of one name: the child when it is the only one
    struct ChildSlot
    {
        nRoot* child;
        int count;
    };
    /// keys view the name of a child of that name
    typedef std::unordered_map<std::string_view, ChildSlot> ChildIndex;

    void IndexChild(nRoot* child);
    void UnindexChild(nRoot* child);
    /// counts the new child and indexes it (building the index at the threshold)
    void ChildAdded(nRoot* child);
    std::string_view NameView() const { return std::string_view(this->name.Get(), size_t(this->name.Length())); }

    int numChildren;
    /// null until the object has IndexThreshold children
    ChildIndex* childIndex;
};

#endif
