/*
 * Decides from the blend descriptor alone whether blending is on, scanning all eight targets even
 * when only entry 0 applies, and ignoring write masks.
 */
#include "Runtime/GfxDevice/DeviceStateDescs.h"

bool BlendStateEnablesBlending(const BlendStateDesc& desc)
{
    if ((desc.flags & kBlendSeparateMRT) != 0)
        return true;
    for (const BlendTargetDesc& target : desc.rt)
    {
        if (target.srcBlend != kBlendOne || target.destBlend != kBlendZero || target.srcBlendAlpha != kBlendOne ||
            target.destBlendAlpha != kBlendZero || target.blendOp != kBlendOpAdd || target.blendOpAlpha != kBlendOpAdd)
            return true;
    }
    return false;
}
