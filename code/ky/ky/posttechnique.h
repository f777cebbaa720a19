#ifndef KY_POSTTECHNIQUE_H
#define KY_POSTTECHNIQUE_H
//------------------------------------------------------------------------------
//  PostTechnique
//
//  The post pass draws with the cheapest technique of the post effect that
//  gives the same picture for the post-effect values in force: the bloom's
//  four taps only when its scale is not 0 and part of the scene can lie
//  above the bright-pass threshold (the scene picture holds 8 bits a
//  channel, so nothing lies above a threshold of 1 or more), the grain only
//  when its intensity is not 0. The stages, the health property and the
//  post-effect property set those values at any time, so the choice is made
//  again every frame, from the render variables themselves.
//------------------------------------------------------------------------------
class nRpPass;

class PostTechnique
{
public:
    /// "tPost", "tPostNoBloom", "tPostNoGrain" or "tPostPlain"
    static const char* For(float bloomScale, float brightPassThreshold, float noiseIntensity);
    /// sets the technique for the current render variables on the pass
    /// "post" of the scene server's render path; a render path without it,
    /// or a post effect without the techniques, is left alone
    static void Apply();

private:
    /// the pass "post" of the section "default", null when none
    static nRpPass* PostPass();
};
#endif
