#pragma once

#include <cstdint>

#include "Runtime/Objects/Behaviour.h"
#include "Shims/AudioKit/Types.h"

// The base of the built-in filter components: each owns one effect unit of a fixed kit type, keeps the
// unit's bypass in step with whether the component is enabled in an active game object and releases
// the unit when destroyed. The filter never places its unit: the audio source or listener on the same
// game object puts the units of all its filters into its own chain. Main thread only.
class AudioFilter : public Behaviour
{
public:
    // The type of a filter without a unit.
    static constexpr int32_t kNoUnit = 65536;

    AudioFilter(MemLabelIdentifier label, int32_t dspType);

    const TypeRecord* GetType() const override;
    void CleanupBeforeDestroy() override;
    void AwakeFromLoad(int32_t awakeMode) override;
    VANTO_DECLARE_TRANSFERS;

    // The unit, made when missing (null while audio is disabled or the kit refuses one).
    audiokit::DSP* GetOrCreateDSP();
    audiokit::DSP* GetDSP() const { return m_DSP; }
    void ReleaseDSP();
    // Before the kit closes: every filter's unit goes, owned by a source or listener or not, so that
    // none points into the closed system. Units are made again on demand.
    static void ReleaseAllDSPs();
    // Pushes the parameters to the unit; nothing while it has none.
    virtual void UpdateParameters() = 0;

protected:
    void AddToManager() override;
    void RemoveFromManager() override;
    void CreateDSP();
    void SendParameter(int index, float value) const;

private:
    int32_t m_DSPType;
    audiokit::DSP* m_DSP = nullptr;
};
