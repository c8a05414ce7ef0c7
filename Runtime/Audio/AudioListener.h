#pragma once

#include <cstdint>

#include "Runtime/Audio/AudioManagerMembers.h"
#include "Runtime/Core/Math/Matrix4x4f.h"
#include "Runtime/Objects/Behaviour.h"

// The source path the listener's failed kit calls are reported under.
inline constexpr const char* kAudioListenerSourcePath = "Runtime/Audio/AudioListener";

// The ears of the scene. While enabled in an active game object it is in the manager's listener list;
// the most recently enabled one is the active listener the sources measure against. Each update it
// sends its position, velocity and orientation to the kit as its listener 0, and it puts the filter
// units of its game object into the manager's "FX_IgnoreVol" group, so that they process every sound
// routed through that group. Serializes only the behaviour's fields. Main thread only.
class AudioListener final : public Behaviour, public AudioListenerMember
{
public:
    explicit AudioListener(MemLabelIdentifier label);
    ~AudioListener() override;

    static const char* GetClassStringStatic() { return "AudioListener"; }
    static void InitializeClass();
    const TypeRecord* GetType() const override;
    void WillDestroyComponent() override;
    VANTO_DECLARE_TRANSFERS;

    void Update() override;
    void FixedUpdate() override;
    void DoUpdate();
    int32_t GetVelocityUpdateMode() const { return m_VelocityUpdateMode; }
    const Matrix4x4f& GetWorldToLocalMatrix() const { return m_WorldToLocalMatrix; }

    // AudioListenerMember.
    void FixedUpdateListener() override { FixedUpdate(); }
    void UpdateListener() override { Update(); }
    void ApplyFilters() override;
    void Cleanup() override;

protected:
    void AddToManager() override;
    void RemoveFromManager() override;

private:
    void DecideUpdateMode();

    int32_t m_VelocityUpdateMode = 0;
    Matrix4x4f m_WorldToLocalMatrix;
};
