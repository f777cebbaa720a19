//------------------------------------------------------------------------------
//  physics/materialtable.cc
//------------------------------------------------------------------------------
#include "physics/materialtable.h"

#include "file/nfileserver2.h"
#include "xml/nxmlspreadsheet.h"
#include "xml/nxmltable.h"

#include <initializer_list>

#include <cstdlib>

namespace Physics
{
// Keeps one process-wide material table in static arrays and answers density, friction, bounce and
// sound lookups by material index. Setup opens the spreadsheet, ReadMaterials fills a fresh
// material list, and ReadPairs then fills one square pair array three times, once per field,
// before both arrays replace the live ones together. Every lookup goes through Resolve, which
// turns an index outside the table into material 0, or into -1 while the table is empty so that
// neutral values come back. reportedTypes remembers which too-large indices were already logged
// and is cleared whenever a new table is taken over.
nArray<MaterialTable::Material> MaterialTable::materials(0, 16);
nArray<MaterialTable::Pair> MaterialTable::pairs(0, 16);
nArray<int> MaterialTable::reportedTypes(0, 4);
// Answered by GetDensity only while no table is loaded; a type outside a loaded table gets
// material 0's density instead.
const float MaterialTable::DefaultDensity = 1.0f;

namespace
{
const char* const MaterialsFile = "data:tables/materials.xml";

/// the cell as a number; text that is no number is reported and reads 0
float ReadNumber(const nString& cell, const char* tableName, int row, int col)
{
    const char* text = cell.Get();
    char* end = nullptr;
    // The whole cell must be consumed: "0.4" gives 0.4f, while "0.4m" stops at 'm', so it is
    // logged and read as 0.
    const double value = strtod(text, &end);
    if ((end == text) || (*end != '\0'))
    {
        n_log_print("MaterialTable: cell (%d, %d) of table '%s' is no number: '%s'!\n", row, col, tableName, text);
        return 0.0f;
    }
    return float(value);
}

/// index of the first name in the list equal to the text, -1 when none
template <class MATERIAL>
int FindName(const nArray<MATERIAL>& list, const nString& name)
{
    // A linear scan, so with duplicate names the first one wins and a later material of the same
    // name is never found by name.
    for (int i = 0; i < list.Size(); i++)
    {
        if (list[i].name == name)
        {
            return i;
        }
    }
    return -1;
}
}

//------------------------------------------------------------------------------
bool MaterialTable::Setup()
{
    return Setup(MaterialsFile);
}

//------------------------------------------------------------------------------
/**
    Builds the new table aside and takes it over only when the whole file
    was sound, so a broken file leaves the table that was loaded before.
*/
bool MaterialTable::Setup(const nString& filename)
{
    // Returning before anything is read leaves the previously loaded table and reportedTypes
    // untouched.
    if (!nFileServer2::Instance()->FileExists(filename))
    {
        n_log_print("MaterialTable: file '%s' doesn't exist, collision shapes have no materials!\n", filename.Get());
        return false;
    }
    nXmlSpreadSheet materialDb;
    materialDb.SetFilename(filename);
    materialDb.Open();

    // Locals, so a failure in any of the four tables never reaches the live arrays.
    nArray<Material> newMaterials(0, 16);
    nArray<Pair> newPairs(0, 16);
    bool ok = ReadMaterials(materialDb, filename, newMaterials);
    if (ok)
    {
        const int count = newMaterials.Size();
        // One default Pair (zero friction and bounce, no sound) per ordered pair of materials, so
        // a cell the tables skip stays neutral; 3 materials give 9 pairs.
        newPairs.Reallocate(count * count, 16);
        for (int i = 0; i < count * count; i++)
        {
            newPairs.Append(Pair());
        }
        // The && chain stops at the first failing table; the sound table comes last and, being
        // optional, fails only when it is present but has the wrong shape.
        ok = ReadPairs(materialDb, filename, Friction, newMaterials, newPairs) &&
             ReadPairs(materialDb, filename, Bounce, newMaterials, newPairs) &&
             ReadPairs(materialDb, filename, Sound, newMaterials, newPairs);
    }
    materialDb.Close();
    if (!ok)
    {
        return false;
    }
    // Both arrays are replaced together, so pairs always holds materials.Size() squared entries,
    // as FindPair's index needs.
    materials = newMaterials;
    pairs = newPairs;
    reportedTypes.Clear();
    // A missing name here is only logged; Setup still reports success.
    for (const char* needed : {"Metal", "Wood"})
    {
        if (-1 == StringToMaterialType(needed))
        {
            n_log_print("MaterialTable: file '%s' has no material '%s'!\n", filename.Get(), needed);
        }
    }
    return true;
}

//------------------------------------------------------------------------------
bool MaterialTable::ReadMaterials(const nXmlSpreadSheet& materialDb, const nString& filename,
                                  nArray<Material>& list)
{
    nXmlTable* matTable = materialDb.FindTable("materials");
    if (nullptr == matTable)
    {
        n_log_print("MaterialTable: file '%s' has no table 'materials'!\n", filename.Get());
        return false;
    }
    if (!matTable->HasColumn("Name") || !matTable->HasColumn("Density"))
    {
        n_log_print("MaterialTable: table 'materials' of file '%s' needs the columns 'Name' and 'Density'!\n",
                    filename.Get());
        return false;
    }
    // Rows 0 and 1 are headers; a material's type is its order of appending, so row 2 becomes type
    // 0 and row 5 type 3.
    for (int row = 2; row < matTable->NumRows(); row++)
    {
        Material material;
        material.name = matTable->Cell(row, "Name");
        material.density = ReadNumber(matTable->Cell(row, "Density"), "materials", row,
                                      matTable->FindColIndex("Density"));
        list.Append(material);
    }
    return true;
}

//------------------------------------------------------------------------------
/**
    Each row is read from the column of its own material on (the diagonal,
    when rows and columns list the materials in one order) and every cell
    is mirrored, so the cells below the diagonal are ignored.
*/
bool MaterialTable::ReadPairs(const nXmlSpreadSheet& materialDb, const nString& filename, PairField field,
                              const nArray<Material>& list, nArray<Pair>& pairList)
{
    static const char* const tableNames[] = {"friction", "bouncyness", "sound"};
    // Indexed by the enum's value, so the names must stay in the order Friction, Bounce, Sound.
    const char* tableName = tableNames[field];
    // only the sounds may be left out: every pair is silent then
    const bool required = (Sound != field);
    nXmlTable* table = materialDb.FindTable(tableName);
    if (nullptr == table)
    {
        if (required)
        {
            n_log_print("MaterialTable: file '%s' has no table '%s'!\n", filename.Get(), tableName);
        }
        return !required;
    }
    const int count = list.Size();
    // One header row for names, one unread row, then a row per material; one name column, then a
    // column per material. For 3 materials that is 5 rows and 4 columns.
    if ((table->NumRows() != count + 2) || (table->NumColumns() != count + 1))
    {
        n_log_print("MaterialTable: table '%s' of file '%s' has %d rows and %d columns, %d materials need %d and %d!\n",
                    tableName, filename.Get(), table->NumRows(), table->NumColumns(), count, count + 2, count + 1);
        return false;
    }
    for (int row = 2; row < table->NumRows(); row++)
    {
        // A row naming an unknown material is skipped, so its pairs keep their neutral defaults,
        // or whatever a mirrored cell wrote into them.
        const int t0 = FindName(list, table->Cell(row, 0));
        if (-1 == t0)
        {
            n_log_print("MaterialTable: row %d of table '%s' names the unknown material '%s'!\n", row, tableName,
                        table->Cell(row, 0).Get());
            continue;
        }
        // Column row - 1 is the diagonal: with 3 materials row 2 reads columns 1 to 3, row 3
        // columns 2 and 3, row 4 only column 3.
        for (int col = row - 1; col < table->NumColumns(); col++)
        {
            const int t1 = FindName(list, table->Cell(0, col));
            if (-1 == t1)
            {
                n_log_print("MaterialTable: column %d of table '%s' names the unknown material '%s'!\n", col,
                            tableName, table->Cell(0, col).Get());
                continue;
            }
            // Row-major index: with 3 materials, types 1 and 2 hit entry 5 and the mirror entry 7;
            // on the diagonal both references are the same entry.
            Pair& pair = pairList[t0 * count + t1];
            Pair& mirror = pairList[t1 * count + t0];
            const nString& cell = table->Cell(row, col);
            if (Sound == field)
            {
                pair.sound = cell;
                mirror.sound = cell;
            }
            else
            {
                const float value = ReadNumber(cell, tableName, row, col);
                // A pointer to member picks friction or bounce, so both numeric tables share one
                // assignment path.
                float Pair::*member = (Friction == field) ? &Pair::friction : &Pair::bounce;
                pair.*member = value;
                mirror.*member = value;
            }
        }
    }
    return true;
}
}

