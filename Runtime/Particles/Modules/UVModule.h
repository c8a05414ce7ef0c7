#pragma once

#include <cstdint>

#include "Runtime/Particles/MinMaxCurve.h"
#include "Runtime/Particles/Modules/ParticleSystemModule.h"

class IParticleSystemModulePropertyBindings;
class ParticleStore;

// Texture-sheet animation: each particle's place on a sheet of tilesX by tilesY tiles, as a fraction of the whole
// sheet in [0, 1), from a start frame drawn per particle, a frame-over-age curve and a cycle count; in single-row mode
// the place stays within one row, fixed or drawn per particle. The renderer turns the fraction into a tile.
class UVModule : public ParticleSystemModule
{
public:
    enum : int32_t
    {
        kWholeSheet = 0,
        kSingleRow = 1,
    };

    UVModule() { Reset(); }
    static const char* GetTypeString() { return "UVModule"; }
    // Of startFrame only the scalar is reset; frameOverTime becomes the ramp up to 0.9999, so that a particle shows
    // the last tile at the end of its life instead of wrapping to the first.
    void Reset();
    // Tiles at least 1, whole cycles at least 1, the row within the sheet, the scalars in [0, 0.9999] and the flips
    // in [0, 1].
    void CheckConsistency();
    template <class TransferFunction> void Transfer(TransferFunction& transfer);
    // Writes the sheet place of every particle of the store (whole groups of four) to frames.
    void Evaluate(const ParticleStore& store, float* frames) const;

    MinMaxCurve frameOverTime;
    MinMaxCurve startFrame;
    int32_t tilesX = 1;
    int32_t tilesY = 1;
    int32_t animationType = kWholeSheet;
    int32_t rowIndex = 0;
    float cycles = 1.0f;
    int32_t uvChannelMask = -1;
    float flipU = 0.0f;
    float flipV = 0.0f;
    bool randomRow = true;
};

IParticleSystemModulePropertyBindings& GetUVModuleBindings();
