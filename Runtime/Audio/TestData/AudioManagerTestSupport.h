#pragma once

#include <gtest/gtest.h>

#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Objects/AllTypesForTests.h"
#include "Runtime/Objects/AwakeFromLoadMode.h"
#include "Runtime/Objects/ManagerTable.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Objects/ObjectStreamTestSupport.h"
#include "Runtime/Objects/RegisteredTypes.h"
#include "Shims/AudioKit/System.h"
#include "Tools/Serialize/AudioManagerWriter.h"

namespace audiotests
{
// The audio manager in slot 3 over a manually rendered kit (no mixer thread: every result exact),
// started from stored settings as a load starts it.
class AudioManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        EnsureAllTypesInitialized();
        audiokit::SetDefaultRenderMode(audiokit::RenderMode::kManual);
        m_Manager = MakeManager();
        SetManagerByIndex(ManagerContext::kAudioManager, m_Manager);
    }

    void TearDown() override
    {
        SetManagerByIndex(ManagerContext::kAudioManager, nullptr);
        DestroyAndFreeObject(m_Manager);
        audiokit::SetDefaultRenderMode(audiokit::RenderMode::kThreaded);
    }

    static AudioManager* MakeManager()
    {
        return static_cast<AudioManager*>(Object::Produce(&TypeOf::AudioManager, 0, kMemTest, kCreateObjectDefault));
    }

    // Reads the settings into the manager and applies them.
    void Load(const AudioManagerRecord& record)
    {
        dynamic_array<uint8_t> bytes(kMemTest);
        WriteAudioManager(record, false, bytes);
        ReadObjectBytes(*m_Manager, bytes);
        m_Manager->AwakeFromLoad(kDefaultAwakeFromLoad);
    }

    audiokit::System& System() { return *m_Manager->GetFMODSystem(); }

    AudioManager* m_Manager = nullptr;
};
} // namespace audiotests
