#pragma once

// Tween tests on the engine, as the player runs frames under `--step`: every frame advances the clock by
// exactly the same seconds and runs the loop's passes in order (fixed steps with FixedUpdate, Update,
// LateUpdate and the delayed calls and coroutines between them). Tweens are launched as the launch
// does it: a table with an id and its target put in front of the registry, then the component added.
//
// Every test starts with the dispatcher's slots empty: the lifecycle's tests bind a probe (for the
// duration of a test), which records each percentage it applies and writes the eased value 0 → 10 into
// the object's x position, so what a tween did is seen on the object; the families' tests put the
// routines the families bound back (UseBoundRoutines).
//
// Fake natives answer the calls a tween makes of a source (its volume, pitch, clip
// and playback), of a clip (its length) and of a rigid body (the moves handed to it), recording what
// they were given; in a fixture that runs a physics world (UseEngineBodyMoves) the body's moves also go
// on to the engine's natives, and in one on the engine's audio sources (UseEngineSources) a source's
// volume and pitch do. The fakes are always the ones registered: the API's binding slot keeps the
// first native it finds for the process.

#include <cstring>
#include <vector>

#include "ScriptingAPI/Binding/InternalCall.h"
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <map>
#include <sstream>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "Game/GameTestSupport.h"
#include "Game/Tween/TweenEngine.h"
#include "Game/Tween/TweenPath.h"
#include "Game/Tween/TweenRegistry.h"
#include "Game/Tween/TweenRoutines.h"
#include "Game/Tween/TweenStepper.h"
#include "Runtime/Objects/Behaviour.h"
#include "Runtime/Objects/ClassImplementation.h"
#include "Runtime/Objects/Component.h"
#include "Runtime/Objects/RegisteredTypes.h"
#include "ScriptingAPI/Audio/AudioClip.h"
#include "ScriptingAPI/Audio/AudioSource.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Math/Color.h"
#include "ScriptingAPI/Math/Quaternion.h"
#include "ScriptingAPI/Math/Vector3.h"
#include "ScriptingAPI/Physics/Rigidbody.h"
#include "ScriptingAPI/Settings/Time.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"
#include "Testing/BehaviourFrame.h"

