#ifndef N_MEMORYANIMATION_H
#define N_MEMORYANIMATION_H
//------------------------------------------------------------------------------
//  nMemoryAnimation: an animation whose keys all live in one key pool in
//  memory, loaded from a binary "oax2" or a text "oanim2" file (chosen by
//  the file name's extension, case-sensitively).
//
//  Loading reads the whole file and hands its bytes to ParseOax2() or
//  ParseOanim2(). Those fill groups, curves and keys and then check that
//  the result can be sampled safely: every group that has curves has at
//  least one key and a positive, finite key time, and the keys of every
//  curve lie inside the pool. What a working exporter never writes (a wrong
//  magic or type, no groups, an unknown keyword) ends the program with a
//  message; everything else that does not fit (cut-off files, counts and
//  indices that do not match, overlong lines) is refused with a message and
//  leaves the animation Unloaded and empty.
//
//  Sampling writes each sampled curve's start value and must stay on one
//  thread.
//------------------------------------------------------------------------------
#include "anim2/nanimation.h"

class nMemoryAnimation : public nAnimation
{
public:
    /// what the reading of a file image came to
    enum ParseResult
    {
        Parsed = 0,
        /// oax2: the magic is not "OAX2"
        NotOax2,
        /// a group count of 0
        NoGroups,
        /// oanim2: a "type" line naming another format
        InvalidType,
        /// oanim2: a line that starts with no known keyword
        UnknownKeyword,
        /// counts, indices or lines that the data model cannot hold
        Broken,
    };

    nMemoryAnimation();

    /// bytes of the key pool
    int GetByteSize() override;
    void SampleCurves(float time, int groupIndex, int firstCurve, int numCurves, vector4* out) override;

    int GetNumKeys() const { return this->keyArray.Size(); }
    const vector4& GetKeyAt(int i) const { return this->keyArray[i]; }

    /// read a binary animation file; true when it was taken
    bool LoadOax2(const nString& filename);
    /// read a text animation file; true when it was taken
    bool LoadOanim2(const nString& filename);

    /// Fill groups, curves and keys from the bytes of an oax2 file. The
    /// animation must be Unloaded and stays so (the caller marks it Valid).
    /// Anything but Parsed leaves it empty, with the reason in detail (for
    /// InvalidType the type found, for UnknownKeyword the keyword).
    ParseResult ParseOax2(const uchar* data, int size, nString& detail);
    /// the same for the text of an oanim2 file
    ParseResult ParseOanim2(const char* text, int size, nString& detail);

protected:
    ~nMemoryAnimation() override;

    /// picks the reader by the file name's extension
    bool LoadResource() override;
    void UnloadResource() override;

    /// replaces the key pool by n zero keys
    void SetNumKeys(int n);
    /// the key pool for writing
    vector4& KeyAt(int i) { return this->keyArray[i]; }
    /// every curve's value at time 0; once the groups and keys are in
    void SetTimeZeroValues();

private:
    class Oanim2Reader;

    /// the parts of ParseOax2() and ParseOanim2() before the checks
    ParseResult ReadOax2Image(const uchar* data, int size, nString& detail);
    ParseResult ReadOanim2Text(const char* text, int size, nString& detail);
    /// drop groups and keys after a refused file
    void Clear();
    /// true when every group can be sampled; else what is wrong in detail
    bool CheckSampling(nString& detail) const;

    nFixedArray<vector4> keyArray;
};

#endif
