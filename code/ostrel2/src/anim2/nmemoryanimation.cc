//------------------------------------------------------------------------------
//  nMemoryAnimation
//------------------------------------------------------------------------------
#include "anim2/nmemoryanimation.h"
#include "file/nfile.h"
#include "file/nfileserver2.h"
#include "kernel/nkernelserver.h"
#include "mathlib/quaternion.h"

#include <cmath>
#include <cstdarg>
#include <cstdint>
#include <cstring>
#include <vector>

N_IMPLEMENT_CLASS(nMemoryAnimation, "nanimation")

namespace
{
/// "OAX2" with the first character in the most significant byte
const uint Oax2Magic = 0x4F415832;
/// bytes of one group header, one curve header and one key in an oax2 file
const int Oax2GroupSize = 28;
const int Oax2CurveSize = 28;
const int Oax2KeySize = 16;
/// the longest oanim2 line, without its line feed
const int MaxLineLength = 1023;

/// Bounded little-endian reader over a file image: a read that does not
/// fit fails and leaves the cursor alone.
class ByteCursor
{
public:
    // The cursor neither owns nor copies the buffer, which must outlive it; pos only grows and
    // never passes size.
    ByteCursor(const uchar* buf, int size) : buf(buf), size(size), pos(0) {}

    // Every bounds test compares against this, so a read of n bytes succeeds exactly when at least
    // n bytes are left.
    int Remaining() const { return this->size - this->pos; }

    bool U32(uint& value)
    {
        if (this->Remaining() < 4)
        {
            return false;
        }
        const uchar* p = this->buf + this->pos;
        // Assembles the value from the lowest byte upward, so the bytes 01 02 00 00 give 0x201,
        // which is 513, whatever the byte order of the host.
        value = uint(p[0]) | (uint(p[1]) << 8) | (uint(p[2]) << 16) | (uint(p[3]) << 24);
        this->pos += 4;
        return true;
    }
    bool Int(int& value)
    {
        uint u = 0;
        const bool ok = this->U32(u);
        // On a failed read u stays 0, so value becomes 0 rather than keeping what the caller had.
        value = int(u);
        return ok;
    }
    bool Float(float& value)
    {
        uint u = 0;
        const bool ok = this->U32(u);
        // Copies the bit pattern unchanged, so the file holds IEEE floats in the same
        // little-endian order as the integers.
        memcpy(&value, &u, sizeof(value));
        return ok;
    }
    // Short-circuits on the first failed component, leaving the rest of v untouched.
    bool Vector4(vector4& v) { return this->Float(v.x) && this->Float(v.y) && this->Float(v.z) && this->Float(v.w); }

private:
    const uchar* buf;
    int size;
    int pos;
};

/// the whole file through the file server; false when it cannot be opened
bool ReadWholeFile(const nString& filename, std::vector<char>& contents, bool& complete)
{
    nFile* file = nFileServer2::Instance()->NewFileObject();
    if (!file->Open(filename, "rb"))
    {
        file->Release();
        return false;
    }
    const int size = file->GetSize();
    // A negative size from the file object is treated as empty, so resize never receives a huge
    // unsigned count.
    contents.resize(size_t(size > 0 ? size : 0));
    // An empty file counts as complete without a Read call; any other file is complete only when
    // Read returns every byte.
    complete = contents.empty() || file->Read(contents.data(), size) == size;
    file->Close();
    file->Release();
    return true;
}


inline vector4 Lerp(const vector4& k0, const vector4& k1, float t)
{
    return k0 + (k1 - k0) * t;
}
}

//------------------------------------------------------------------------------
//  Reads an oanim2 text line by line into the animation. Every keyword
//  checks that its line has its values and that the array it fills was
//  sized and still has room.
//------------------------------------------------------------------------------
class nMemoryAnimation::Oanim2Reader
{
public:
    // detail is held by reference, so each refusal message lands directly in the caller's string.
    Oanim2Reader(nMemoryAnimation* anim, int textSize, nString& detail) :
        anim(anim), textSize(textSize), detail(detail)
    {
    }