namespace tweentestsupport
{
// A frame of `--step 0.25`: a power of two, so that running times add up exactly.
constexpr double kTweenFrameSeconds = 0.25;
// What the probe step eases between.
constexpr float kProbeStart = 0.0f;
constexpr float kProbeEnd = 10.0f;

// What the probe saw, for the current test.
struct TweenProbeRecord
{
    std::vector<float> applied;                // each percentage an apply step was called with
    std::vector<Game::TweenEngine*> appliedBy; // the tween of each of them
    std::vector<float> deltaTimes;             // the engine's delta time at each apply
    int32_t preparations = 0;                  // generation routine calls
    bool preparationSucceeds = true;           // what the generation routine answers
    // Runs after each apply, with the tween: a test's way to act from inside a step.
    std::function<void(Game::TweenEngine&)> onApply;
};
inline TweenProbeRecord s_TweenProbe;

inline bool ProbePrepare(Game::TweenEngine&)
{
    ++s_TweenProbe.preparations;
    return s_TweenProbe.preparationSucceeds;
}

inline void ProbeStep(Game::TweenEngine& tween)
{
    s_TweenProbe.applied.push_back(tween.percentage);
    s_TweenProbe.appliedBy.push_back(&tween);
    s_TweenProbe.deltaTimes.push_back(VantoEngine::Time::get_deltaTime());
    VantoEngine::Vector3 position = tween.cachedTransform->get_position();
    position.x = tween.Ease(kProbeStart, kProbeEnd);
    tween.cachedTransform->set_position(position);
    if (s_TweenProbe.onApply)
        s_TweenProbe.onApply(tween);
}

// What the fake natives were given, for the current test.
struct TweenFakeNativeRecord
{
    struct BodyMove
    {
        const VantoEngine::Rigidbody* body;
        VantoEngine::Vector3 position;    // MovePosition's
        VantoEngine::Quaternion rotation; // MoveRotation's
        bool isRotation;
        float deltaTime;             // the engine's delta time at the call: the fixed step inside FixedUpdate
        VantoEngine::Vector3 bodyAt; // where the body's transform was at the call
    };
    std::vector<BodyMove> bodyMoves;
    // The engine's natives the moves go on to, when the fixture runs a physics world.
    using MovePositionNative = void (*)(VantoEngine::Rigidbody*, const VantoEngine::Vector3*);
    using MoveRotationNative = void (*)(VantoEngine::Rigidbody*, const VantoEngine::Quaternion*);
    MovePositionNative engineMovePosition = nullptr;
    MoveRotationNative engineMoveRotation = nullptr;
    struct Sound
    {
        float volume = 1.0f;
        float pitch = 1.0f;
    };
    std::map<const VantoEngine::AudioSource*, Sound> sounds; // each source at volume and pitch 1 until set
    std::vector<std::string> soundCalls; // "volume 0.5", "pitch 2", "clip", "play", "playOnAwake 0", in order
    std::map<const VantoEngine::AudioClip*, float> clipLengths; // seconds; a clip not listed lasts 0
    std::map<const VantoEngine::AudioSource*, VantoEngine::AudioClip*> clips;
    // The engine's natives a source's volume and pitch go on to, when the fixture uses the engine's sources.
    using SetSoundNative = void (*)(VantoEngine::AudioSource*, float);
    using GetSoundNative = float (*)(VantoEngine::AudioSource*);
    SetSoundNative engineSetVolume = nullptr;
    GetSoundNative engineGetVolume = nullptr;
    SetSoundNative engineSetPitch = nullptr;
    GetSoundNative engineGetPitch = nullptr;
};
inline TweenFakeNativeRecord s_TweenFakes;

inline void FakeTweenMovePosition(VantoEngine::Rigidbody* self, const VantoEngine::Vector3* position)
{
    s_TweenFakes.bodyMoves.push_back(
        {self, *position, {}, false, VantoEngine::Time::get_deltaTime(), self->get_transform()->get_position()});
    if (s_TweenFakes.engineMovePosition != nullptr)
        s_TweenFakes.engineMovePosition(self, position);
}
inline void FakeTweenMoveRotation(VantoEngine::Rigidbody* self, const VantoEngine::Quaternion* rotation)
{
    s_TweenFakes.bodyMoves.push_back(
        {self, {}, *rotation, true, VantoEngine::Time::get_deltaTime(), self->get_transform()->get_position()});
    if (s_TweenFakes.engineMoveRotation != nullptr)
        s_TweenFakes.engineMoveRotation(self, rotation);
}
inline float FakeTweenGetVolume(VantoEngine::AudioSource* self)
{
    return s_TweenFakes.engineGetVolume != nullptr ? s_TweenFakes.engineGetVolume(self)
                                                   : s_TweenFakes.sounds[self].volume;
}
inline std::string FakeTweenSoundCall(const char* name, float value)
{
    std::ostringstream text;
    text << name << ' ' << value;
    return text.str();
}
inline void FakeTweenSetVolume(VantoEngine::AudioSource* self, float value)
{
    s_TweenFakes.sounds[self].volume = value;
    s_TweenFakes.soundCalls.push_back(FakeTweenSoundCall("volume", value));
    if (s_TweenFakes.engineSetVolume != nullptr)
        s_TweenFakes.engineSetVolume(self, value);
}
inline float FakeTweenGetPitch(VantoEngine::AudioSource* self)
{
    return s_TweenFakes.engineGetPitch != nullptr ? s_TweenFakes.engineGetPitch(self) : s_TweenFakes.sounds[self].pitch;
}
inline void FakeTweenSetPitch(VantoEngine::AudioSource* self, float value)
{
    s_TweenFakes.sounds[self].pitch = value;
    s_TweenFakes.soundCalls.push_back(FakeTweenSoundCall("pitch", value));
    if (s_TweenFakes.engineSetPitch != nullptr)
        s_TweenFakes.engineSetPitch(self, value);
}
inline void FakeTweenSetClip(VantoEngine::AudioSource* self, VantoEngine::AudioClip* clip)
{
    s_TweenFakes.clips[self] = clip;
    s_TweenFakes.soundCalls.push_back("clip");
}
inline VantoEngine::AudioClip* FakeTweenGetClip(VantoEngine::AudioSource* self)
{
    return s_TweenFakes.clips[self];
}
inline void FakeTweenPlay(VantoEngine::AudioSource*, uint64_t)
{
    s_TweenFakes.soundCalls.push_back("play");
}
inline void FakeTweenSetPlayOnAwake(VantoEngine::AudioSource*, bool value)
{
    s_TweenFakes.soundCalls.push_back(value ? "playOnAwake 1" : "playOnAwake 0");
}
inline float FakeTweenClipLength(VantoEngine::AudioClip* self)
{
    return s_TweenFakes.clipLengths[self];
}

// What the gizmo natives were given, for the current test (a test asks for them with RecordGizmos).
struct TweenGizmoLine
{
    VantoEngine::Vector3 from;
    VantoEngine::Vector3 to;
};
struct TweenGizmoIcon
{
    VantoEngine::Vector3 centre;
    std::string name;
    bool allowScaling;
};
struct TweenGizmoRecord
{
    std::vector<TweenGizmoLine> lines;
    std::vector<VantoEngine::Color> colours;
    std::vector<TweenGizmoIcon> icons;
};
inline TweenGizmoRecord s_TweenGizmos;

inline void FakeTweenGizmoLine(const VantoEngine::Vector3* from, const VantoEngine::Vector3* to)
{
    s_TweenGizmos.lines.push_back({*from, *to});
}
inline void FakeTweenGizmoColour(const VantoEngine::Color* colour)
{
    s_TweenGizmos.colours.push_back(*colour);
}
inline void FakeTweenGizmoIcon(const VantoEngine::Vector3* centre, scriptrt::String* name, bool allowScaling)
{
    s_TweenGizmos.icons.push_back({*centre, scriptrt::StringToUTF8(name), allowScaling});
}

class TweenEngineTest : public gametestsupport::GameEngineTest
{
protected:
    void SetUp() override
    {
        GameEngineTest::SetUp();
        m_SavedRoutines = Game::TweenRoutines();
        Game::TweenRoutines() = Game::TweenRoutineTable{};
        Game::TweenRegistry::Tables().Clear();
        s_TweenProbe = TweenProbeRecord{};
        s_TweenFakes = TweenFakeNativeRecord{};
        const auto add = [this](const char* name, auto function)
        {
            scriptrt::AddInternalCall(name, reinterpret_cast<void*>(function));
            ResolveAgain(name);
            m_Faked.push_back(name);
        };
        if (m_PhysicsStep != nullptr)
        {
            s_TweenFakes.engineMovePosition = reinterpret_cast<TweenFakeNativeRecord::MovePositionNative>(
                scriptrt::FindInternalCall("VantoEngine.Rigidbody::INTERNAL_CALL_MovePosition"));
            s_TweenFakes.engineMoveRotation = reinterpret_cast<TweenFakeNativeRecord::MoveRotationNative>(
                scriptrt::FindInternalCall("VantoEngine.Rigidbody::INTERNAL_CALL_MoveRotation"));
            ASSERT_NE(nullptr, s_TweenFakes.engineMovePosition);
            ASSERT_NE(nullptr, s_TweenFakes.engineMoveRotation);
        }
        if (m_EngineSources)
        {
            const auto engine = [](const char* name, auto& out)
            { out = reinterpret_cast<std::remove_reference_t<decltype(out)>>(scriptrt::FindInternalCall(name)); };
            engine("VantoEngine.AudioSource::set_volume", s_TweenFakes.engineSetVolume);
            engine("VantoEngine.AudioSource::get_volume", s_TweenFakes.engineGetVolume);
            engine("VantoEngine.AudioSource::set_pitch", s_TweenFakes.engineSetPitch);
            engine("VantoEngine.AudioSource::get_pitch", s_TweenFakes.engineGetPitch);
            ASSERT_TRUE(s_TweenFakes.engineSetVolume != nullptr && s_TweenFakes.engineGetVolume != nullptr &&
                        s_TweenFakes.engineSetPitch != nullptr && s_TweenFakes.engineGetPitch != nullptr);
            ASSERT_NE(reinterpret_cast<void*>(&FakeTweenSetVolume),
                      reinterpret_cast<void*>(s_TweenFakes.engineSetVolume));
        }
        add("VantoEngine.Rigidbody::INTERNAL_CALL_MovePosition", &FakeTweenMovePosition);
        add("VantoEngine.Rigidbody::INTERNAL_CALL_MoveRotation", &FakeTweenMoveRotation);
        add("VantoEngine.AudioSource::get_volume", &FakeTweenGetVolume);
        add("VantoEngine.AudioSource::set_volume", &FakeTweenSetVolume);
        add("VantoEngine.AudioSource::get_pitch", &FakeTweenGetPitch);
        add("VantoEngine.AudioSource::set_pitch", &FakeTweenSetPitch);
        add("VantoEngine.AudioSource::set_clip", &FakeTweenSetClip);
        add("VantoEngine.AudioSource::get_clip", &FakeTweenGetClip);
        add("VantoEngine.AudioSource::Play", &FakeTweenPlay);
        add("VantoEngine.AudioSource::set_playOnAwake", &FakeTweenSetPlayOnAwake);
        add("VantoEngine.AudioClip::get_length", &FakeTweenClipLength);
    }