//------------------------------------------------------------------------------
namespace Physics
{
int MaterialTable::ResolveOutside(int t)
{
    // -1 is the caller's signal for no table: GetDensity answers DefaultDensity and FindPair null.
    if (0 == materials.Size())
    {
        return -1;
    }
    // Negative types, such as -1 for an unknown name, map to 0 silently; each index past the end
    // is logged only on its first use per loaded table.
    if ((t >= materials.Size()) && (-1 == reportedTypes.FindIndex(t)))
    {
        reportedTypes.Append(t);
        n_log_print("MaterialTable: material type %d is not in the table of %d materials, material 0 stands in!\n", t,
                    materials.Size());
    }
    return 0;
}

//------------------------------------------------------------------------------
int MaterialTable::StringToMaterialType(const char* name)
{
    n_assert2(name, "a material name is needed");
    return FindName(materials, nString(name));
}

//------------------------------------------------------------------------------
const nString& MaterialTable::MaterialTypeToString(int t)
{
    // A static empty string, so the returned reference stays valid after the call.
    static const nString none;
    return IsValidType(t) ? materials[t].name : none;
}

//------------------------------------------------------------------------------
float MaterialTable::GetDensity(int t)
{
    const int r = Resolve(t);
    return (-1 == r) ? DefaultDensity : materials[r].density;
}

//------------------------------------------------------------------------------
const MaterialTable::Pair* MaterialTable::FindPair(int t0, int t1)
{
    const int r0 = Resolve(t0);
    const int r1 = Resolve(t1);
    if ((-1 == r0) || (-1 == r1))
    {
        return nullptr;
    }
    // The same row-major index ReadPairs writes, with both types already resolved into range.
    return &pairs[r0 * materials.Size() + r1];
}

//------------------------------------------------------------------------------
float MaterialTable::GetFriction(int t0, int t1)
{
    const Pair* pair = FindPair(t0, t1);
    return pair ? pair->friction : 0.0f;
}

//------------------------------------------------------------------------------
float MaterialTable::GetBounce(int t0, int t1)
{
    const Pair* pair = FindPair(t0, t1);
    return pair ? pair->bounce : 0.0f;
}

//------------------------------------------------------------------------------
const char* MaterialTable::GetCollisionSound(int t0, int t1)
{
    const Pair* pair = FindPair(t0, t1);
    // The empty string covers both an empty table and a pair the sound table left silent.
    return pair ? pair->sound.Get() : "";
}
}
