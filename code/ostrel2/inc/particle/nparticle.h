#ifndef N_PARTICLE_H
#define N_PARTICLE_H
//------------------------------------------------------------------------------
//  nParticle: one particle of the classic particle system. A plain record;
//  the server owns all of them in one fixed pool and the emitters move
//  them with their own curves.
//
//  Unborn: in the free pool, or emitted with its birth time still ahead.
//  Living: moved and drawn. Expired: waits in its emitter's ring until
//  every older particle is gone.
//------------------------------------------------------------------------------
#include "mathlib/vector3.h"

class nParticle
{
public:
    enum State
    {
        Unborn = 0,
        Living = 1,
        Expired = 2,
    };

    void Initialize(const vector3& pos, const vector3& vel, float birth, float life, float rot)
    {
        this->velocity = vel;
        this->position = pos;
        this->state = Unborn;
        this->birthTime = birth;
        this->lifeTime = life;
        this->rotation = rot;
    }

    vector3 velocity;
    vector3 position;
    int state = Unborn;
    float birthTime = 0.0f;
    float lifeTime = 0.0f;
    float rotation = 0.0f;
};

#endif
