#pragma once

// The solver tolerances in the units the 2D solver works in: angles in radians, and the two speed limits
// also squared, as its per-step tests compare squared lengths. One record for the process, rewritten whole
// by the 2D physics settings; the solver reads it at each use, so a change takes effect at the next use.
// Main thread only.
struct b2Tuning
{
    float polygonRadius = 0.01f;
    float velocityThreshold = 1.0f;
    float maxLinearCorrection = 0.2f;
    float maxAngularCorrection = 8.0f * 0.017453292f;
    float maxTranslation = 100.0f;
    float maxTranslationSquared = 100.0f * 100.0f;
    float maxRotation = 157.07964f; // 9000 degrees: no limit until the settings apply theirs
    float maxRotationSquared = 157.07964f * 157.07964f;
    float baumgarte = 0.2f;
    float toiBaumgarte = 0.75f;
    float timeToSleep = 0.5f;
    float linearSleepTolerance = 0.01f;
    float angularSleepTolerance = 2.0f * 0.017453292f;
};

const b2Tuning& b2GetTuning();
// Only the 2D physics settings write it.
void b2SetTuning(const b2Tuning& tuning);
