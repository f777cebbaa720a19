#ifndef LOADER_CHARACTERPROFILE_H
#define LOADER_CHARACTERPROFILE_H
//------------------------------------------------------------------------------
//  Loader::CharacterProfile
//
//  A document of the profile layout for one character, kept as
//  "character/<name>.xml" in the folder of the loader server's current
//  user profile.
//------------------------------------------------------------------------------
#include "loader/userprofile.h"

namespace Loader
{
class CharacterProfile : public UserProfile
{
    VL_DECLARE_FACTORY(CharacterProfile)
public:
    CharacterProfile();
    virtual ~CharacterProfile();

    using UserProfile::Open;
    /// false for a name that is not a plain file name, or when the file
    /// cannot be opened
    virtual bool Open(const nString& characterName);
};
}
#endif
