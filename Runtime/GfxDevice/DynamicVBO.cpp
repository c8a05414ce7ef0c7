#include "Runtime/GfxDevice/DynamicVBO.h"

namespace
{
// Main thread only: the frame loop stamps the frames.
constinit unsigned s_DynamicVBOFrameStamp = 0;
} // namespace

unsigned DynamicVBO::BeginFrame()
{
    return ++s_DynamicVBOFrameStamp;
}
