#ifndef LOADER_USERPROFILE_H
#define LOADER_USERPROFILE_H
//------------------------------------------------------------------------------
//  Loader::UserProfile
//
//  The player's folder in the user's documents: "profile.xml", the game's
//  working copy of the world database and the saved games. Every path is
//  built on each call from the foundation server's vendor and application
//  names and the profile name, so it always matches the "appdata" assign.
//
//  "profile.xml" is a document with the single root "Profile". A file that
//  cannot be parsed is moved aside to "profile.xml.bak" and started anew,
//  so one damaged write does not stop every later start. The document
//  replaces the old file in one step once it is written and synced (see
//  nStream::SaveDocument), so a full disk or a crash during the write
//  leaves the previous file whole.
//------------------------------------------------------------------------------
#include "foundation/factory.h"
#include "util/nstring.h"
#include "xml/nstream.h"

namespace Loader
{
class UserProfile : public Foundation::RefCounted
{
    VL_DECLARE_FACTORY(UserProfile)
public:
    UserProfile();
    /// an open stream is closed, which writes the file
    virtual ~UserProfile();

    /// hook for derived profiles that keep state outside the document; the
    /// base keeps everything in its stream, which Close writes
    virtual void Save();
    /// opens "profile.xml" in the profile folder, creating it with an empty
    /// "Profile" root when missing; false when the file cannot be opened
    virtual bool Open();
    /// writes the document back and closes it; false (with a message naming
    /// the file and the reason) when it could not be written, the old file
    /// then stays as it was
    virtual bool Close();
    bool IsOpen() const { return this->stream.IsOpen(); }

    void SetName(const nString& n) { this->name = n; }
    const nString& GetName() const { return this->name; }
    /// the document, positioned on "/Profile" after Open
    nStream& GetStream() { return this->stream; }

    /// the vendor and application folder under "user:"
    static nString GetProfileRootDirectory();
    nString GetProfileDirectory() const;
    nString GetDatabasePath() const;
    nString GetSaveGameDirectory() const;
    nString GetSaveGamePath(const nString& saveGameName) const;

protected:
    /// the work of Open on any document of the profile's layout
    bool OpenFile(const nString& filename);

private:
    /// moves a file that is not a readable profile document out of the way
    bool SetAsideDamagedFile(const nString& filename);

    nString name;
    nStream stream;
};
}
#endif
