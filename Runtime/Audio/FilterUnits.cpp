/*
 * Finds or releases the DSP units of a game object's components, telling built-in filters from
 * script behaviours by dynamic_cast and passing over every other kind.
 */
#include "Runtime/Audio/FilterUnits.h"

#include "Runtime/Audio/AudioCustomFilter.h"
#include "Runtime/Audio/AudioFilter.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Scripting/NovaBehaviour.h"

audiokit::DSP* FilterUnitOf(Vanto::Component& component, bool create)
{
    if (auto* filter = dynamic_cast<AudioFilter*>(&component))
        return filter->GetOrCreateDSP();
    if (auto* behaviour = dynamic_cast<NovaBehaviour*>(&component))
        // The engine's opaque unit is the kit's.
        return reinterpret_cast<audiokit::DSP*>(create ? behaviour->GetOrCreateAudioFilterDSP()
                                                       : behaviour->GetAudioFilterDSP());
    return nullptr;
}

void ReleaseFilterUnits(const GameObject& gameObject)
{
    for (size_t i = 0; i < gameObject.GetComponentCount(); ++i)
    {
        Vanto::Component& component = gameObject.GetComponentAtIndex(i);
        // The components are asked directly, since going through FilterUnitOf would first make a
        // built-in filter's missing unit. A behaviour without a custom filter returns null and is
        // skipped.
        if (auto* filter = dynamic_cast<AudioFilter*>(&component))
            filter->ReleaseDSP();
        else if (auto* behaviour = dynamic_cast<NovaBehaviour*>(&component))
            if (AudioCustomFilter* customFilter = behaviour->GetAudioCustomFilter())
                customFilter->Cleanup();
    }
}