    /// one line's tokens, the keyword first
    ParseResult Line(int lineNo, const char* const* tokens, int numTokens);

private:
    /// the maximum number of tokens a line can need
    enum
    {
        // A group line needs the keyword plus 7 values, the most of any keyword; later tokens on a
        // line are never split off.
        MaxTokens = 8,
    };

    ParseResult Refuse(const char* fmt, ...) N_PRINTF_FORMAT(2, 3);
    bool HasValues(int needed);
    ParseResult Type();
    ParseResult NumGroups();
    ParseResult NumKeys();
    ParseResult Group();
    ParseResult Curve();
    ParseResult Key();

    int Int(int i) const { return nString(this->tokens[i]).AsInt(); }
    float Float(int i) const { return nString(this->tokens[i]).AsFloat(); }
    /// a count that is negative or that no file of this size could mean
    bool IsAbsurd(int64_t count) const { return count < 0 || count > this->textSize; }

    friend class nMemoryAnimation;

    nMemoryAnimation* anim;
    int textSize;
    nString& detail;

    int lineNo = 0;
    const char* const* tokens = nullptr;
    int numTokens = 0;

    bool haveGroups = false;
    bool haveKeys = false;
    int nextGroup = 0;
    int curGroup = -1;
    int nextCurve = 0;
    int nextKey = 0;
    // Kept as 64 bits so that summing many large per-group curve counts cannot wrap around before
    // the absurdity test.
    int64_t numCurvesAnnounced = 0;
};

nMemoryAnimation::ParseResult nMemoryAnimation::Oanim2Reader::Refuse(const char* fmt, ...)
{
    va_list args;
    va_start(args, fmt);
    nString what;
    what.FormatArgs(fmt, args);
    va_end(args);
    // Every refusal is prefixed with the line number set by Line.
    this->detail.Format("line %d: %s", this->lineNo, what.Get());
    return Broken;
}

bool nMemoryAnimation::Oanim2Reader::HasValues(int needed)
{
    // numTokens includes the keyword, so "key 1 2 3" gives 4 tokens and only 3 values, and key's 4
    // are refused.
    return this->numTokens - 1 >= needed;
}

nMemoryAnimation::ParseResult nMemoryAnimation::Oanim2Reader::Line(int lineNo, const char* const* tokens,
                                                                   int numTokens)
{
    this->lineNo = lineNo;
    this->tokens = tokens;
    this->numTokens = numTokens;
    // Line is only called with at least one token, so tokens[0] exists; HasValues then guarantees
    // the handler's indices exist.
    const char* keyword = tokens[0];
    static const struct
    {
        const char* keyword;
        int numValues;
        ParseResult (Oanim2Reader::*handler)();
    } keywords[] = {
        {"type", 1, &Oanim2Reader::Type},   {"numgroups", 1, &Oanim2Reader::NumGroups},
        {"numkeys", 1, &Oanim2Reader::NumKeys}, {"group", 7, &Oanim2Reader::Group},
        {"curve", 7, &Oanim2Reader::Curve}, {"key", 4, &Oanim2Reader::Key},
    };
    for (const auto& k : keywords)
    {
        if (0 == strcmp(keyword, k.keyword))
        {
            if (!this->HasValues(k.numValues))
            {
                return this->Refuse("\"%s\" needs %d values, the line has %d", keyword, k.numValues,
                                    numTokens - 1);
            }
            return (this->*k.handler)();
        }
    }
    // For an unknown keyword detail holds only the keyword; the loader adds the file name.
    this->detail = keyword;
    return UnknownKeyword;
}

nMemoryAnimation::ParseResult nMemoryAnimation::Oanim2Reader::Type()
{
    if (0 != strcmp(this->tokens[1], "oanim2"))
    {
        this->detail = this->tokens[1];
        return InvalidType;
    }
    return Parsed;
}

