#pragma once

// The column of indicators over a nation's capital label in the war map modes: one war indicator per
// war of the nation (only while it has no bloc or leads it) and one operation indicator per operation
// the player runs against it in its first phase, stacked straight up with the label's offer marker at
// a fixed spacing. War indicators are reused while shown and destroyed when the label stops showing a
// capital of such a nation; operation indicators are pooled for the label's life, the idle ones
// inactive. Main thread only.

#include <cstdint>

#include "ScriptingAPI/Core/NovaBehaviour.h"
#include "Shims/ScriptRuntime/CoreLibrary.h"

namespace VantoEngine
{
class GameObject;
class Transform;
} // namespace VantoEngine

namespace Game
{
class Nation;
class OperationIndicator;
class Province;
class WarIndicator;

class LabelIndicators : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(LabelIndicators)
public:
    static constexpr float kDefaultSpacing = 18.0f;
    static constexpr float kDefaultHeight = 16.0f;
    // The anchor drops by this share of the height while the name is hidden.
    static constexpr float kHiddenNameDrop = 0.75f;

    // Scene data.
    WarIndicator* warIndicatorPrefab = nullptr;
    OperationIndicator* operationIndicatorPrefab = nullptr;
    VantoEngine::Transform* container = nullptr;
    float spacing = kDefaultSpacing;
    float height = kDefaultHeight;
    // State.
    scriptrt::List<WarIndicator*>* warIndicators = nullptr;
    int32_t warCounter = 0;
    scriptrt::List<OperationIndicator*>* operationIndicators = nullptr;
    int32_t usedOperationIndicators = 0;

    void Construct();

    void ShowWars(Nation* nation, Province* province);
    void ShowOperations(Nation* nation, Province* province);
    // Local positions (0, y, 0) upwards: the anchor (at 0 with the name shown, lower without), the
    // marker, the active war indicators, then every operation indicator.
    void Arrange(VantoEngine::GameObject* nameObject, VantoEngine::GameObject* anchorObject,
                 VantoEngine::GameObject* markerObject);

    WarIndicator* CreateWarIndicator();
    OperationIndicator* CreateOperationIndicator();
    OperationIndicator* TakeOperationIndicator();

    scriptrt::List<WarIndicator*>* GetWarIndicators() const { return warIndicators; }
    scriptrt::List<OperationIndicator*>* GetOperationIndicators() const { return operationIndicators; }
    int32_t GetUsedOperationIndicators() const { return usedOperationIndicators; }

private:
    void Place(VantoEngine::GameObject* gameObject, float& y) const;
};
} // namespace Game
