#ifndef PLATFORM_GFX_EFFECT_EFFECTINCLUDE_H
#define PLATFORM_GFX_EFFECT_EFFECTINCLUDE_H
//------------------------------------------------------------------------------
//  Where the text of an effect's #include comes from. The engine hands in a
//  handler that reads through its file server; tools and tests use
//  EffectFolderInclude, which reads plain files below one folder.
//------------------------------------------------------------------------------
#include <string>

namespace platform
{
namespace gfx
{
class EffectInclude
{
public:
    virtual ~EffectInclude() = default;
    /// Fills text with the file's contents; false when it cannot be read.
    /// name is the text between the quotes or brackets of the directive.
    virtual bool Open(const std::string& name, std::string& text) = 0;
};

/// Reads included files from one folder (names that climb out of it with
/// ".." or start at "/" are refused).
class EffectFolderInclude : public EffectInclude
{
public:
    explicit EffectFolderInclude(const std::string& folder);
    bool Open(const std::string& name, std::string& text) override;

private:
    std::string folder;
};
}
}
#endif
