#ifndef KY_RANDOMFRACTION_H
#define KY_RANDOMFRACTION_H
//------------------------------------------------------------------------------
//  RandomFraction
//
//  The game's random choices: one draw of the engine's generator (0 to
//  32767) scaled to [0, 1]. The scale is formed in double precision and a
//  choice among n entries is held below n, so the largest draw picks the
//  last entry and never one past the end.
//------------------------------------------------------------------------------

class RandomFraction
{
public:
    /// a fresh draw in [0, 1]
    static double Next();
    /// a draw's fraction in [0, 1]
    static double FromDraw(int draw);
    /// the entry a draw picks among count entries, 0 to count - 1
    static int IndexFromDraw(int draw, int count);
    /// a fresh draw's entry among count entries
    static int NextIndex(int count);
};
#endif
