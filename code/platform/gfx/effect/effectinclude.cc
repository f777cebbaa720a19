//------------------------------------------------------------------------------
//  EffectFolderInclude
//------------------------------------------------------------------------------
#include "platform/gfx/effect/effectinclude.h"

#include <fstream>
#include <sstream>

namespace platform
{
namespace gfx
{
EffectFolderInclude::EffectFolderInclude(const std::string& folder) : folder(folder)
{
    // An empty folder stays empty, so names open relative to the working directory; otherwise the
    // slash lets folder and name be joined directly.
    if (!this->folder.empty() && this->folder.back() != '/')
    {
        this->folder += '/';
    }
}

bool EffectFolderInclude::Open(const std::string& name, std::string& text)
{
    // the effect decides which file, not where: keep it inside the folder
    if (name.empty() || name[0] == '/')
    {
        return false;
    }
    // Checks each '/'-separated segment, empty ones included; only a segment that is exactly ".."
    // is refused, so "a..b/c" passes. The loop ends once start steps past the last segment.
    size_t start = 0;
    while (start <= name.size())
    {
        size_t end = name.find('/', start);
        if (end == std::string::npos)
        {
            end = name.size();
        }
        if (name.compare(start, end - start, "..") == 0 && end - start == 2)
        {
            return false;
        }
        start = end + 1;
    }
    // Binary mode hands the bytes over without newline translation.
    std::ifstream file(this->folder + name, std::ios::binary);
    if (!file)
    {
        return false;
    }
    std::ostringstream contents;
    contents << file.rdbuf();
    text = contents.str();
    return true;
}
}
}
