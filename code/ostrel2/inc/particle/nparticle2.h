#ifndef N_PARTICLE2_H
#define N_PARTICLE2_H
//------------------------------------------------------------------------------
//  nParticle2: one particle of the second particle system, 21 floats. Its
//  emitter keeps the live ones packed at the front of one array and
//  compacts them in place every step.
//
//  The uv rectangle is the particle's strip of a tiled texture; the start
//  position is where a stretched particle can reach back to.
//------------------------------------------------------------------------------
#include "mathlib/vector3.h"

struct nParticle2
{
    /// recomputed at every update
    vector3 acc;
    vector3 vel;
    /// world space
    vector3 pos;
    vector3 startPos;
    /// radians
    float rotation;
    /// scales the rotation velocity; its sign is the direction
    float rotationVariation;
    float sizeVariation;
    /// age in seconds
    float lifeTime;
    float oneDivMaxLifeTime;
    float uvmaxx;
    float uvminy;
    float uvminx;
    float uvmaxy;
};

static_assert(sizeof(nParticle2) == 21 * sizeof(float), "a particle is 21 packed floats");

#endif
