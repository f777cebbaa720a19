#ifndef N_TABCOMPLETE_H
#define N_TABCOMPLETE_H
//------------------------------------------------------------------------------
//  nTabComplete: cycles through the candidates that begin with a prefix.
//
//  Each Next() answers the following matching candidate in array order,
//  wrapping round to the first; with no match it answers the prefix itself.
//  Matching is byte-wise and case-sensitive; an empty prefix matches all.
//------------------------------------------------------------------------------
#include "util/narray.h"
#include "util/nstring.h"

class nTabComplete
{
public:
    nTabComplete();

    /// the prefix to complete; the cycle starts again at the first candidate
    void SetPrefix(const nString& str);
    const nString& GetPrefix() const { return this->prefix; }
    void ClearCandidates();
    /// appends a (non-empty) candidate
    void AddCandidate(const nString& str);
    int NumCandidates() const { return this->candidates.Size(); }
    /// the next matching candidate, or the prefix when none matches
    nString Next();

private:
    bool Matches(const nString& candidate) const;

    nString prefix;
    nArray<nString> candidates;
    int index;
};

#endif
