#ifndef KY_STAGETABLE_H
#define KY_STAGETABLE_H
//------------------------------------------------------------------------------
//  StageTable
//
//  The ten stages as the game ships them: each level's title, kill target,
//  next level, respawn template and points, the post-effect settings the
//  stage grades its picture with, and the special entities the level
//  manager tunes after the load.
//------------------------------------------------------------------------------
#include "mathlib/vector.h"
#include "util/nstring.h"

class StageTable
{
public:
    static constexpr int NumStages = 10;
    static constexpr int MaxRespawnPoints = 4;

    /// the render variables a stage sets, in the order it sets them
    struct PostEffects
    {
        float saturation;
        vector4 balance;
        float hdrBloomScale;
        float hdrBrightPassThreshold;
        float hdrBrightPassOffset;
        vector4 cameraFocus;
        float noiseIntensity;
        float noiseScale;
        float noiseFrequency;
    };

    struct Stage
    {
        const char* level;
        const char* title;
        int killTarget;
        /// the level "Well Done!" leads to; null after the last stage
        const char* next;
        /// category and template of the stage's respawn points
        const char* respawnTemplate;
        int numRespawnPoints;
        vector3 respawnPoints[MaxRespawnPoints];
        PostEffects postEffects;
    };

    /// what the level manager changes on one named entity of a stage
    struct Tuning
    {
        const char* level;
        const char* entity;
        /// the health property's health; 0 leaves it
        int health;
        /// the damage volume becomes a sphere of the radius with distance
        /// fall-off, the strength and the base amount
        bool damageSphere;
        float radius;
        float strength;
        float damage;
        /// the damage volume's box size changes, nothing else
        bool damageBox;
        vector3 boxSize;
        /// the AI's turn gains change
        bool turnGains;
        vector3 gains;
    };

    /// the stage of that level name, or null
    static const Stage* Find(const nString& level);
    /// stages 0 to NumStages - 1, "stage1" first
    static const Stage& At(int index);
    /// the tunings, in the order the level manager applies them
    static int NumTunings();
    static const Tuning& TuningAt(int index);
    /// the text after the last stage
    static const char* ClosingMessage();
};
#endif
