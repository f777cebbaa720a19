#ifndef KYDATA_ATTRIBUTESCHEMA_H
#define KYDATA_ATTRIBUTESCHEMA_H
//------------------------------------------------------------------------------
//  AttributeSchema: the attribute ids a world database column may be named
//  after, with their value types, and the text form of each type as the
//  framework writes and reads it (floats "%.6f", vectors joined by commas,
//  matrices by ", ", bools "true"/"false").
//
//  The table mirrors the ids the program registers; a test compares the
//  two. A description writes a value in that text form or in a looser
//  one (blanks or commas between numbers, bools as yes/no/on/off, and a
//  transform as "at x,y,z yaw a pitch b roll c scale s" in degrees).
//------------------------------------------------------------------------------
#include <string>
#include <vector>

namespace kydata
{
class AttributeSchema
{
public:
    enum Type
    {
        Bool,
        Int,
        Float,
        String,
        Vector3,
        Vector4,
        Matrix44,
        Unknown,
    };
    struct Entry
    {
        const char* name;
        Type type;
    };

    /// every known attribute id
    static const std::vector<Entry>& Entries();
    /// the type of an attribute id, Unknown when there is none of that name
    static Type TypeOf(const std::string& name);
    static const char* TypeName(Type type);
    /// the value text in the framework's form; false with a reason when
    /// the text is no value of the type
    static bool Normalize(Type type, const std::string& text, std::string& value, std::string& reason);
};
}
#endif
