//------------------------------------------------------------------------------
//  Slider group label formats: any text, with any value, gives a label of
//  at most 1,023 bytes; a text the check refuses is shown as it is. The
//  first byte picks the value and whether it goes in as a float.
//------------------------------------------------------------------------------
#include "gui/nguihorislidergroup.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace
{
void Check(bool ok)
{
    if (!ok)
    {
        abort();
    }
}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (0 == size)
    {
        return 0;
    }
    static const float values[] = {3.7f, -3.9f, 0.0f, 1e30f, -1e30f, std::numeric_limits<float>::infinity(),
                                   std::numeric_limits<float>::quiet_NaN(), 2147483648.0f};
    const float value = values[data[0] % 8];
    const bool floats = (data[0] & 8) != 0;
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    const nString label = nGuiHoriSliderGroup::FormatLabel(text.c_str(), value, floats);
    Check(label.Length() <= 1023);
    Check(int(strlen(label.Get())) == label.Length());
    // a text without '%' shows as it is (up to its first zero byte)
    if (nullptr == strchr(text.c_str(), '%') && strlen(text.c_str()) <= 1023)
    {
        Check(0 == strcmp(text.c_str(), label.Get()));
    }
    return 0;
}