nMemoryAnimation::ParseResult nMemoryAnimation::Oanim2Reader::NumGroups()
{
    const int num = this->Int(1);
    // A zero count is reported as NoGroups before the duplicate and range tests, so even a second
    // numgroups 0 line gives NoGroups.
    if (0 == num)
    {
        return NoGroups;
    }
    if (this->haveGroups)
    {
        return this->Refuse("a second numgroups line");
    }
    if (this->IsAbsurd(num))
    {
        return this->Refuse("%d groups", num);
    }
    // The groups are sized here, and the group lines that follow fill them in order through
    // nextGroup.
    this->anim->SetNumGroups(num);
    this->haveGroups = true;
    return Parsed;
}

nMemoryAnimation::ParseResult nMemoryAnimation::Oanim2Reader::NumKeys()
{
    const int num = this->Int(1);
    if (this->haveKeys)
    {
        return this->Refuse("a second numkeys line");
    }
    if (this->IsAbsurd(num))
    {
        return this->Refuse("%d keys", num);
    }
    this->anim->SetNumKeys(num);
    this->haveKeys = true;
    return Parsed;
}

nMemoryAnimation::ParseResult nMemoryAnimation::Oanim2Reader::Group()
{
    if (!this->haveGroups)
    {
        return this->Refuse("a group before the numgroups line");
    }
    if (this->nextGroup >= this->anim->GetNumGroups())
    {
        return this->Refuse("more groups than the %d announced", this->anim->GetNumGroups());
    }
    const int numCurves = this->Int(1);
    // The running total across all groups is what is tested, so many groups that are each moderate
    // still cannot add up past the file size.
    this->numCurvesAnnounced += numCurves;
    if (numCurves < 0 || this->IsAbsurd(this->numCurvesAnnounced))
    {
        return this->Refuse("%d curves", numCurves);
    }
    nAnimation::Group& group = this->anim->GetGroupAt(this->nextGroup);
    group.SetNumCurves(numCurves);
    group.SetStartKey(this->Int(2));
    group.SetNumKeys(this->Int(3));
    group.SetKeyStride(this->Int(4));
    group.SetKeyTime(this->Float(5));
    group.SetFadeInFrames(this->Float(6));
    group.SetLoopType(nAnimation::Group::StringToLoopType(this->tokens[7]));
    // Later curve lines fill this group until the next group line moves curGroup on and resets
    // nextCurve.
    this->curGroup = this->nextGroup++;
    this->nextCurve = 0;
    return Parsed;
}

nMemoryAnimation::ParseResult nMemoryAnimation::Oanim2Reader::Curve()
{
    if (this->curGroup < 0)
    {
        return this->Refuse("a curve before any group");
    }
    nAnimation::Group& group = this->anim->GetGroupAt(this->curGroup);
    if (this->nextCurve >= group.GetNumCurves())
    {
        return this->Refuse("more curves than the %d announced for group %d", group.GetNumCurves(),
                            this->curGroup);
    }
    nAnimation::Curve& curve = group.GetCurveAt(this->nextCurve++);
    curve.SetIpolType(nAnimation::Curve::StringToIpolType(this->tokens[1]));
    // The key index is not tested here; CheckSampling bounds it against the pool after the whole
    // file is read.
    curve.SetFirstKeyIndex(this->Int(2));
    curve.SetIsAnimated(this->Int(3));
    curve.SetConstValue(vector4(this->Float(4), this->Float(5), this->Float(6), this->Float(7)));
    return Parsed;
}

nMemoryAnimation::ParseResult nMemoryAnimation::Oanim2Reader::Key()
{
    if (!this->haveKeys)
    {
        return this->Refuse("a key before the numkeys line");
    }
    if (this->nextKey >= this->anim->GetNumKeys())
    {
        return this->Refuse("more keys than the %d announced", this->anim->GetNumKeys());
    }
    // Keys fill the pool in file order; a file with fewer key lines than announced leaves the rest
    // as SetNumKeys made them.
    this->anim->KeyAt(this->nextKey++) = vector4(this->Float(1), this->Float(2), this->Float(3), this->Float(4));
    return Parsed;
}

