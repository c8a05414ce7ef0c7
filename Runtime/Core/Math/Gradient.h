#pragma once

#include <cstdint>

#include "Runtime/Core/Math/ColorRGBA32.h"

// A colour key as the scripting API gives it; a is not used.
struct GradientColorKey
{
    float r = 1.0f;
    float g = 1.0f;
    float b = 1.0f;
    float a = 1.0f;
    float time = 0.0f;
};

struct GradientAlphaKey
{
    float alpha = 1.0f;
    float time = 0.0f;
};

// The gradient resampled at its key times, for per-particle colouring: between times[i-1] and times[i]
// the fraction is (t - times[i-1]) · inverseDeltas[i]. Entries up to the next multiple of 4 after count
// are padding with time 1.
struct OptimizedGradient
{
    ColorRGBA32 colors[16];
    float times[16];
    float inverseDeltas[16];
    int32_t count;
};

// Colours over [0, 1] from up to 8 colour keys and 8 alpha keys, either blended between neighbouring
// keys (mode 0) or holding each key's colour (any other mode). Colour key i owns the r, g, b bytes of
// slot i, alpha key i its a byte; the two kinds are counted, timed and sorted separately. Times are
// stored as time · 65535.
class Gradient
{
public:
    static constexpr int kMaxKeys = 8;

    // Two white opaque keys of each kind at times 0 and 1, blend mode.
    Gradient();
    ~Gradient() = default;

    static const char* GetTypeString() { return "Gradient"; }
    template <typename TransferFunction> void Transfer(TransferFunction& transfer);

    // At most 8 keys are taken; they are sorted by time, equal times keeping their order. Fewer than
    // 2 keys make two keys of the first key's colour (or of slot 0's for none).
    void SetColorKeys(const GradientColorKey* keys, int count);
    void SetAlphaKeys(const GradientAlphaKey* keys, int count);

    // Bring counts read from data into 2..8 (a gradient with fewer than 2 keys gets a second key of
    // slot 0's colour, spanning 0 to 1; more than 8 are cut to the slots, silently: a reader that
    // wants to tell checks HasStoredCountAboveSlots first).
    void ValidateColorKeys();
    void ValidateAlphaKeys();
    bool HasStoredCountAboveSlots() const { return m_NumColorKeys > kMaxKeys || m_NumAlphaKeys > kMaxKeys; }

    // One time in all four lanes of the mode's evaluation; lane 0 is the answer.
    ColorRGBA32 EvaluateSingle(float time) const;
    // Four times in, four colours out, by the mode.
    void Evaluate4(const float* times, ColorRGBA32* colors) const;
    // 8-bit fixed-point blend between the neighbouring keys, all four lanes at once in integer
    // arithmetic. At a key's exact time the result may stop one step short of the key (0 to 255
    // gives 254). Times outside the keys take the nearest key's time.
    void EvaluateBlend4(const float* times, ColorRGBA32* colors) const;
    // Each key's colour covers the times after the previous key up to its own time.
    void EvaluateFixed4(const float* times, ColorRGBA32* colors) const;

    void BuildOptimized(OptimizedGradient& optimized) const;

    int GetNumColorKeys() const { return m_NumColorKeys; }
    int GetNumAlphaKeys() const { return m_NumAlphaKeys; }
    void SetNumColorKeys(uint8_t count) { m_NumColorKeys = count; }
    void SetNumAlphaKeys(uint8_t count) { m_NumAlphaKeys = count; }
    // Slot i: r, g, b of colour key i and a of alpha key i.
    ColorRGBA32& GetKey(int slot) { return m_Keys[slot]; }
    const ColorRGBA32& GetKey(int slot) const { return m_Keys[slot]; }
    uint16_t& GetColorTime(int slot) { return m_ColorTimes[slot]; }
    uint16_t GetColorTime(int slot) const { return m_ColorTimes[slot]; }
    uint16_t& GetAlphaTime(int slot) { return m_AlphaTimes[slot]; }
    uint16_t GetAlphaTime(int slot) const { return m_AlphaTimes[slot]; }
    int32_t GetMode() const { return m_Mode; }
    void SetMode(int32_t mode) { m_Mode = mode; }

private:
    ColorRGBA32 m_Keys[kMaxKeys];
    uint16_t m_ColorTimes[kMaxKeys];
    uint16_t m_AlphaTimes[kMaxKeys];
    uint8_t m_NumColorKeys;
    uint8_t m_NumAlphaKeys;
    int32_t m_Mode;
};
