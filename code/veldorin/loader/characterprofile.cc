//------------------------------------------------------------------------------
//  loader/characterprofile.cc
//------------------------------------------------------------------------------
#include "loader/characterprofile.h"

#include "loader/server.h"

VL_IMPLEMENT_FACTORY(Loader::CharacterProfile, Loader::UserProfile)

namespace Loader
{
CharacterProfile::CharacterProfile()
{
}

CharacterProfile::~CharacterProfile()
{
}

bool CharacterProfile::Open(const nString& characterName)
{
    // the name becomes part of a path: it must not leave the folder
    if (characterName.IsEmpty() || characterName.ContainsCharFromSet("/\\:") || (characterName == ".") ||
        (characterName == ".."))
    {
        // An empty name is refused too, as it would give "character/.xml".
        n_log_print("Loader::CharacterProfile::Open(): invalid character name '%s'!\n", characterName.Get());
        return false;
    }
    nString filename;
    // The folder is that of the loader server's current user profile, which must exist first; a
    // profile directory "p" and the name "hero" give "p/character/hero.xml".
    filename.Format("%s/character/", Server::Instance()->GetUserProfile()->GetProfileDirectory().Get());
    filename += characterName;
    filename += ".xml";
    // The file is opened the way a user profile is, so the character document follows the profile
    // layout.
    return this->OpenFile(filename);
}
}
