//------------------------------------------------------------------------------
//  The settings management window's reader of settings files on any text:
//  for both control sets, a read that succeeds has read every setting, a
//  failed one no more than the set holds, and every value read is a
//  finite number.
//------------------------------------------------------------------------------
#include "fuzzenv.h"

#include "gui/nguisettingsmanagementwindow.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace
{
typedef nGuiSettingsManagementWindow W;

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
    if (size > (1 << 20))
    {
        return 0;
    }
    fuzzenv::Kernel();
    nString text;
    text.Set(reinterpret_cast<const char*>(data), int(size));
    for (const W::ControlSet* set : {&W::DisplaySet(), &W::SceneSet()})
    {
        nStream stream(nString("fuzz.xml"));
        if (W::FileResult::Ok == W::OpenSettingsText(stream, text))
        {
            W::SetValues values;
            const char* error = W::ReadSetValues(stream, *set, values);
            Check((values.numRead >= 0) && (values.numRead <= set->numSettings));
            Check(error || (values.numRead == set->numSettings));
            for (int i = 0; i < set->numSettings; i++)
            {
                const int count = set->settings[i].isColor ? 4 : 1;
                for (int k = 0; values.read[i] && (k < count); k++)
                {
                    Check(std::isfinite(values.values[i][k]));
                }
            }
        }
        if (stream.IsOpen())
        {
            stream.Close();
        }
    }
    return 0;
}