    void TearDown() override
    {
        // The tweens' stepper lives across scene loads: it goes with the test that made it, as the
        // engine's frame managers do, and the next test's first tween makes its own.
        scriptrt::TypedArray<Game::TweenStepper*>* steppers =
            VantoEngine::Object::FindObjectsOfType<Game::TweenStepper>();
        for (size_t i = 0; i < steppers->Length(); ++i)
            Track(*static_cast<::GameObject*>((*steppers)[i]->get_gameObject()->GetNativePtr()));
        GameEngineTest::TearDown();
        // The next test's natives, registered again at its set-up, replace the fakes in the slots.
        for (const char* name : m_Faked)
            ResolveAgain(name);
        m_Faked.clear();
        Game::TweenRoutines() = m_SavedRoutines;
        Game::TweenRegistry::Tables().Clear();
        s_TweenProbe = TweenProbeRecord{};
        s_TweenFakes = TweenFakeNativeRecord{};
        s_TweenGizmos = TweenGizmoRecord{};
    }

    // A slot that called a native keeps it: those of the name resolve again at their next call, so that
    // a fake registered now is the one they call (and the engine's once it is registered again).
    static void ResolveAgain(const char* name)
    {
        const size_t length = std::strlen(name);
        for (const VantoEngine::Binding::InternalCallSlot* slot = VantoEngine::Binding::InternalCallSlot::GetFirst();
             slot != nullptr; slot = slot->GetNext())
        {
            const char* signature = slot->GetSignature();
            if (std::strncmp(signature, name, length) == 0 && (signature[length] == '(' || signature[length] == '\0'))
                VantoEngine::Binding::InternalCallSlot::ResolveAgain(signature);
        }
    }

