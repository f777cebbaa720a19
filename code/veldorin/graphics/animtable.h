#ifndef GRAPHICS_ANIMTABLE_H
#define GRAPHICS_ANIMTABLE_H
//------------------------------------------------------------------------------
//  Graphics::AnimTable
//
//  The process-wide table of "data:tables/anims.xml": for every anim set (a
//  column) and logical animation name (a row, "Idle", "Walk" ...) the clip
//  names a character may play, each with a hot-spot time. Characters look
//  a name up and take the first clip or a random one, so one logical
//  animation can vary between clips.
//
//  A cell lists its clips separated by ";": a plain clip name
//  ("walk01;walk02"), or "anim=<clip>" optionally followed by
//  "hotspot=<seconds>" ("anim=jump01;hotspot=0.4;anim=jump02"). Any other
//  keyword ends the program: the table is the game's own data.
//------------------------------------------------------------------------------
#include "foundation/factory.h"
#include "kernel/nsingleton.h"
#include "util/narray.h"
#include "util/narray2.h"
#include "util/nstring.h"

namespace Graphics
{
class AnimTable : public Foundation::RefCounted
{
    VL_DECLARE_FACTORY(AnimTable)
    N_DECLARE_SINGLETON(AnimTable)
public:
    /// one clip of a cell
    class AnimInfo
    {
    public:
        AnimInfo() : hotSpotTime(0.0) {}
        AnimInfo(const nString& name, double hotSpot) : animName(name), hotSpotTime(hotSpot) {}
        const nString& GetAnimName() const { return this->animName; }
        double GetHotSpotTime() const { return this->hotSpotTime; }

    private:
        nString animName;
        double hotSpotTime;
    };

    AnimTable();
    virtual ~AnimTable();

    void SetFileName(const nString& name) { this->fileName = name; }
    const nString& GetFileName() const { return this->fileName; }
    /// false when the spreadsheet cannot be read; a table without anim sets
    /// or names, or a cell with a bad keyword, is fatal
    bool Open();
    void Close();
    bool IsOpen() const { return this->isOpen; }

    /// the anim sets (columns) and animation names (rows), in file order
    const nArray<nString>& GetCategoryNames() const { return this->categoryNames; }
    const nArray<nString>& GetAnimNames() const { return this->animNames; }
    /// the clips of the anim set's cell for the name; an anim set or name
    /// the table lacks is fatal
    const nArray<AnimInfo>& GetEntries(const nString& id, const nString& animName) const;
    /// the cell's first clip, or a random one; an entry with an empty name
    /// when the cell is empty
    const AnimInfo& Lookup(const nString& id, const nString& animName, bool random) const;

    /// what reading a cell found
    enum CellResult
    {
        CellValid = 0,
        /// a keyword other than "anim", or "hotspot" after no "anim"
        BadKeyword,
        /// "hotspot" with no time after it
        MissingHotSpot,
        /// a hot spot before the clip's start
        NegativeHotSpot,
    };
    /// appends the clips of one cell's text in the table's order
    static CellResult ParseCell(const nString& text, nArray<AnimInfo>& entries);

private:
    nString fileName;
    nArray<nString> categoryNames;
    nArray<nString> animNames;
    /// column + row x width
    nArray2<nArray<AnimInfo>> table;
    bool isOpen;
};
}
#endif