//------------------------------------------------------------------------------
nMemoryAnimation::nMemoryAnimation()
{
}

nMemoryAnimation::~nMemoryAnimation()
{
    // Unload is only called on a loaded resource, then the key storage is freed even if it was
    // never loaded.
    if (this->IsLoaded())
    {
        this->Unload();
    }
    this->keyArray.Delete();
}

int nMemoryAnimation::GetByteSize()
{
    // Counts only the key pool; group and curve storage is not included. For example, 100 keys
    // give 100 times sizeof(vector4).
    return this->keyArray.Size() * int(sizeof(vector4));
}

bool nMemoryAnimation::LoadResource()
{
    // Only the oanim2 and oax2 extensions are read; any other name leaves loaded false, so the
    // state is not touched and false is returned.
    n_assert2(this->IsUnloaded(), "an animation is loaded once until it is unloaded");
    const nString filename = this->GetFilename();
    bool loaded = false;
    if (filename.CheckExtension("oanim2"))
    {
        loaded = this->LoadOanim2(filename);
    }
    else if (filename.CheckExtension("oax2"))
    {
        loaded = this->LoadOax2(filename);
    }
    if (loaded)
    {
        this->SetState(Valid);
    }
    return loaded;
}

void nMemoryAnimation::UnloadResource()
{
    if (!this->IsUnloaded())
    {
        nAnimation::UnloadResource();
        // The base class releases groups and curves first, then the pool is emptied, before the
        // state says Unloaded.
        this->keyArray.SetSize(0);
        this->SetState(Unloaded);
    }
}

void nMemoryAnimation::SetNumKeys(int n)
{
    this->keyArray.SetSize(n);
}

void nMemoryAnimation::Clear()
{
    // Same release as UnloadResource without changing the state, so a failed parse leaves an empty
    // animation that is still Unloaded.
    nAnimation::UnloadResource();
    this->keyArray.SetSize(0);
}

//------------------------------------------------------------------------------
//  The key pair is found once per call; each curve then reads at most two
//  keys for its value, and its start value is copied from the one worked
//  out at load (a copy only while the two may differ saves no time: the
//  test costs what the copy does). The pool indices were checked when the
//  file was read.
//------------------------------------------------------------------------------
void nMemoryAnimation::SampleCurves(float time, int groupIndex, int firstCurve, int numCurves, vector4* out)
{
    const nAnimation::Group& group = this->GetGroupAt(groupIndex);
    int key0, key1;
    float inbetween;
    // key0 and key1 are group key positions, not pool indices; each curve adds its own first key
    // index to them.
    group.TimeToIndex(time, key0, key1, inbetween);
    if (numCurves <= 0)
    {
        return;
    }
    n_assert2(firstCurve >= 0 && firstCurve + numCurves <= group.GetNumCurves(), "the curves lie in the group");
    // checked once here, not per curve and key: the loop runs for every
    // joint of every visible character every frame
    nAnimation::Curve* curves = &group.GetCurveAt(firstCurve);
    // With an empty pool keys is null, but CheckSampling refuses any curve with a key index unless
    // the pool holds it, so only constant curves (index -1) can reach here then.
    const vector4* keys = this->keyArray.Size() > 0 ? &this->keyArray[0] : nullptr;
    for (int i = 0; i < numCurves; i++)
    {
        nAnimation::Curve& curve = curves[i];
        // Done for every curve, animated or not, before any early continue, so blending always
        // sees the load-time start value.
        curve.SetStartValue(curve.GetTimeZeroValue());
        const int f = curve.GetFirstKeyIndex();
        // A first key index of -1 marks a curve with no keys in the pool; it yields its constant
        // value at every time.
        if (-1 == f)
        {
            out[i] = curve.GetConstValue();
            continue;
        }
        switch (curve.GetIpolType())
        {
        case nAnimation::Curve::Step:
            // A step curve holds the earlier key until the next one; inbetween is ignored.
            out[i] = keys[f + key0];
            break;
        case nAnimation::Curve::Quat:
            out[i] = SlerpKeys(keys[f + key0], keys[f + key1], inbetween);
            break;
        case nAnimation::Curve::Linear:
            out[i] = Lerp(keys[f + key0], keys[f + key1], inbetween);
            break;
        default:
            // Any other interpolation type, including None, stops the program here, since the
            // output slot would otherwise be left unset.
            n_fatal_error("nMemoryAnimation::SampleCurves(): invalid curveIpolType %d!", int(curve.GetIpolType()));
        }
    }
}

