#ifndef N_ANIMLOOPTYPE_H
#define N_ANIMLOOPTYPE_H
//------------------------------------------------------------------------------
//  nAnimLoopType: how a key-based animator treats times outside its keys.
//
//  Not the loop type of animation resource groups (clamp 0, repeat 1),
//  which the resource-driven animators use instead.
//------------------------------------------------------------------------------

class nAnimLoopType
{
public:
    enum Type
    {
        /// the time wraps around the keys' length
        Loop = 0,
        /// the time is held at the ends
        Clamp = 1,
    };

    /// "loop" or "clamp"; any other value ends the program
    static const char* ToString(Type t);
    /// the type of "loop" or "clamp"; any other text ends the program
    static Type FromString(const char* str);

    nAnimLoopType() = delete;
};

#endif
