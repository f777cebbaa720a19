#ifndef N_SERVERTABLE_H
#define N_SERVERTABLE_H
//------------------------------------------------------------------------------
//  nServerTable
//
//  The engine servers an application opens: where each lives in the object
//  tree, the class made there, the order they are created in and the order
//  they are released in. Names only, so the kernel can hold it: whoever
//  creates the servers registers the class packages first.
//
//  The locale and preference servers are never released by hand: they go
//  with the kernel's object tree.
//------------------------------------------------------------------------------
class nServerTable
{
public:
    /// the servers in the order they are created
    enum Slot
    {
        Script,
        Console,
        Gfx,
        Scene,
        Variable,
        Resource,
        Input,
        Anim,
        Audio,
        Particle,
        Particle2,
        Gui,
        Shadow,
        Video,
        Locale,
        Capture,
        Pref,
        Sql,
        NumSlots
    };

    /// "/sys/servers/gfx"
    static const char* Path(Slot slot);
    /// the standard class: "nd3d9server"
    static const char* ClassName(Slot slot);
    /// the slot at the path; NumSlots for a path that is no server
    static Slot Find(const char* path);

    /// how many slots are released by hand on shut-down
    static int NumReleased();
    /// the i-th slot to release
    static Slot ReleasedAt(int i);

private:
    nServerTable() = delete;
};
#endif