//------------------------------------------------------------------------------
//  Each curve's value at time 0 (a step curve's first key), which blending
//  falls back to; it depends on the keys alone, so it is worked out once
//  they are in, and each sampling of the curve hands it on.
//------------------------------------------------------------------------------
void nMemoryAnimation::SetTimeZeroValues()
{
    const vector4* keys = this->keyArray.Size() > 0 ? &this->keyArray[0] : nullptr;
    for (int g = 0; g < this->GetNumGroups(); g++)
    {
        nAnimation::Group& group = this->GetGroupAt(g);
        int key0, key1;
        float inbetween;
        // Time 0 is mapped once per group, since every curve of a group shares its key timing.
        group.TimeToIndex(0.0f, key0, key1, inbetween);
        for (int c = 0; c < group.GetNumCurves(); c++)
        {
            nAnimation::Curve& curve = group.GetCurveAt(c);
            const int f = curve.GetFirstKeyIndex();
            if (-1 == f)
            {
                curve.SetTimeZeroValue(curve.GetConstValue());
                continue;
            }
            switch (curve.GetIpolType())
            {
            case nAnimation::Curve::Step:
                // A step curve takes its first key directly, whatever TimeToIndex gave for time 0.
                curve.SetTimeZeroValue(keys[f]);
                break;
            case nAnimation::Curve::Quat:
                curve.SetTimeZeroValue(SlerpKeys(keys[f + key0], keys[f + key1], inbetween));
                break;
            default:
                // Linear curves and any other type are blended here; the loop must not stop on an
                // odd type at load the way sampling does.
                curve.SetTimeZeroValue(Lerp(keys[f + key0], keys[f + key1], inbetween));
                break;
            }
        }
    }
}

//------------------------------------------------------------------------------
bool nMemoryAnimation::LoadOax2(const nString& filename)
{
    std::vector<char> contents;
    bool complete = false;
    if (!ReadWholeFile(filename, contents, complete))
    {
        // An unopenable file is fatal; a file that opens but cannot be fully read falls to the
        // Broken branch with the default detail.
        n_fatal_error("nMemoryAnimation::LoadOax2(): Could not open file %s!", filename.Get());
    }
    nString detail = "it could not be read";
    // An incomplete read skips parsing entirely and reports Broken, so a partial image is never
    // parsed.
    const ParseResult result =
        complete ? this->ParseOax2(reinterpret_cast<const uchar*>(contents.data()), int(contents.size()), detail)
                 : Broken;
    switch (result)
    {
    case Parsed:
        return true;
    case NotOax2:
        n_fatal_error("nMemoryAnimation::LoadOax2(): File %s is not a OAX2 file!", filename.Get());
    case NoGroups:
        n_fatal_error("nMemoryAnimation::LoadOax2(): File %s has no groups! Invalid Export ?", filename.Get());
    default:
        // Only broken files are logged and returned as false, leaving the animation unloaded; the
        // other failures are fatal.
        n_log_print("nMemoryAnimation::LoadOax2(): File %s is broken: %s\n", filename.Get(), detail.Get());
        return false;
    }
}