    // The gizmo natives record what they are given in s_TweenGizmos.
    static void RecordGizmos()
    {
        s_TweenGizmos = TweenGizmoRecord{};
        scriptrt::AddInternalCall("VantoEngine.Gizmos::INTERNAL_CALL_DrawLine",
                                  reinterpret_cast<void*>(&FakeTweenGizmoLine));
        scriptrt::AddInternalCall("VantoEngine.Gizmos::INTERNAL_set_color",
                                  reinterpret_cast<void*>(&FakeTweenGizmoColour));
        scriptrt::AddInternalCall("VantoEngine.Gizmos::INTERNAL_CALL_DrawIcon",
                                  reinterpret_cast<void*>(&FakeTweenGizmoIcon));
    }

    // The routines the families bound at start-up, in place of the empty slots.
    void UseBoundRoutines() { Game::TweenRoutines() = m_SavedRoutines; }

    // The probe in the slots of every row, so any listed type and method runs it.
    static void BindProbeEverywhere()
    {
        Game::TweenRoutineTable& routines = Game::TweenRoutines();
        for (auto& preparation : routines.preparations)
            preparation = &ProbePrepare;
        for (auto& step : routines.steps)
            step = &ProbeStep;
    }

    // The engine's rigid body on the object; the natives the tween calls are the fakes above.
    static void AddRigidbody(VantoEngine::GameObject* object)
    {
        ASSERT_TRUE(VantoEngine::IsAlive(object->AddComponent<VantoEngine::Rigidbody>()));
    }

