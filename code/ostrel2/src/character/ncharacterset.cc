//------------------------------------------------------------------------------
//  nCharacterSet
//------------------------------------------------------------------------------
#include "character/ncharacterset.h"

#include <cmath>

nCharacterSet::nCharacterSet() : dirty(false), fadeInTime(1.0f), clipNames(0, 16), clipWeights(0, 16)
{
}

nCharacterSet::~nCharacterSet()
{
}

void nCharacterSet::ClearClips()
{
    this->clipNames.Clear();
    this->clipWeights.Clear();
}

bool nCharacterSet::AddClip(const nString& clipName, float weight)
{
    // !(weight >= 0) refuses negative weights and NaN alike, since NaN fails every comparison, and
    // isinf refuses +infinity; 0 is accepted.
    if (!(weight >= 0.0f) || std::isinf(weight))
    {
        n_log_print("nCharacterSet::AddClip(): clip '%s' refused: its weight %f is not a finite number of 0 or "
                    "more\n",
                    clipName.Get(), weight);
        return false;
    }
    // Names and weights are appended together so that index i of both arrays describes the same
    // clip.
    this->clipNames.Append(clipName);
    this->clipWeights.Append(weight);
    return true;
}