bool nMemoryAnimation::LoadOanim2(const nString& filename)
{
    std::vector<char> contents;
    bool complete = false;
    if (!ReadWholeFile(filename, contents, complete))
    {
        n_fatal_error("nMemoryAnimation::LoadOanim2(): Could not open file %s\n", filename.Get());
    }
    nString detail = "it could not be read";
    // The text is handed over with its byte count, so it need not end with a zero byte.
    const ParseResult result = complete ? this->ParseOanim2(contents.data(), int(contents.size()), detail) : Broken;
    switch (result)
    {
    case Parsed:
        return true;
    case InvalidType:
        n_fatal_error("nMemoryAnimation::LoadOanim2(): File %s has invalid type %s, must be 'oanim2'\n",
                      filename.Get(), detail.Get());
    case NoGroups:
        n_fatal_error("nMemoryAnimation::LoadOanim2(): File %s has no groups! Invalid Export ?", filename.Get());
    case UnknownKeyword:
        n_fatal_error("nMemoryAnimation::LoadOanim2(): Unknown keyword %s in oanim2 file %s\n", detail.Get(),
                      filename.Get());
    default:
        n_log_print("nMemoryAnimation::LoadOanim2(): File %s is broken: %s\n", filename.Get(), detail.Get());
        return false;
    }
}

//------------------------------------------------------------------------------
nMemoryAnimation::ParseResult nMemoryAnimation::ParseOax2(const uchar* data, int size, nString& detail)
{
    n_assert2(this->IsUnloaded(), "a file is read into an unloaded animation");
    n_assert(data || 0 == size);
    ParseResult result = this->ReadOax2Image(data, size, detail);
    // Structural reading must succeed before the sampling check runs, because that check relies on
    // the groups and curves being filled.
    if (Parsed == result && !this->CheckSampling(detail))
    {
        result = Broken;
    }
    if (Parsed == result)
    {
        // Worked out only after CheckSampling has passed, because SetTimeZeroValues indexes the
        // pool without any tests of its own.
        this->SetTimeZeroValues();
    }
    else
    {
        // Any failure empties what was partly built, so no half-read groups or keys survive a
        // refused file.
        this->Clear();
    }
    return result;
}

nMemoryAnimation::ParseResult nMemoryAnimation::ParseOanim2(const char* text, int size, nString& detail)
{
    n_assert2(this->IsUnloaded(), "a file is read into an unloaded animation");
    n_assert(text || 0 == size);
    ParseResult result = this->ReadOanim2Text(text, size, detail);
    // The same ordering as ParseOax2: read, check sampling, then either work out the start values
    // or clear.
    if (Parsed == result && !this->CheckSampling(detail))
    {
        result = Broken;
    }
    if (Parsed == result)
    {
        this->SetTimeZeroValues();
    }
    else
    {
        this->Clear();
    }
    return result;
}