    // An audio source on the object, the same way.
    VantoEngine::AudioSource* AddAudioSource(VantoEngine::GameObject* object)
    {
        return object->AddComponent<VantoEngine::AudioSource>();
    }
    // A clip of the given length, as the fake natives answer for it (the engine loads no sound here).
    static VantoEngine::AudioClip* FakeClip(float seconds)
    {
        auto* clip = static_cast<VantoEngine::AudioClip*>(scriptrt::ObjectNew(VantoEngine::AudioClip::StaticClass()));
        s_TweenFakes.clipLengths[clip] = seconds;
        return clip;
    }

    // One frame as the player loop runs it, with the physics step after each FixedUpdate when a fixture
    // runs a physics world.
    void TweenFrame(double seconds = kTweenFrameSeconds)
    {
        behaviourtestsupport::s_BehaviourWorldNow += seconds;
        RunBehaviourFrame(m_Time, m_Calls, m_PhysicsStep);
    }

    // For a fixture that runs a physics world, before SetUp: a body's moves go on to the engine's
    // natives, and each fixed step runs `physicsStep` after FixedUpdate.
    void UseEngineBodyMoves(void (*physicsStep)()) { m_PhysicsStep = physicsStep; }
    // For a fixture on the engine's audio sources, before SetUp: a source's volume and pitch go on to
    // the engine's natives, and are read back from them.
    void UseEngineSources() { m_EngineSources = true; }

    void TweenFrames(int count)
    {
        for (int i = 0; i < count; ++i)
            TweenFrame();
    }

    // An active game object made through the API, destroyed after the test.
    VantoEngine::GameObject* MakeObject(const char* name = "Tweened")
    {
        VantoEngine::GameObject* made = VantoEngine::GameObject::New(scriptrt::StringNew(name));
        Track(*static_cast<::GameObject*>(made->GetNativePtr()));
        return made;
    }

    // A tween path on its own object, registered as its Awake does, with the nodes given (none: the two
    // origin points of a new path).
    Game::TweenPath* MakePath(const std::string& name, std::initializer_list<VantoEngine::Vector3> nodes = {})
    {
        auto* path = MakeObject("Path")->AddComponent<Game::TweenPath>();
        path->pathName = scriptrt::StringNew(name.c_str());
        if (nodes.size() != 0)
        {
            path->nodes->Clear();
            for (const VantoEngine::Vector3& node : nodes)
                path->nodes->Add(node);
        }
        path->Register();
        return path;
    }
    // The path registry keeps every name for the program's life: each use gets a name no other test run
    // (a repeat included) has.
    static std::string UniquePathName(const char* stem)
    {
        static int s_Made = 0;
        return std::string(stem) + "-" + std::to_string(++s_Made);
    }

    static scriptrt::ManagedObject* Boxed(float value)
    {
        return scriptrt::ValueBox(scriptrt::ClassFor<float>(), &value);
    }
    static scriptrt::ManagedObject* Boxed(bool value) { return scriptrt::ValueBox(scriptrt::ClassFor<bool>(), &value); }
    static scriptrt::ManagedObject* Boxed(VantoEngine::Vector3 value)
    {
        return scriptrt::ValueBox(VantoEngine::Vector3::StaticClass(), &value);
    }
    template <class E> static scriptrt::ManagedObject* BoxedEnum(E value)
    {
        return scriptrt::ValueBox(scriptrt::ClassFor<E>(), &value);
    }
    static scriptrt::ManagedObject* Text(const char* text) { return scriptrt::StringNew(text); }

    // A table of lower-case keys, as the launch leaves it.
    static scriptrt::Hashtable* Table(std::initializer_list<std::pair<const char*, scriptrt::ManagedObject*>> entries)
    {
        auto* table = static_cast<scriptrt::Hashtable*>(scriptrt::ObjectNew(scriptrt::Hashtable::StaticClass()));
        for (const auto& [key, value] : entries)
            table->AddEntry(scriptrt::StringNew(key), value, true);
        return table;
    }

