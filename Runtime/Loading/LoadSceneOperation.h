#pragma once

#include <cstdint>

#include "Runtime/Core/Containers/EngineString.h"
#include "Runtime/Loading/LoadOperation.h"
#include "Runtime/Loading/SceneManager.h"
#include "Runtime/Serialize/AwakeFromLoadQueue.h"

class VantoScene;

// Loads one scene: its preload list and shared assets, then its level file, on the loading thread;
// integrates what it read in time slices; and activates the scene on the main thread one step after
// the last object was integrated, once activation is allowed.
class LoadSceneOperation final : public LoadOperation
{
public:
    // Takes a reference to the scene.
    LoadSceneOperation(VantoScene& scene, const char* levelFile, LoadSceneMode mode, bool mustCompleteNextFrame);
    ~LoadSceneOperation() override;

    bool GetAllowSceneActivation() const override { return m_AllowSceneActivation != 0; }
    void SetAllowSceneActivation(bool allow) override { m_AllowSceneActivation = allow ? 1 : 0; }
    void ReportTimings(float performMs, float integrateMs, float timeSlicedMs, float totalMs) override;
    void Perform() override;
    bool IntegrateSlice(int budgetMs) override;
    void FinishOnMainThread() override;
    bool NeedsImmediateCompletion() const override { return m_MustCompleteNextFrame != 0; }
    EngineString GetOperationName() const override;

    // Null once integration has ended.
    VantoScene* GetScene() const { return m_Scene; }
    LoadSceneMode GetMode() const { return m_Mode; }

private:
    VantoScene* m_Scene;
    EngineString m_LevelFile;
    AwakeFromLoadQueue m_AwakeQueue;
    LoadSceneMode m_Mode;
    uint8_t m_AllowSceneActivation = 1;
    uint8_t m_ActivationDelayed = 0;
    uint8_t m_MustCompleteNextFrame;
};
