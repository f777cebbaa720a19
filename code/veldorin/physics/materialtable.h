#ifndef PHYSICS_MATERIALTABLE_H
#define PHYSICS_MATERIALTABLE_H
//------------------------------------------------------------------------------
//  Physics::MaterialTable
//
//  The materials of collision shapes by index ("material type"): a density
//  per material, and friction, bounce and impact sound per pair of
//  materials. Loaded from "data:tables/materials.xml", a spreadsheet with
//  the tables "materials" (columns "Name" and "Density", one material per
//  row from row 2), "friction" and "bouncyness" (a square of materials,
//  names in column 0 and in row 0, read from the diagonal up and mirrored)
//  and the optional "sound" in the same layout.
//
//  Layout: materials in an array indexed by type; pairs in one flat array
//  indexed t0 * count + t1, kept symmetric, so a contact's lookup is one
//  multiply and one index.
//
//  A type outside the table (-1 for a name the table lacks) is treated as
//  material 0; a type past the table's end is a fault of its maker and is
//  said once in the log. With no table at all, lookups answer neutral
//  values.
//------------------------------------------------------------------------------
#include "util/narray.h"
#include "util/nstring.h"

class nXmlSpreadSheet;

namespace Physics
{
class MaterialTable
{
public:
    /// loads the table from "data:tables/materials.xml"; a missing or
    /// malformed file is reported and leaves the previous table in place
    static bool Setup();
    /// loads the table from that spreadsheet file
    static bool Setup(const nString& filename);

    static int GetNumMaterials() { return materials.Size(); }
    /// index of the first material of exactly that name, -1 when none
    static int StringToMaterialType(const char* name);
    /// name of the material, empty for a type outside the table
    static const nString& MaterialTypeToString(int t);
    /// whether the type names a material of the table
    static bool IsValidType(int t) { return (t >= 0) && (t < materials.Size()); }

    static float GetDensity(int t);
    static float GetFriction(int t0, int t1);
    static float GetBounce(int t0, int t1);
    /// the impact sound's name, empty for a silent pair
    static const char* GetCollisionSound(int t0, int t1);

    /// what a lookup answers while the table is empty
    static const float DefaultDensity;

private:
    struct Material
    {
        nString name;
        float density = 0.0f;
    };
    struct Pair
    {
        float friction = 0.0f;
        float bounce = 0.0f;
        nString sound;
    };

    /// the pair tables, in the order they are read
    enum PairField
    {
        Friction,
        Bounce,
        Sound,
    };

    /// the "materials" table into the list; false when it is missing or lacks a column
    static bool ReadMaterials(const nXmlSpreadSheet& materialDb, const nString& filename, nArray<Material>& list);
    /// one pair table into the pair list; false when it is malformed, or
    /// missing and not the optional sound table
    static bool ReadPairs(const nXmlSpreadSheet& materialDb, const nString& filename, PairField field,
                          const nArray<Material>& list, nArray<Pair>& pairList);
    /// a type outside the table as material 0; -1 when the table is empty
    static int Resolve(int t) { return IsValidType(t) ? t : ResolveOutside(t); }
    /// Resolve for a type outside the table; a type past its end is said
    /// once in the log
    static int ResolveOutside(int t);
    /// the pair record, null while the table is empty
    static const Pair* FindPair(int t0, int t1);

    static nArray<Material> materials;
    static nArray<Pair> pairs;
    /// the types past the end that the log has named, until the next table
    static nArray<int> reportedTypes;
};
}
#endif
