#ifndef N_DIRECTORY_H
#define N_DIRECTORY_H
//------------------------------------------------------------------------------
//  nDirectory: an enumerator over the entries of one folder.
//
//  Obtained from nFileServer2::NewDirectoryObject() and deleted directly (no
//  reference count). "." and ".." are never shown. Entries come sorted by
//  name in byte order: the operating system's order is arbitrary, and the
//  listing order later decides archive precedence and build order, so it
//  must not change from one machine or run to the next.
//
//  The entries are read once when the enumeration starts; changes to the
//  folder after that are not seen until SetToFirstEntry() runs again.
//------------------------------------------------------------------------------
#include "util/narray.h"
#include "util/nstring.h"

#include <string>

class nDirectory
{
public:
    enum EntryType
    {
        FILE = 0,
        DIRECTORY = 1,
        INVALID,
    };

    nDirectory();
    /// warns and closes when still open
    virtual ~nDirectory();

    /// true when the mangled path is an existing folder
    virtual bool Open(const nString& dirName);
    virtual void Close();
    /// the folder path is not empty
    virtual bool IsOpen() const;
    virtual bool IsEmpty();
    /// restarts the enumeration; false when the folder has no entries
    virtual bool SetToFirstEntry();
    /// false at the end
    virtual bool SetToNextEntry();
    /// the full path: folder path, "/", entry name
    virtual nString GetEntryName();
    virtual EntryType GetEntryType();
    /// the folder exists but its entries could not be read (no permission):
    /// it lists as empty
    bool ReadFailed() const { return this->readFailed; }

protected:
    /// one entry of the snapshot taken by SetToFirstEntry()
    struct Entry
    {
        /// moves cheaply while the snapshot grows and sorts
        std::string name;
        EntryType type = FILE;
    };

    /// the snapshot exists and the cursor stands on an entry
    bool HasEntry() const;

    bool empty;
    bool readFailed;
    /// mangled folder path; empty while closed
    nString path;
    /// full name of the current entry
    nString apath;
    /// the sorted entries of the folder; the "find handle"
    nArray<Entry>* entries;
    int curEntry;
};

#endif
