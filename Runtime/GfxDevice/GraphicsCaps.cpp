#include "Runtime/GfxDevice/GraphicsCaps.h"

namespace
{
// Constant-initialised: readable before any start-up code runs.
constinit GraphicsCaps s_GraphicsCaps;
} // namespace

GraphicsCaps& GetGraphicsCaps()
{
    return s_GraphicsCaps;
}