//------------------------------------------------------------------------------
//  Header, group headers, curve headers, key pool. Every count is checked
//  against the bytes left before anything is sized by it.
//------------------------------------------------------------------------------
nMemoryAnimation::ParseResult nMemoryAnimation::ReadOax2Image(const uchar* data, int size, nString& detail)
{
    ByteCursor cursor(data, size);
    uint magic = 0;
    if (!cursor.U32(magic))
    {
        detail.Format("it is %d bytes long, too short for the magic", size);
        return Broken;
    }
    if (Oax2Magic != magic)
    {
        return NotOax2;
    }
    int numGroups = 0;
    int numKeys = 0;
    if (!cursor.Int(numGroups) || !cursor.Int(numKeys))
    {
        // Both the group count and the key count must be present, 12 header bytes in all, before
        // either is trusted.
        detail.Format("it is %d bytes long, shorter than its 12-byte header", size);
        return Broken;
    }
    if (0 == numGroups)
    {
        return NoGroups;
    }
    // All group headers must fit in what remains before SetNumGroups allocates by this count. For
    // example, 3 groups need 84 bytes after the header.
    if (numGroups < 0 || numKeys < 0 || int64_t(numGroups) * Oax2GroupSize > cursor.Remaining())
    {
        detail.Format("it announces %d groups and %d keys in %d bytes", numGroups, numKeys, size);
        return Broken;
    }

    this->SetNumGroups(numGroups);
    int64_t numCurves = 0;
    for (int g = 0; g < numGroups; g++)
    {
        nAnimation::Group& group = this->GetGroupAt(g);
        int groupCurves, startKey, groupKeys, keyStride, loopType;
        float keyTime, fadeInFrames;
        // These reads are unchecked because the test before the loop showed every group header
        // fits.
        cursor.Int(groupCurves);
        cursor.Int(startKey);
        cursor.Int(groupKeys);
        cursor.Int(keyStride);
        cursor.Float(keyTime);
        cursor.Float(fadeInFrames);
        cursor.Int(loopType);
        // the curve headers follow the group headers still to come
        numCurves += groupCurves;
        // Curve headers come only after all group headers, so the bytes of the group headers still
        // unread are subtracted. With 2 groups, after group 0 the other 28 bytes are not available
        // for curves.
        const int64_t bytesAfterGroups = cursor.Remaining() - int64_t(numGroups - g - 1) * Oax2GroupSize;
        // numCurves is the total so far across groups, so the curves of all groups read so far
        // must fit together, each taking 28 bytes.
        if (groupCurves < 0 || numCurves * Oax2CurveSize > bytesAfterGroups)
        {
            detail.Format("group %d announces %d curves, more than the file holds", g, groupCurves);
            return Broken;
        }
        if (nAnimation::Group::Clamp != loopType && nAnimation::Group::Repeat != loopType)
        {
            detail.Format("group %d has the unknown loop type %d", g, loopType);
            return Broken;
        }
        group.SetNumCurves(groupCurves);
        group.SetStartKey(startKey);
        group.SetNumKeys(groupKeys);
        group.SetKeyStride(keyStride);
        group.SetKeyTime(keyTime);
        group.SetFadeInFrames(fadeInFrames);
        group.SetLoopType(nAnimation::Group::LoopType(loopType));
    }

    for (int g = 0; g < numGroups; g++)
    {
        nAnimation::Group& group = this->GetGroupAt(g);
        for (int c = 0; c < group.GetNumCurves(); c++)
        {
            nAnimation::Curve& curve = group.GetCurveAt(c);
            int ipolType, firstKeyIndex, isAnimated;
            vector4 constValue;
            // These reads cannot run short, because the check inside the group loop bounded all
            // curve headers together.
            cursor.Int(ipolType);
            cursor.Int(firstKeyIndex);
            cursor.Int(isAnimated);
            cursor.Vector4(constValue);
            if (ipolType < nAnimation::Curve::None || ipolType > nAnimation::Curve::Linear)
            {
                detail.Format("curve %d of group %d has the unknown interpolation type %d", c, g, ipolType);
                return Broken;
            }
            curve.SetIpolType(nAnimation::Curve::IpolType(ipolType));
            curve.SetFirstKeyIndex(firstKeyIndex);
            curve.SetIsAnimated(isAnimated);
            curve.SetConstValue(constValue);
        }
    }

    // Tested in 64 bits before SetNumKeys, so a huge key count neither wraps around nor allocates
    // beyond what the file holds; 16 bytes per key.
    if (int64_t(numKeys) * Oax2KeySize > cursor.Remaining())
    {
        detail.Format("it ends inside its pool of %d keys", numKeys);
        return Broken;
    }
    this->SetNumKeys(numKeys);
    for (int k = 0; k < numKeys; k++)
    {
        // Each key is four little-endian floats read straight into the pool slot.
        cursor.Vector4(this->keyArray[k]);
    }
    return Parsed;
}

