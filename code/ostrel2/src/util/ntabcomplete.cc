//------------------------------------------------------------------------------
//  ntabcomplete.cc
//------------------------------------------------------------------------------
#include "util/ntabcomplete.h"

#include <cstring>

nTabComplete::nTabComplete() : index(0)
{
}

// Setting a prefix restarts the cycle, so the next Next() scans the candidates from the first one
// again.
void nTabComplete::SetPrefix(const nString& str)
{
    this->prefix = str;
    this->index = 0;
}

void nTabComplete::ClearCandidates()
{
    this->candidates.Clear();
    this->index = 0;
}

void nTabComplete::AddCandidate(const nString& str)
{
    n_assert(!str.IsEmpty());
    this->candidates.Append(str);
}

// An empty prefix matches every candidate. Otherwise the candidate must begin with the prefix's
// bytes, compared case-sensitively: prefix "se" matches "set" but not "Set" or "s".
bool nTabComplete::Matches(const nString& candidate) const
{
    const int len = this->prefix.Length();
    if (0 == len)
    {
        return true;
    }
    return candidate.Length() >= len && 0 == memcmp(candidate.Get(), this->prefix.Get(), len);
}

// Scans from one past the last hit to the end, then wraps to the start. Storing i + 1 makes
// repeated calls step through all matches in turn. With no match the prefix itself is returned and
// index is left as it was.
nString nTabComplete::Next()
{
    const int num = this->candidates.Size();
    const int oldIndex = this->index;
    for (int i = oldIndex; i < num; i++)
    {
        if (this->Matches(this->candidates[i]))
        {
            this->index = i + 1;
            return this->candidates[i];
        }
    }
    for (int i = 0; i < oldIndex && i < num; i++)
    {
        if (this->Matches(this->candidates[i]))
        {
            this->index = i + 1;
            return this->candidates[i];
        }
    }
    return this->prefix;
}
