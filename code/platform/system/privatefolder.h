#ifndef PLATFORM_SYSTEM_PRIVATEFOLDER_H
#define PLATFORM_SYSTEM_PRIVATEFOLDER_H
//------------------------------------------------------------------------------
//  A folder of the user's own that no one else may enter or change, so that
//  what one user keeps there never meets another's.
//
//  The folder is checked through a descriptor and handed out as that
//  descriptor: what goes into it later goes where the check looked, even
//  when its name is taken over in between. Its parent counts too: whoever
//  may write the parent can move the folder away and put another in its
//  place, unless the parent is sticky (as /tmp is).
//------------------------------------------------------------------------------
#include <string>

namespace platform
{
/// How OpenPrivateFolder() comes by the folder.
enum PrivateFolderWay
{
    FindPrivateFolder,           ///< an existing folder; a link to one counts as that folder
    MakePrivateFolder,           ///< made (0700) unless it exists, never through a link
    MakePrivateFolderAndParents, ///< the same, its missing parents made (0700) first
};

/// The descriptor (O_PATH, close-on-exec) of folder when it is a folder
/// that belongs to the user, that no one else may enter, that the user can
/// write and whose parent only the user or root may change (or is sticky);
/// else -1, and why goes to why in one line ("is a link", "is in '/x',
/// which others may write (mode 0777)").
int OpenPrivateFolder(const std::string& folder, PrivateFolderWay way, std::string* why);
}
#endif
