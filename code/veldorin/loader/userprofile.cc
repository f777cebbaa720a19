//------------------------------------------------------------------------------
//  loader/userprofile.cc
//------------------------------------------------------------------------------
#include "loader/userprofile.h"

#include "file/nfileserver2.h"
#include "foundation/server.h"

#include <tinyxml.h>

#include <cstdio>
#include <cstring>

VL_IMPLEMENT_FACTORY(Loader::UserProfile, Foundation::RefCounted)

namespace Loader
{
namespace
{
// This name is checked against a loaded file's root and written as the root of a new file.
// SetToNode uses the literal "/Profile", so the two must stay the same.
const char* const RootNodeName = "Profile";
}

UserProfile::UserProfile()
{
}

UserProfile::~UserProfile()
{
    // The result of Close is ignored here; a write that fails is reported only through Close's log
    // line.
    if (this->IsOpen())
    {
        this->Close();
    }
}

// The base profile does nothing here, because its whole state lives in the stream.
void UserProfile::Save()
{
}

//------------------------------------------------------------------------------
//  Paths
//------------------------------------------------------------------------------
nString UserProfile::GetProfileRootDirectory()
{
    const Foundation::Server* foundation = Foundation::Server::Instance();
    nString path;
    // With vendor "Vendor" and application "App", the root is "user:Vendor/App".
    path.Format("user:%s/%s", foundation->GetVendorName().Get(), foundation->GetAppName().Get());
    return path;
}

nString UserProfile::GetProfileDirectory() const
{
    nString path;
    // For the profile "default", this gives "user:Vendor/App/profiles/default".
    path.Format("%s/profiles/%s", GetProfileRootDirectory().Get(), this->name.Get());
    return path;
}

nString UserProfile::GetDatabasePath() const
{
    // The database path is then "user:Vendor/App/profiles/default/world.db3".
    return this->GetProfileDirectory() + "/world.db3";
}

nString UserProfile::GetSaveGameDirectory() const
{
    nString path;
    path.Format("%s/save", this->GetProfileDirectory().Get());
    return path;
}

nString UserProfile::GetSaveGamePath(const nString& saveGameName) const
{
    // A save named "slot1" maps to "user:Vendor/App/profiles/default/save/slot1"; the name is used
    // exactly as given.
    return this->GetSaveGameDirectory() + "/" + saveGameName;
}

//------------------------------------------------------------------------------
//  The document
//------------------------------------------------------------------------------
bool UserProfile::Open()
{
    nString filename;
    filename.Format("%s/profile.xml", this->GetProfileDirectory().Get());
    return this->OpenFile(filename);
}

bool UserProfile::OpenFile(const nString& filename)
{
    n_assert(!this->IsOpen());
    nFileServer2* fileServer = nFileServer2::Instance();
    // A missing file skips the check; the stream opened below creates it.
    if (fileServer->FileExists(filename))
    {
        // the stream treats an unreadable file as fatal; a profile is the
        // user's data and may be broken by a crash or an editor
        TiXmlDocument doc;
        const bool readable = nStream::LoadDocument(&doc, filename);
        // The root is null both when the document cannot be loaded and when it has no root
        // element. In either case, or when the root has another name, the file is moved aside.
        const TiXmlElement* root = readable ? doc.RootElement() : 0;
        if ((0 == root) || (0 != strcmp(root->Value(), RootNodeName)))
        {
            // If the file cannot be moved, Open fails with no stream open, and the damaged file
            // stays where it was.
            if (!this->SetAsideDamagedFile(filename))
            {
                return false;
            }
        }
    }

    this->stream.SetFilename(filename);
    // The file is opened for reading and writing, so changes made through GetStream are written
    // when the stream is closed.
    if (!this->stream.Open(nStream::ReadWrite))
    {
        return false;
    }
    // Only a file the stream has just created gets the empty root; an existing valid document
    // keeps its content.
    if (this->stream.FileCreated())
    {
        this->stream.BeginNode(RootNodeName);
        this->stream.EndNode();
    }
    this->stream.SetToNode("/Profile");
    return true;
}

bool UserProfile::SetAsideDamagedFile(const nString& filename)
{
    nFileServer2* fileServer = nFileServer2::Instance();
    // The backup name is fixed, so each damaged file that is moved aside takes the same ".bak"
    // name.
    const nString backupName = filename + ".bak";
    n_log_print("Loader::UserProfile: '%s' is not a valid profile, keeping it as '%s' and starting a new one!\n",
                filename.Get(), backupName.Get());
    // The C library's rename works on native paths, so both names go through ManglePath before the
    // call.
    if (0 != rename(fileServer->ManglePath(filename).Get(), fileServer->ManglePath(backupName).Get()))
    {
        n_log_print("Loader::UserProfile: could not move '%s' aside!\n", filename.Get());
        return false;
    }
    return true;
}

bool UserProfile::Close()
{
    n_assert(this->IsOpen());
    // Closing the stream is what writes the document. On failure the profile name is logged and
    // false is returned.
    if (!this->stream.Close())
    {
        n_log_print("Loader::UserProfile::Close(): the profile '%s' was not saved!\n", this->name.Get());
        return false;
    }
    return true;
}
}
