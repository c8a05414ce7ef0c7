#pragma once

#include <cstdint>

#include "Runtime/GfxDevice/ShaderPropertySheet.h"

// The active colour space the engine's query answers (1 linear, 0 gamma) for as long as the scope lives; the
// query registered before comes back afterwards.
class ScopedActiveColorSpace
{
public:
    explicit ScopedActiveColorSpace(int32_t colorSpace)
    {
        s_ColorSpace = colorSpace;
        m_Previous = SetActiveColorSpaceQuery([] { return s_ColorSpace; });
    }
    ~ScopedActiveColorSpace() { SetActiveColorSpaceQuery(m_Previous); }
    ScopedActiveColorSpace(const ScopedActiveColorSpace&) = delete;
    ScopedActiveColorSpace& operator=(const ScopedActiveColorSpace&) = delete;

private:
    static inline int32_t s_ColorSpace = 0;
    ActiveColorSpaceQuery m_Previous;
};
