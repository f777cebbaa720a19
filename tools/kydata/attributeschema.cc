//------------------------------------------------------------------------------
//  kydata/attributeschema.cc
//------------------------------------------------------------------------------
#include "kydata/attributeschema.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>

namespace kydata
{
namespace
{
// Converts the degree values of a placement for cos and sin, e.g. 90 * DegToRad ≈ 1.5708.
const double DegToRad = 3.14159265358979323846 / 180.0;

/// numbers separated by blanks or commas; false on anything else
bool ReadNumbers(const std::string& text, std::vector<double>& numbers)
{
    // Appends to `numbers` without clearing it. Any run of blanks, tabs and commas separates
    // values, so " 1 ,, 2" gives two numbers. Text that is empty or only separators returns true
    // with nothing added.
    const char* p = text.c_str();
    for (;;)
    {
        while (*p == ' ' || *p == '\t' || *p == ',')
        {
            p++;
        }
        if (*p == 0)
        {
            return true;
        }
        char* end = nullptr;
        // strtod also accepts forms such as "1e3", "inf" and "nan". The next character must be a
        // separator or the end, so "1x" fails. isfinite turns away infinities and NaN.
        const double v = strtod(p, &end);
        if (end == p || !(*end == 0 || *end == ' ' || *end == '\t' || *end == ',') || !std::isfinite(v))
        {
            return false;
        }
        numbers.push_back(v);
        p = end;
    }
}

// The separator goes only between values, so a single value has none, e.g. {0.1} gives "0.100000".
std::string FormatFloats(const std::vector<double>& v, const char* separator)
{
    std::string text;
    char buf[64];
    for (size_t i = 0; i < v.size(); i++)
    {
        // The cast rounds to single precision before printing, so the text shows the float value
        // rather than the double.
        snprintf(buf, sizeof(buf), "%.6f", float(v[i]));
        if (i > 0)
        {
            text += separator;
        }
        text += buf;
    }
    return text;
}

/// 4x4 row-vector matrices: m[row][col], translation in row 3
struct Mat
{
    // Starts as the identity so that scale and Rotation only overwrite the entries they change,
    // and a default Mat is neutral in a product.
    double m[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
    // Ordinary product this × o. With row vectors, v·(A·B) applies A first and then B, which is
    // the order ReadPlacement relies on.
    Mat operator*(const Mat& o) const
    {
        Mat r;
        for (int i = 0; i < 4; i++)
        {
            for (int j = 0; j < 4; j++)
            {
                r.m[i][j] = 0;
                for (int k = 0; k < 4; k++)
                {
                    r.m[i][j] += this->m[i][k] * o.m[k][j];
                }
            }
        }
        return r;
    }
};

// Axis 0 is x, 1 is y and 2 is z. a and b are the other two axes in cyclic order: z gives a=0, b=1
// and y gives a=2, b=0. For z at 90°, c=0 and s=1, so row 0 becomes (0,1,0) and the row vector
// (1,0,0) turns into (0,1,0).
Mat Rotation(int axis, double degrees)
{
    const double c = cos(degrees * DegToRad), s = sin(degrees * DegToRad);
    Mat r;
    const int a = (axis + 1) % 3, b = (axis + 2) % 3;
    r.m[a][a] = c;
    r.m[a][b] = s;
    r.m[b][a] = -s;
    r.m[b][b] = c;
    return r;
}

/// "at x,y,z yaw a pitch b roll c scale s": scale, roll (z), pitch (x),
/// yaw (y), then the position
bool ReadPlacement(const std::string& text, std::vector<double>& out, std::string& reason)
{
    // Splits on blanks and tabs only, so commas stay inside a word: "at 0,0,-5" gives the two
    // words "at" and "0,0,-5".
    std::vector<std::string> words;
    {
        const char* p = text.c_str();
        while (*p)
        {
            while (*p == ' ' || *p == '\t')
            {
                p++;
            }
            const char* start = p;
            while (*p && *p != ' ' && *p != '\t')
            {
                p++;
            }
            if (p > start)
            {
                words.push_back(std::string(start, p));
            }
        }
    }
    // Keywords that are not given keep these neutral defaults. A keyword given twice overwrites
    // the earlier one, so the last one wins.
    double pos[3] = {0, 0, 0}, yaw = 0, pitch = 0, roll = 0, scale = 1;
    size_t i = 0;
    while (i < words.size())
    {
        const std::string& key = words[i++];
        // the numbers after the key: up to the next word that is no number
        std::string args;
        // A word counts as numeric by its first character alone, so "at 1,2 3 yaw 90" collects
        // "1,2 3 " for "at" (three numbers) and stops at "yaw". A word such as "-x" is collected
        // too, and ReadNumbers then fails on it.
        while (i < words.size() && (isdigit((unsigned char)words[i][0]) || words[i][0] == '-' ||
                                    words[i][0] == '+' || words[i][0] == '.' || words[i][0] == ','))
        {
            args += words[i++] + " ";
        }
        std::vector<double> n;
        // When a keyword is followed directly by another keyword, args is empty. ReadNumbers
        // accepts that, and the count check below reports "not 0". The numbers are checked before
        // the keyword, so a bad keyword followed by bad numbers is reported as bad numbers.
        if (!ReadNumbers(args, n))
        {
            reason = "'" + args + "' after '" + key + "' is not a list of numbers";
            return false;
        }
        const size_t want = (key == "at") ? 3 : 1;
        if (key != "at" && key != "yaw" && key != "pitch" && key != "roll" && key != "scale")
        {
            reason = "'" + key + "' is neither a number nor one of at, yaw, pitch, roll, scale";
            return false;
        }
        if (n.size() != want)
        {
            reason = "'" + key + "' needs " + std::to_string(want) + " number(s), not " + std::to_string(n.size());
            return false;
        }
        if (key == "at")
        {
            pos[0] = n[0], pos[1] = n[1], pos[2] = n[2];
        }
        else if (key == "yaw")
        {
            yaw = n[0];
        }
        else if (key == "pitch")
        {
            pitch = n[0];
        }
        else if (key == "roll")
        {
            roll = n[0];
        }
        else
        {
            scale = n[0];
        }
    }
    // Scale first, then roll about z, pitch about x and yaw about y. Row 3 stays (0,0,0,1) through
    // the product, so writing the position into it afterwards equals a final translation.
    Mat s;
    s.m[0][0] = s.m[1][1] = s.m[2][2] = scale;
    Mat m = s * Rotation(2, roll) * Rotation(0, pitch) * Rotation(1, yaw);
    m.m[3][0] = pos[0], m.m[3][1] = pos[1], m.m[3][2] = pos[2];
    // Cleared here, unlike in ReadNumbers, so a success always leaves exactly 16 values, which
    // satisfies Normalize's count for Matrix44.
    out.clear();
    for (int r = 0; r < 4; r++)
    {
        for (int c = 0; c < 4; c++)
        {
            // no "-0.000000" for a cosine that is a hair below zero
            const double v = m.m[r][c];
            // 5e-7 is below half of the sixth decimal that "%.6f" prints, so only values that
            // would print as zero are set to exact zero. cos(90°) ≈ 6e-17, for example.
            out.push_back(fabs(v) < 5e-7 ? 0.0 : v);
        }
    }
    return true;
}
}

// Function-local static, built once on the first call and shared by TypeOf.
const std::vector<AttributeSchema::Entry>& AttributeSchema::Entries()
{
    static const std::vector<Entry> entries = {
        {"_Type", String}, {"_Category", String}, {"_Level", String}, {"_Layers", String}, {"_ID", String},
        {"StartLevel", Bool}, {"RandomEncounterLevel", Bool}, {"GUID", String}, {"Center", Vector3},
        {"Extents", Vector3}, {"CurrentLevel", String}, {"Id", String}, {"Name", String},
        {"Placeholder", String}, {"Rot180", Bool}, {"Transform", Matrix44}, {"AnimIndex", Int},
        {"Physics", String}, {"Audio", String}, {"Collide", Bool}, {"AllowScale", Bool},
        {"PhysicMaterial", String}, {"AudioInnerRadius", Float}, {"AudioOuterRadius", Float},
        {"AudioFadein", Bool}, {"TargetEntityId", Int}, {"Time", Float}, {"File", String},
        {"EntityGroup", String}, {"VelocityVector", Vector3}, {"RelVelocity", Float}, {"MaxVelocity", Float},
        {"Following", Bool}, {"Moving", Bool}, {"Graphics", String}, {"AnimSet", String},
        {"CharacterSet", String}, {"SoundSet", String}, {"VideoCameraCenterOfInterest", Vector3},
        {"VideoCameraDefaultUpVec", Vector3}, {"CameraFocus", Bool}, {"FieldOfView", Float},
        {"CameraDistance", Float}, {"CameraMinDistance", Float}, {"CameraMaxDistance", Float},
        {"CameraDistanceStep", Float}, {"CameraOffset", Vector3}, {"CameraLowStop", Float},
        {"CameraHighStop", Float}, {"CameraAngularVelocity", Float}, {"CameraLinearGain", Float},
        {"CameraAngularGain", Float}, {"CameraDefaultTheta", Float}, {"InputFocus", Bool},
        {"LightType", String}, {"LightColor", Vector4}, {"LightPos", Vector3}, {"LightRange", Float},
        {"LightRot", Vector4}, {"LightAmbient", Vector4}, {"LightCastShadows", Bool},
        {"FilmAspectRatio", Float}, {"NearClipPlane", Float}, {"FarClipPlane", Float},
        {"ProjectionMatrix", Matrix44}, {"AnimPath", String}, {"AnimRelative", Bool}, {"AnimLoop", Bool},
        {"AnimPlaying", Bool}, {"Saturation", Float}, {"Luminance", Vector4}, {"Balance", Vector4},
        {"BrightPassThreshold", Float}, {"BrightPassOffset", Float}, {"BloomScale", Float},
        {"FogColor", Vector4}, {"FogNearDist", Float}, {"FogFarDist", Float}, {"FocusDist", Float},
        {"FocusLength", Float}, {"NoiseIntensity", Float}, {"NoiseScale", Float}, {"NoiseFrequency", Float},
        {"MaxDistance", Float}, {"Enabled", Bool},
    };
    return entries;
}

// Linear, case-sensitive search that returns the first match, so "center" is Unknown while
// "Center" is Vector3.
AttributeSchema::Type AttributeSchema::TypeOf(const std::string& name)
{
    for (const Entry& e : Entries())
    {
        if (name == e.name)
        {
            return e.type;
        }
    }
    return Unknown;
}

// Indexed by the enum value, so the strings must stay in the enum's order from Bool to Unknown.
const char* AttributeSchema::TypeName(Type type)
{
    static const char* const names[] = {"bool", "int", "float", "string", "vector3", "vector4", "matrix44",
                                        "unknown"};
    return names[type];
}

bool AttributeSchema::Normalize(Type type, const std::string& text, std::string& value, std::string& reason)
{
    switch (type)
    {
    case Bool:
    {
        // False words sit at even indexes and true words at odd ones, so i & 1 gives the truth
        // value. Matching ignores case, so "YES" gives "true". New words must keep this pairing,
        // and the loop bound 6 must follow the array size.
        static const char* const words[] = {"no", "yes", "off", "on", "false", "true"};
        for (int i = 0; i < 6; i++)
        {
            if (0 == strcasecmp(text.c_str(), words[i]))
            {
                value = (i & 1) ? "true" : "false";
                return true;
            }
        }
        reason = "'" + text + "' is no bool (true, false, yes, no, on, off)";
        return false;
    }
    case Int:
    {
        char* end = nullptr;
        // strtol skips leading blanks, so " 5" passes, while any trailing character fails. Empty
        // text is rejected on its own because strtol would leave end at a terminating zero. The
        // range check keeps values within 32 bits where long is wider, and "+007" normalizes to
        // "7".
        const long v = strtol(text.c_str(), &end, 10);
        if (text.empty() || *end != 0 || v < -2147483647L - 1 || v > 2147483647L)
        {
            reason = "'" + text + "' is no whole number";
            return false;
        }
        value = std::to_string(v);
        return true;
    }
    case String:
        // A non-empty string is kept exactly as given, without trimming.
        if (text.empty())
        {
            reason = "the text is missing";
            return false;
        }
        value = text;
        return true;
    case Float:
    case Vector3:
    case Vector4:
    case Matrix44:
    {
        const size_t want = (Float == type) ? 1 : (Vector3 == type) ? 3 : (Vector4 == type) ? 4 : 16;
        std::vector<double> n;
        // A matrix whose text starts with a letter is read as placement keywords; otherwise it
        // must be 16 plain numbers.
        const bool placement = (Matrix44 == type) && !text.empty() && isalpha((unsigned char)text[0]);
        if (placement)
        {
            if (!ReadPlacement(text, n, reason))
            {
                return false;
            }
        }
        else if (!ReadNumbers(text, n))
        {
            reason = "'" + text + "' is not a list of numbers";
            return false;
        }
        // For example, Vector3 with "1 2" gives "a vector3 takes 3 number(s), '1 2' has 2".
        if (n.size() != want)
        {
            reason = "a " + std::string(TypeName(type)) + " takes " + std::to_string(want) + " number(s), '" + text +
                     "' has " + std::to_string(n.size());
            return false;
        }
        // For example, Vector3 "1 2 3" becomes "1.000000,2.000000,3.000000", while matrix values
        // are joined with ", ".
        value = FormatFloats(n, (Matrix44 == type) ? ", " : ",");
        return true;
    }
    // Reached by Unknown.
    default:
        reason = "unknown type";
        return false;
    }
}
}