    // The table launched as it is (not normalised): given an id and the object as its target unless it
    // holds them, put in front of the registry, and the component added, which wakes at once.
    static Game::TweenEngine* Launch(VantoEngine::GameObject* object, scriptrt::Hashtable* table)
    {
        return Game::TweenEngine::Launch(object, table);
    }

    // Messages whose first line is `text`, or starts with it (a script's message carries the managed call
    // below it).
    static size_t Logged(const LogCapture& log, const std::string& text)
    {
        size_t count = 0;
        for (const LogCapture::Message& message : log.Messages())
            count += message.text.substr(0, message.text.find('\n')) == text ? 1 : 0;
        return count;
    }
    static size_t LoggedStarting(const LogCapture& log, const std::string& text)
    {
        size_t count = 0;
        for (const LogCapture::Message& message : log.Messages())
            count += message.text.starts_with(text) ? 1 : 0;
        return count;
    }

    static float X(VantoEngine::GameObject* object) { return object->get_transform()->get_position().x; }
    static int32_t RegistryCount() { return Game::TweenRegistry::Tables().Count(); }
    static bool InRegistry(scriptrt::Hashtable* table)
    {
        scriptrt::List<scriptrt::Hashtable*>& tables = Game::TweenRegistry::Tables();
        for (int32_t i = 0; i < tables.Count(); ++i)
            if (tables[i] == table)
                return true;
        return false;
    }
    // Whether the component is still there (its destruction has come once the frame ended).
    static bool Alive(Game::TweenEngine* tween) { return VantoEngine::IsAlive(tween); }

    static VantoEngine::Transform* TransformOf(VantoEngine::GameObject* object) { return object->get_transform(); }
    static VantoEngine::Vector3 Position(VantoEngine::GameObject* object)
    {
        return TransformOf(object)->get_position();
    }
    // A 3-vector array, as a path is given.
    static scriptrt::TypedArray<VantoEngine::Vector3>* Points(std::initializer_list<VantoEngine::Vector3> points)
    {
        auto* array = scriptrt::NewArray<VantoEngine::Vector3>(points.size());
        size_t at = 0;
        for (const VantoEngine::Vector3& point : points)
            (*array)[at++] = point;
        return array;
    }

private:
    Game::TweenRoutineTable m_SavedRoutines;
    std::vector<const char*> m_Faked; // the natives this test replaced
    void (*m_PhysicsStep)() = nullptr;
    bool m_EngineSources = false;
};
// The tween families' tests: the routines the families bound run, as in the game.
class TweenFamilyTest : public TweenEngineTest
{
protected:
    void SetUp() override
    {
        TweenEngineTest::SetUp();
        UseBoundRoutines();
    }

    // The object's tween once a frame has started it (and taken its first step).
    Game::TweenEngine* StartedOn(VantoEngine::GameObject* object)
    {
        Game::TweenEngine* tween = object->GetComponent<Game::TweenEngine>();
        TweenFrame();
        return tween;
    }
    static VantoEngine::Vector3 Target(const Game::TweenEngine* tween, size_t entry)
    {
        return (*tween->vectorTargets)[entry];
    }
};

// Two 3-vectors equal within `tolerance` on every axis.
inline ::testing::AssertionResult NearVector(const VantoEngine::Vector3& expected, const VantoEngine::Vector3& actual,
                                             float tolerance)
{
    if (std::fabs(expected.x - actual.x) <= tolerance && std::fabs(expected.y - actual.y) <= tolerance &&
        std::fabs(expected.z - actual.z) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "expected (" << expected.x << ", " << expected.y << ", " << expected.z
                                         << "), got (" << actual.x << ", " << actual.y << ", " << actual.z << ")";
}
// Exactly equal on every axis.
inline ::testing::AssertionResult SameVector(const VantoEngine::Vector3& expected, const VantoEngine::Vector3& actual)
{
    return NearVector(expected, actual, 0.0f);
}
} // namespace tweentestsupport