//------------------------------------------------------------------------------
//  Lines end at a line feed; a longer line than the reader's 1024-byte
//  buffer holds is refused rather than cut. A zero byte ends a line's
//  text, as it would in that buffer.
//------------------------------------------------------------------------------
nMemoryAnimation::ParseResult nMemoryAnimation::ReadOanim2Text(const char* text, int size, nString& detail)
{
    // The reader's absurdity limit is the size of the whole text.
    Oanim2Reader reader(this, size, detail);
    char line[MaxLineLength + 1];
    int pos = 0;
    int lineNo = 0;
    while (pos < size)
    {
        lineNo++;
        const char* start = text + pos;
        // The search is bounded by the bytes left, so the text needs no terminator; without a line
        // feed the line runs to the end.
        const char* end = static_cast<const char*>(memchr(start, '\n', size_t(size - pos)));
        const int len = end ? int(end - start) : size - pos;
        // The line feed is skipped so the next line starts after it; blank lines still count
        // toward lineNo.
        pos += len + (end ? 1 : 0);
        if (len > MaxLineLength)
        {
            detail.Format("line %d is longer than %d characters", lineNo, MaxLineLength);
            return Broken;
        }
        // Copied so that tokenizing can write zero bytes without changing the caller's text.
        memcpy(line, start, size_t(len));
        line[len] = 0;

        const char* tokens[Oanim2Reader::MaxTokens];
        int numTokens = 0;
        for (char* tok = line; numTokens < Oanim2Reader::MaxTokens;)
        {
            // A carriage return counts as whitespace, so files with CRLF line endings tokenize the
            // same; a zero byte inside the line stops strspn and ends the line's tokens.
            tok += strspn(tok, " \t\r\n");
            if (0 == *tok)
            {
                break;
            }
            tokens[numTokens++] = tok;
            tok += strcspn(tok, " \t\r\n");
            // The separator after the token is overwritten with zero so the token ends there; at
            // the end of the line tok already points at the terminator.
            if (*tok)
            {
                *tok++ = 0;
            }
        }
        // Lines that hold only whitespace are skipped without reaching the reader.
        if (0 == numTokens)
        {
            continue;
        }
        const ParseResult result = reader.Line(lineNo, tokens, numTokens);
        if (Parsed != result)
        {
            // The first line that is not Parsed ends reading; its result and detail go back
            // unchanged.
            return result;
        }
    }
    return Parsed;
}

//------------------------------------------------------------------------------
//  Sampling divides by the key time and indexes the pool without checks,
//  so every group that has curves must have keys and a usable key time,
//  and every curve's first and last key must lie in the pool (the keys in
//  between do, as they are evenly strided).
//------------------------------------------------------------------------------
bool nMemoryAnimation::CheckSampling(nString& detail) const
{
    // 64-bit so that key index arithmetic with large strides cannot wrap around when compared
    // against the pool.
    const int64_t poolSize = this->keyArray.Size();
    for (int g = 0; g < this->GetNumGroups(); g++)
    {
        const nAnimation::Group& group = this->GetGroupAt(g);
        if (0 == group.GetNumCurves())
        {
            // Groups without curves are never sampled, so their key counts and times do not
            // matter.
            continue;
        }
        if (group.GetNumKeys() < 1)
        {
            detail.Format("group %d has %d keys", g, group.GetNumKeys());
            return false;
        }
        // Written as not greater than zero so that a NaN key time is refused along with zero and
        // negative ones.
        if (!(group.GetKeyTime() > 0.0f) || std::isinf(group.GetKeyTime()))
        {
            detail.Format("group %d has the key time %f", g, group.GetKeyTime());
            return false;
        }
        // The distance from a curve's first key to its last. For example, 10 keys with stride 4
        // span 36, so a curve starting at 3 ends at 39 and needs a pool of at least 40 keys.
        const int64_t span = int64_t(group.GetNumKeys() - 1) * group.GetKeyStride();
        for (int c = 0; c < group.GetNumCurves(); c++)
        {
            const int64_t first = group.GetCurveAt(c).GetFirstKeyIndex();
            if (-1 == first)
            {
                continue;
            }
            const int64_t last = first + span;
            // Both ends are tested, since a negative stride makes last lower than first.
            if (first < 0 || first >= poolSize || last < 0 || last >= poolSize)
            {
                detail.Format("the keys %lld to %lld of curve %d of group %d lie outside the pool of %lld keys",
                              (long long)first, (long long)last, c, g, (long long)poolSize);
                return false;
            }
        }
    }
    return true;
}
