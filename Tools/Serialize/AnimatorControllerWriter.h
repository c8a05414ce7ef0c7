#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "Runtime/Animation/Kinetra/ValueArrayConstant.h"
#include "Runtime/Core/Containers/dynamic_array.h"
#include "Tools/Serialize/Texture2DWriter.h"

// The stored form of an AnimatorController asset, with its controller constant built from a small
// description: every name becomes the CRC-32 hash the blob uses and an entry of the name table. Each layer
// runs a state machine of its own; each state plays one clip or a 1D blend of clips.

struct AnimatorParameterDescription
{
    std::string name;
    // kFloatType, kInt32Type, kBoolType or kTriggerType.
    uint32_t type = kinetra::kFloatType;
    float defaultFloat = 0.0f;
    int32_t defaultInt = 0;
    bool defaultBool = false;
};

struct AnimatorConditionDescription
{
    // A ConditionMode.
    uint32_t mode = 1;
    std::string parameter;
    float threshold = 0.0f;
};

struct AnimatorTransitionDescription
{
    // A state of the same layer.
    std::string destination;
    std::vector<AnimatorConditionDescription> conditions;
    float duration = 0.25f;
    float offset = 0.0f;
    float exitTime = 0.9f;
    bool hasExitTime = false;
    bool hasFixedDuration = true;
    int32_t interruptionSource = 0;
    bool orderedInterruption = true;
    bool canTransitionToSelf = false;
};

struct AnimatorStateDescription
{
    std::string name;
    // Indices into the controller's clips: one plays the clip, more blend them in one dimension by
    // `blendParameter` at `thresholds`.
    std::vector<uint32_t> clips;
    std::vector<float> thresholds;
    std::string blendParameter;
    // The compiled duration of each clip, one per clip (0 when not given).
    std::vector<float> durations;
    float speed = 1.0f;
    bool loop = false;
    std::vector<AnimatorTransitionDescription> transitions;
};

struct AnimatorLayerDescription
{
    std::string name;
    std::vector<AnimatorStateDescription> states;
    uint32_t defaultState = 0;
    std::vector<AnimatorTransitionDescription> anyStateTransitions;
    float defaultWeight = 0.0f;
    int32_t blendingMode = 0;
    bool ikPass = true;
    // (path hash, weight) per masked transform.
    std::vector<std::pair<uint32_t, float>> skeletonMask;
};

struct StateBehaviourRangeRecord
{
    uint32_t stateID = 0;
    int32_t layerIndex = 0;
    uint32_t startIndex = 0;
    uint32_t count = 0;
};

struct AnimatorControllerDescription
{
    std::string name;
    std::vector<AnimatorParameterDescription> parameters;
    std::vector<AnimatorLayerDescription> layers;
    std::vector<SerializedReference> clips;
    // Written as given, in this order, instead of the table the names make (to store what files may hold).
    std::vector<std::pair<uint32_t, std::string>> nameTable;
    bool explicitNameTable = false;
    std::vector<StateBehaviourRangeRecord> behaviourRanges;
    std::vector<uint32_t> behaviourIndices;
    std::vector<SerializedReference> behaviours;
    bool multiThreadedStateMachine = true;
};

// The hash the controller's ids are: the CRC-32 of the name's bytes.
uint32_t AnimatorNameHash(const std::string& name);

// The controller constant alone, as "m_Controller" stores it; `memoryBytes` receives the bytes its records
// take once read (the asset's "m_ControllerSize").
void WriteControllerConstant(const AnimatorControllerDescription& description, bool bigEndian,
                             dynamic_array<uint8_t>& out, uint32_t* memoryBytes = nullptr);
// The asset's stored object: "m_Name", "m_ControllerSize", "m_Controller", "m_TOS", the clips, the
// behaviour description and behaviours, "m_MultiThreadedStateMachine".
void WriteAnimatorController(const AnimatorControllerDescription& description, bool bigEndian,
                             dynamic_array<uint8_t>& out);

// The notification banner's controller: one layer with a hidden and a shown state, the trigger "Show"
// leading from the first to the second and the shown state returning by exit time; clip 0 hides, clip 1
// shows.
AnimatorControllerDescription NotificationBannerController(const SerializedReference& hiddenClip,
                                                           const SerializedReference& shownClip);

// The stored Animator component after its behaviour fields (game object, enabled): avatar, controller,
// culling and update modes and the four switches.
struct AnimatorRecord
{
    SerializedReference gameObject;
    bool enabled = true;
    SerializedReference avatar;
    SerializedReference controller;
    int32_t cullingMode = 0;
    int32_t updateMode = 0;
    bool applyRootMotion = false;
    bool linearVelocityBlending = false;
    bool hasTransformHierarchy = true;
    bool allowConstantClipSamplingOptimization = true;
};
void WriteAnimator(const AnimatorRecord& animator, bool bigEndian, dynamic_array<uint8_t>& out);
