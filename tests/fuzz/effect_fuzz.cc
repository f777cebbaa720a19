//------------------------------------------------------------------------------
//  Fuzzes the effect preprocessor and parser with whole effect files; the
//  first two includes of "lib.fx" get the same text again, so include
//  handling runs too without every input being read 32 times over.
//------------------------------------------------------------------------------
#include "platform/gfx/effect/effectglsl.h"
#include "platform/gfx/effect/effectinclude.h"
#include "platform/gfx/effect/effectparser.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace
{
class SelfInclude : public platform::gfx::EffectInclude
{
public:
    explicit SelfInclude(const std::string& text) : text(text), opened(0) {}
    bool Open(const std::string& name, std::string& out) override
    {
        out = this->text;
        return name == "lib.fx" && ++this->opened <= 2;
    }

private:
    std::string text;
    int opened;
};
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace platform::gfx;
    const std::string text(reinterpret_cast<const char*>(data), size);
    SelfInclude include(text);
    EffectDesc desc;
    std::string error;
    if (EffectParser::ParseText(text, "fuzz.fx", {{"VS_PROFILE", "vs_3_0"}, {"PS_PROFILE", "ps_3_0"}}, &include, desc, error))
    {
        for (const auto& t : desc.techniques)
        {
            for (const auto& p : t.passes)
            {
                EffectGlsl::StageSource(desc, p.vertex);
                EffectGlsl::StageSource(desc, p.fragment);
            }
        }
    }
    EffectGlsl::MapLog(text, desc.files);
    return 0;
}
