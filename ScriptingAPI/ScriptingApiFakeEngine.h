#pragma once

// The engine as the fake tests (vanto_scripting_api_fake_tests) see it: one fake native per
// registration name, registered once for the whole program. A slot binds to its native for good, so
// the fakes never change; what they answer and what they saw is per-test state, reset by the fixture.

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

#include "ScriptingAPI/Core/Component.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/SendMessageOptions.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Graphics/Camera.h"
#include "ScriptingAPI/Graphics/Graphics.h"
#include "ScriptingAPI/Graphics/Texture2D.h"
#include "ScriptingAPI/Math/Quaternion.h"
#include "ScriptingAPI/Math/Vector3.h"
#include "ScriptingAPI/ScriptingApiTestSupport.h"
#include "Shims/ScriptRuntime/ScannedTestFixture.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace scriptingapifakes
{
using scriptrt::ManagedObject;
using scriptrt::String;
using VantoEngine::Component;
using VantoEngine::GameObject;
using VantoEngine::SendMessageOptions;

// The arguments of the last call of the component collector.
struct FakeCollectorCall
{
    ManagedObject* type = nullptr;
    bool typedResult = false;
    bool recursive = false;
    bool includeInactive = false;
    bool towardParents = false;
    ManagedObject* resultList = nullptr;
};

// The arguments of the last message sent.
struct FakeMessageCall
{
    ManagedObject* self = nullptr;
    std::string name;
    ManagedObject* value = nullptr;
    SendMessageOptions options = SendMessageOptions::DontRequireReceiver;
};

// One entry of the engine's log: a text (Internal_Log) or an exception (Internal_LogException).
struct FakeLogEntry
{
    int32_t logType = -1; // -1 for an exception
    std::string text;
    ManagedObject* exception = nullptr;
    ManagedObject* context = nullptr;
};

// Per-test state. A static object, so the managed references in it are roots of the collector; lists
// of names live in engine memory and hold no managed reference.
struct FakeEngine
{
    std::vector<std::string> calls;           // registration names, in call order
    GameObject* gameObject = nullptr;         // what Component::get_gameObject answers
    Component* gameObjectAskedOf = nullptr;   // the component it was last asked of
    ManagedObject* collectorResult = nullptr; // what GetComponentsInternal returns
    scriptrt::Array* foundObjects = nullptr;  // what FindObjectsOfType returns
    std::vector<ManagedObject*> addedTypes;   // Internal_AddComponentWithType, in order (System.Type
                                              // objects, never collected)
    Component* addedComponent = nullptr;      // what Internal_AddComponentWithType returns
    FakeCollectorCall collector;
    FakeMessageCall message;
    VantoEngine::Vector3 eulerRadians;          // what Internal_ToEulerRad answers
    VantoEngine::Vector3 fromEulerRadians;      // what Internal_FromEulerRad was given
    float deltaTime = 0.0f;                     // what Time::get_deltaTime answers
    float realtime = 0.0f;                      // what Time::get_realtimeSinceStartup answers
    std::vector<FakeLogEntry> logs;             // Internal_Log and Internal_LogException, in order
    int nativeUnhandled = 0;                    // calls of NativeUnhandledExceptionHandler
    std::vector<void*> destroyedBuffers;        // the native pointer each DestroyBuffer saw
    int32_t initBufferStride = -1;              // the stride InitBuffer was given
    int32_t setDataElementSize = -1;            // the element size InternalSetData was given
    void* finalizerFailures = nullptr;          // the native pointer of the last FinalizerFailure
    int32_t mouseX = 0, mouseY = 0;             // what RelativeMouseAtImpl was given
    int32_t activeColorSpace = 0;               // what QualitySettings::get_activeColorSpace answers
    ManagedObject* createdScriptable = nullptr; // the handle Internal_CreateScriptableObject was given
    // Hierarchy natives that several test files answer from their own scenes: each fixture sets the
    // ones it needs. Unset, a transform has no children, a component no transform, and
    // Component::get_gameObject answers `gameObject`.
    int32_t (*transformChildCount)(VantoEngine::Transform*) = nullptr;
    VantoEngine::Transform* (*transformGetChild)(VantoEngine::Transform*, int32_t) = nullptr;
    VantoEngine::Transform* (*componentTransform)(Component*) = nullptr;
    GameObject* (*componentGameObject)(Component*) = nullptr;
    // Texture2D::Internal_Create: the texture tests answer it themselves; unset, a creation is counted.
    void (*texture2DCreate)(VantoEngine::Texture2D*, int32_t, int32_t, VantoEngine::TextureFormat, bool, bool,
                            void*) = nullptr;
    int32_t texturesCreated = 0;
    // Texture::Internal_GetWidth and Internal_GetHeight.
    int32_t textureWidth = 0, textureHeight = 0;
    // Graphics::DrawTexture: the record's address and a copy of it, per call.
    const VantoEngine::InternalDrawTextureArguments* drawTextureAddress = nullptr;
    std::vector<VantoEngine::InternalDrawTextureArguments> drawnTextures;
    // Camera raycasts and ScreenPointToRay, answered by the fixture that sets them. Unset, the
    // raycasts hit nothing and the ray starts at the screen point.
    GameObject* (*cameraRaycast)(VantoEngine::Camera*, const VantoEngine::Ray*, float, int32_t, int32_t) = nullptr;
    GameObject* (*cameraRaycast2D)(VantoEngine::Camera*, const VantoEngine::Ray*, float, int32_t) = nullptr;
    void (*cameraScreenPointToRay)(VantoEngine::Camera*, const VantoEngine::Vector3*, VantoEngine::Ray*) = nullptr;
};

inline FakeEngine s_FakeEngine;

// How often the engine was asked for the instance-identifier offset (the fake object starts with it).
// Asked from racing threads, so kept apart from the per-test record.
inline std::atomic<int> s_FakeInstanceIDOffsetAsked{0};

inline void FakeNote(const char* name)
{
    s_FakeEngine.calls.emplace_back(name);
}

namespace natives
{
inline GameObject* ComponentGetGameObject(Component* self)
{
    FakeNote("VantoEngine.Component::get_gameObject");
    s_FakeEngine.gameObjectAskedOf = self;
    return s_FakeEngine.componentGameObject != nullptr ? s_FakeEngine.componentGameObject(self)
                                                       : s_FakeEngine.gameObject;
}
inline VantoEngine::Transform* ComponentGetTransform(Component* self)
{
    return s_FakeEngine.componentTransform != nullptr ? s_FakeEngine.componentTransform(self) : nullptr;
}
inline int32_t TransformGetChildCount(VantoEngine::Transform* self)
{
    return s_FakeEngine.transformChildCount != nullptr ? s_FakeEngine.transformChildCount(self) : 0;
}
inline VantoEngine::Transform* TransformGetChild(VantoEngine::Transform* self, int32_t index)
{
    return s_FakeEngine.transformGetChild != nullptr ? s_FakeEngine.transformGetChild(self, index) : nullptr;
}
inline void ComponentGetComponentsForList(Component*, ManagedObject* type, ManagedObject* list)
{
    FakeNote("VantoEngine.Component::GetComponentsForListInternal");
    s_FakeEngine.collector = {type, false, false, false, false, list};
}
inline bool ComponentCompareTag(Component*, String*)
{
    FakeNote("VantoEngine.Component::CompareTag");
    return true;
}
template <const char* kName>
void ComponentSend(Component* self, String* name, ManagedObject* value, SendMessageOptions options)
{
    FakeNote(kName);
    s_FakeEngine.message = {self, scriptrt::StringToUTF8(name), value, options};
}
inline ManagedObject* GameObjectGetComponentsInternal(GameObject*, ManagedObject* type, bool typedResult,
                                                      bool recursive, bool includeInactive, bool towardParents,
                                                      ManagedObject* resultList)
{
    FakeNote("VantoEngine.GameObject::GetComponentsInternal");
    s_FakeEngine.collector = {type, typedResult, recursive, includeInactive, towardParents, resultList};
    return s_FakeEngine.collectorResult;
}
inline Component* GameObjectGetComponent(GameObject*, ManagedObject*)
{
    FakeNote("VantoEngine.GameObject::GetComponent");
    return nullptr;
}
inline Component* GameObjectGetComponentInChildren(GameObject*, ManagedObject*, bool)
{
    FakeNote("VantoEngine.GameObject::GetComponentInChildren");
    return nullptr;
}
inline Component* GameObjectGetComponentInParent(GameObject*, ManagedObject*)
{
    FakeNote("VantoEngine.GameObject::GetComponentInParent");
    return nullptr;
}
inline String* GameObjectGetTag(GameObject*)
{
    FakeNote("VantoEngine.GameObject::get_tag");
    return scriptrt::StringNew("Untagged");
}
inline void GameObjectSetTag(GameObject*, String*)
{
    FakeNote("VantoEngine.GameObject::set_tag");
}
inline void GameObjectCreate(GameObject*, String*)
{
    FakeNote("VantoEngine.GameObject::Internal_CreateGameObject");
}
inline Component* GameObjectAddComponent(GameObject*, ManagedObject* type)
{
    FakeNote("VantoEngine.GameObject::Internal_AddComponentWithType");
    s_FakeEngine.addedTypes.push_back(type);
    return s_FakeEngine.addedComponent;
}
inline int32_t ObjectInstanceIDOffset()
{
    s_FakeInstanceIDOffsetAsked.fetch_add(1, std::memory_order_relaxed);
    return 0;
}
inline scriptrt::Array* ObjectFindObjectsOfType(ManagedObject*)
{
    FakeNote("VantoEngine.Object::FindObjectsOfType");
    return s_FakeEngine.foundObjects;
}
inline void QuaternionToEulerRad(const VantoEngine::Quaternion*, VantoEngine::Vector3* result)
{
    FakeNote("VantoEngine.Quaternion::INTERNAL_CALL_Internal_ToEulerRad");
    *result = s_FakeEngine.eulerRadians;
}
inline void QuaternionFromEulerRad(const VantoEngine::Vector3* euler, VantoEngine::Quaternion* result)
{
    FakeNote("VantoEngine.Quaternion::INTERNAL_CALL_Internal_FromEulerRad");
    s_FakeEngine.fromEulerRadians = *euler;
    *result = VantoEngine::Quaternion::get_identity();
}
inline float TimeGetDeltaTime()
{
    FakeNote("VantoEngine.Time::get_deltaTime");
    return s_FakeEngine.deltaTime;
}

inline float TimeGetRealtimeSinceStartup()
{
    return s_FakeEngine.realtime;
}
inline void DebugInternalLog(int32_t logType, String* text, ManagedObject* context)
{
    s_FakeEngine.logs.push_back({logType, scriptrt::StringToUTF8(text), nullptr, context});
}
inline void DebugInternalLogException(ManagedObject* exception, ManagedObject* context)
{
    s_FakeEngine.logs.push_back({-1, {}, exception, context});
}
inline void UnhandledExceptionNative()
{
    ++s_FakeEngine.nativeUnhandled;
}
// The engine stores its buffer's address in the handle's first field.
inline void ComputeBufferInit(ManagedObject* buffer, int32_t, int32_t stride, int32_t)
{
    s_FakeEngine.initBufferStride = stride;
    *reinterpret_cast<void**>(reinterpret_cast<uint8_t*>(buffer) + 16) = &s_FakeEngine;
}
inline void ComputeBufferDestroy(ManagedObject* buffer)
{
    void** pointer = reinterpret_cast<void**>(reinterpret_cast<uint8_t*>(buffer) + 16);
    s_FakeEngine.destroyedBuffers.push_back(*pointer);
    *pointer = nullptr;
}
inline void ComputeBufferSetData(ManagedObject*, scriptrt::Array*, int32_t elementSize)
{
    s_FakeEngine.setDataElementSize = elementSize;
}
inline void CullingGroupFinalizerFailure(ManagedObject* group)
{
    s_FakeEngine.finalizerFailures = *reinterpret_cast<void**>(reinterpret_cast<uint8_t*>(group) + 16);
}
inline int32_t DisplayRelativeMouseAt(int32_t x, int32_t y, int32_t* relativeX, int32_t* relativeY)
{
    s_FakeEngine.mouseX = x;
    s_FakeEngine.mouseY = y;
    *relativeX = x + 1;
    *relativeY = y + 2;
    return 3;
}
inline void Texture2DCreate(VantoEngine::Texture2D* self, int32_t width, int32_t height,
                            VantoEngine::TextureFormat format, bool mipmap, bool linear, void* native)
{
    if (s_FakeEngine.texture2DCreate != nullptr)
        s_FakeEngine.texture2DCreate(self, width, height, format, mipmap, linear, native);
    else
        ++s_FakeEngine.texturesCreated;
}
inline int32_t QualitySettingsActiveColorSpace()
{
    return s_FakeEngine.activeColorSpace;
}
// Every engine object is called the same.
inline String* ObjectGetName(VantoEngine::Object*)
{
    return scriptrt::StringNew("fake object");
}
// The engine binds a native object to the handle: an address that stays valid.
inline void ScriptableObjectCreate(VantoEngine::Object* self)
{
    s_FakeEngine.createdScriptable = self;
    self->m_NativePtr = &s_FakeEngine;
}

inline int32_t TextureGetWidth(VantoEngine::Texture*)
{
    return s_FakeEngine.textureWidth;
}
inline int32_t TextureGetHeight(VantoEngine::Texture*)
{
    return s_FakeEngine.textureHeight;
}
inline void GraphicsDrawTexture(const VantoEngine::InternalDrawTextureArguments* arguments)
{
    s_FakeEngine.drawTextureAddress = arguments;
    s_FakeEngine.drawnTextures.push_back(*arguments);
}
inline GameObject* CameraRaycastTry(VantoEngine::Camera* camera, const VantoEngine::Ray* ray, float distance,
                                    int32_t layerMask, int32_t triggerInteraction)
{
    return s_FakeEngine.cameraRaycast != nullptr
               ? s_FakeEngine.cameraRaycast(camera, ray, distance, layerMask, triggerInteraction)
               : nullptr;
}
inline GameObject* CameraRaycastTry2D(VantoEngine::Camera* camera, const VantoEngine::Ray* ray, float distance,
                                      int32_t layerMask)
{
    return s_FakeEngine.cameraRaycast2D != nullptr ? s_FakeEngine.cameraRaycast2D(camera, ray, distance, layerMask)
                                                   : nullptr;
}
inline void CameraScreenPointToRay(VantoEngine::Camera* camera, const VantoEngine::Vector3* position,
                                   VantoEngine::Ray* result)
{
    if (s_FakeEngine.cameraScreenPointToRay != nullptr)
        s_FakeEngine.cameraScreenPointToRay(camera, position, result);
    else
        result->m_Origin = *position;
}

inline constexpr char kSendMessageUpwards[] = "VantoEngine.Component::SendMessageUpwards";
inline constexpr char kSendMessage[] = "VantoEngine.Component::SendMessage";
inline constexpr char kBroadcastMessage[] = "VantoEngine.Component::BroadcastMessage";
} // namespace natives

// Registers every fake under its registration name, as the engine registers its natives.
inline void InstallFakeNatives()
{
    const auto add = [](const char* name, auto function)
    { scriptrt::AddInternalCall(name, reinterpret_cast<void*>(function)); };
    add("VantoEngine.Component::get_gameObject", &natives::ComponentGetGameObject);
    add("VantoEngine.Component::get_transform", &natives::ComponentGetTransform);
    add("VantoEngine.Transform::get_childCount", &natives::TransformGetChildCount);
    add("VantoEngine.Transform::GetChild", &natives::TransformGetChild);
    add("VantoEngine.Component::GetComponentsForListInternal", &natives::ComponentGetComponentsForList);
    add("VantoEngine.Component::CompareTag", &natives::ComponentCompareTag);
    add(natives::kSendMessageUpwards, &natives::ComponentSend<natives::kSendMessageUpwards>);
    add(natives::kSendMessage, &natives::ComponentSend<natives::kSendMessage>);
    add(natives::kBroadcastMessage, &natives::ComponentSend<natives::kBroadcastMessage>);
    add("VantoEngine.GameObject::GetComponentsInternal", &natives::GameObjectGetComponentsInternal);
    add("VantoEngine.GameObject::GetComponent", &natives::GameObjectGetComponent);
    add("VantoEngine.GameObject::GetComponentInChildren", &natives::GameObjectGetComponentInChildren);
    add("VantoEngine.GameObject::GetComponentInParent", &natives::GameObjectGetComponentInParent);
    add("VantoEngine.GameObject::get_tag", &natives::GameObjectGetTag);
    add("VantoEngine.GameObject::set_tag", &natives::GameObjectSetTag);
    add("VantoEngine.GameObject::Internal_CreateGameObject", &natives::GameObjectCreate);
    add("VantoEngine.GameObject::Internal_AddComponentWithType", &natives::GameObjectAddComponent);
    add("VantoEngine.Object::FindObjectsOfType", &natives::ObjectFindObjectsOfType);
    add("VantoEngine.Object::GetOffsetOfInstanceIDInCPlusPlusObject", &natives::ObjectInstanceIDOffset);
    add("VantoEngine.Quaternion::INTERNAL_CALL_Internal_ToEulerRad", &natives::QuaternionToEulerRad);
    add("VantoEngine.Quaternion::INTERNAL_CALL_Internal_FromEulerRad", &natives::QuaternionFromEulerRad);
    add("VantoEngine.Time::get_deltaTime", &natives::TimeGetDeltaTime);
    add("VantoEngine.Time::get_realtimeSinceStartup", &natives::TimeGetRealtimeSinceStartup);
    add("VantoEngine.DebugLogHandler::Internal_Log", &natives::DebugInternalLog);
    add("VantoEngine.DebugLogHandler::Internal_LogException", &natives::DebugInternalLogException);
    add("VantoEngine.UnhandledExceptionHandler::NativeUnhandledExceptionHandler", &natives::UnhandledExceptionNative);
    add("VantoEngine.ComputeBuffer::InitBuffer", &natives::ComputeBufferInit);
    add("VantoEngine.ComputeBuffer::DestroyBuffer", &natives::ComputeBufferDestroy);
    add("VantoEngine.ComputeBuffer::InternalSetData", &natives::ComputeBufferSetData);
    add("VantoEngine.CullingGroup::FinalizerFailure", &natives::CullingGroupFinalizerFailure);
    add("VantoEngine.Display::RelativeMouseAtImpl", &natives::DisplayRelativeMouseAt);
    add("VantoEngine.QualitySettings::get_activeColorSpace", &natives::QualitySettingsActiveColorSpace);
    add("VantoEngine.Texture2D::Internal_Create", &natives::Texture2DCreate);
    add("VantoEngine.ScriptableObject::Internal_CreateScriptableObject", &natives::ScriptableObjectCreate);
    add("VantoEngine.Object::get_name", &natives::ObjectGetName);
    add("VantoEngine.Texture::Internal_GetWidth", &natives::TextureGetWidth);
    add("VantoEngine.Texture::Internal_GetHeight", &natives::TextureGetHeight);
    add("VantoEngine.Graphics::DrawTexture", &natives::GraphicsDrawTexture);
    add("VantoEngine.Camera::INTERNAL_CALL_RaycastTry", &natives::CameraRaycastTry);
    add("VantoEngine.Camera::INTERNAL_CALL_RaycastTry2D", &natives::CameraRaycastTry2D);
    add("VantoEngine.Camera::INTERNAL_CALL_ScreenPointToRay", &natives::CameraScreenPointToRay);
}

// Scanned by the collector, derived fields too: tests keep managed objects there.
class ScriptingApiFakeTest : public ::testing::Test, public scriptrt::ScannedTestFixture
{
protected:
    void SetUp() override
    {
        scriptrt::Initialize();
        InstallFakeNatives();
        s_FakeEngine = FakeEngine{};
        s_FakeInstanceIDOffsetAsked.store(0);
    }
    void TearDown() override { s_FakeEngine = FakeEngine{}; }

    // A handle the engine never bound (dead), or one that claims a native object (alive) at `address`.
    template <class T> static T* Handle(void* address = nullptr)
    {
        auto* made = static_cast<T*>(scriptrt::ObjectNew(T::StaticClass()));
        made->m_NativePtr = address;
        return made;
    }
};
} // namespace scriptingapifakes
