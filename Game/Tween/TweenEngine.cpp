/*
 * Fills a tween component from its argument table, binds its easing curve, makes identifiers and
 * describes the class to the script runtime. ReadArguments finds the table through the registry by
 * the component's object, so the table has to be registered before the component wakes. It copies
 * the values into fields and ends with SelectEaseFunction, which turns the ease kind just read
 * into the function that Ease calls; where there is none, Ease ends in RaiseWithoutCurve. The long
 * registration at the end publishes fields and methods under text names, with overloads sharing
 * one name.
 */
#include "Game/Tween/TweenEngine.h"

#include <cstdint>
#include <random>

#include "Game/Data/Keys.h"
#include "Game/Tween/PathSpline.h"
#include "Game/Tween/TweenArguments.h"
#include "Game/Tween/TweenDefaults.h"
#include "Game/Tween/TweenRegistry.h"
#include "ScriptingAPI/Audio/AudioClip.h"
#include "ScriptingAPI/Audio/AudioSource.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Graphics/Texture2D.h"
#include "ScriptingAPI/Physics/Rigidbody.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace Game
{
// Class-wide state shared by all tweens. The pointers start out null, so code that reads one has
// to allow for its first use not having come yet.
scriptrt::List<scriptrt::Hashtable*>* TweenEngine::registry = nullptr;
scriptrt::TypedArray<VantoEngine::Vector3>* TweenEngine::scratchVectors = nullptr;
scriptrt::Dictionary<scriptrt::String*, int32_t>* TweenEngine::typeIndex = nullptr;
VantoEngine::GameObject* TweenEngine::screenFadeObject = nullptr;

// The reads run in a fixed order and a value of the wrong kind raises out of the middle of them. A
// bad delay, for example, leaves the id, the names, the duration and usesPhysics filled, while the
// later fields keep their initial values and no curve is bound.
void TweenEngine::ReadArguments()
{
    arguments = TweenRegistry::FindForObject(get_gameObject());
    // What the frames ask of the table is read from this table anew.
    resolvedVersion = -1;
    // Both markers have to be reset. If only the version were, a write count that still matched
    // would let the next query keep its old answer without looking at the version at all.
    resolvedAtWrites = UINT64_MAX;
    // An idle component keeps its initial field values, and its null arguments pointer is what
    // marks it as idle.
    if (arguments == nullptr)
        return;
    // The id read here is what DisposeTween later looks for in the registry, so it has to be the
    // text stored in the table.
    id = TweenArguments::ReadText(arguments, TweenKey::Id);
    type = TweenArguments::ReadText(arguments, TweenKey::Type);
    name = TweenArguments::ReadText(arguments, TweenKey::Name);
    method = TweenArguments::ReadText(arguments, TweenKey::Method);
    // The last argument is the fallback from the shared defaults. A generator may still replace
    // this duration later with one worked out from a speed.
    duration = TweenArguments::ReadFloat(arguments, TweenKey::Time, kTweenDefaults.time);
    // Looked up once at this point and kept. The answer decides whether the tween steps in
    // FixedUpdate or in Update, so a body added to the object afterwards does not move a waiting
    // tween to the other hook.
    usesPhysics = VantoEngine::IsAlive(GetComponent<VantoEngine::Rigidbody>());
    delay = TweenArguments::ReadFloat(arguments, TweenKey::Delay, kTweenDefaults.delay);
    colorProperty = TweenArguments::ReadEnum(arguments, TweenKey::ColorProperty, kTweenDefaults.colorProperty,
                                             ColorProperty::Color);
    // Both fallbacks are None and not an entry of the shared defaults, so looping has to be asked
    // for in the tween's own table.
    loopKind = TweenArguments::ReadEnum(arguments, TweenKey::Loop, LoopKind::None, LoopKind::None);
    easeKind = TweenArguments::ReadEnum(arguments, TweenKey::Ease, kTweenDefaults.easeKind, kTweenDefaults.easeKind);
    space = TweenArguments::ReadEnum(arguments, TweenKey::Space, kTweenDefaults.space, kTweenDefaults.space);
    useLocal = TweenArguments::ReadBool(arguments, TweenKey::Local, kTweenDefaults.useLocal);
    useRealTime = TweenArguments::ReadBool(arguments, TweenKey::RealTime, kTweenDefaults.useRealTime);
    // Has to follow the read of easeKind. Called any earlier, it would bind the curve of the
    // field's initial value, Linear, whatever the table says.
    SelectEaseFunction();
}

// On a fresh component, leaving the pointer unchanged means leaving it null, and the first Ease
// then raises. On one that already has a curve, a change of easeKind to Jolt followed by this call
// keeps the earlier curve.
void TweenEngine::SelectEaseFunction()
{
    // A null from EaseCurveOf means that the kind has no curve; the test keeps that null from
    // overwriting a curve already bound.
    if (const EaseFunction curve = EaseCurveOf(easeKind))
        easeFunction = curve;
}

// Must not return: Ease calls easeFunction right after its null test and relies on this call to
// leave by the raised error.
void TweenEngine::RaiseWithoutCurve() const
{
    // The kind is passed as its number, which also works for a value outside the enumeration that
    // has no name to show.
    scriptrt::RaiseCoreException("InvalidOperationException", Keys::kTweenWithoutCurveText,
                                 static_cast<int32_t>(easeKind));
}

// Draws 128 random bits, overwrites the six that the identifier format fixes, and writes the rest
// out as text. The generator is static, so it is seeded on the first call and goes on from there.
// Nothing guards the draws, which fits the class's rule of running on the main thread only.
scriptrt::String* TweenEngine::GenerateId()
{
    // A generator of its own: identifiers must not shift the draws of the engine's generator, which the
    // game's runs repeat from their seed.
    static std::mt19937_64 generator{std::random_device{}()};
    // Sixteen bytes take exactly two draws of 64 bits.
    uint8_t bytes[16];
    for (int half = 0; half < 2; ++half)
    {
        // Each draw fills eight bytes, lowest bits first. In the second half, i = 2 puts bits 16
        // to 23 into byte 10. Shifting, unlike copying memory, gives the same bytes whatever the
        // machine's byte order.
        const uint64_t bits = generator();
        for (int i = 0; i < 8; ++i)
            bytes[half * 8 + i] = static_cast<uint8_t>(bits >> (8 * i));
    }
    // Keeps the low four bits and sets the high four to 4, so 0xAB becomes 0x4B. Byte 6 opens the
    // third group, which therefore starts with the digit 4.
    bytes[6] = static_cast<uint8_t>((bytes[6] & 0x0F) | 0x40); // version 4
    // Keeps the low six bits and sets the top two to binary 10, so 0xFF becomes 0xBF. The fourth
    // group therefore starts with 8, 9, a or b. Together with the version this leaves 122 random
    // bits.
    bytes[8] = static_cast<uint8_t>((bytes[8] & 0x3F) | 0x80); // the standard variant
    static constexpr char kDigits[] = "0123456789abcdef";
    // Room for 32 digits, 4 hyphens and the terminator.
    char text[37];
    int at = 0;
    for (int i = 0; i < 16; ++i)
    {
        // The hyphen is written before the byte that opens a new group. With two digits per byte,
        // the hyphens land at text positions 8, 13, 18 and 23, which gives the grouping
        // 8-4-4-4-12.
        if (i == 4 || i == 6 || i == 8 || i == 10)
            text[at++] = '-';
        // The high half of the byte comes first, so 0x4B is written as 4b.
        text[at++] = kDigits[bytes[i] >> 4];
        text[at++] = kDigits[bytes[i] & 0x0F];
    }
    // At this point at is 36, the last place in the array. StringNew is given no length, so the
    // terminator is what marks the end.
    text[at] = '\0';
    return scriptrt::StringNew(text);
}

// Describes the class to the runtime under its assembly, namespace, name and base class. The
// quoted names are plain texts that the compiler does not compare with the members, so renaming a
// member in C++ leaves its registered name as it was, and a lookup by the new name would find
// nothing.
SCRIPTRT_CLASS(TweenEngine, "Game.dll", "Game", "TweenEngine", VantoEngine::NovaBehaviour)
{
    using Self = TweenEngine;
    // Every field that points to a runtime or engine object is registered. Those left out are the
    // curve and step function pointers and a few plain values: delayWaiting, stepperSlot, and the
    // cached answers about the table with their two markers. A new field that holds an object
    // belongs in this list.
    c.AddField("id", &Self::id);
    c.AddField("type", &Self::type);
    c.AddField("method", &Self::method);
    c.AddField("easeKind", &Self::easeKind);
    c.AddField("duration", &Self::duration);
    c.AddField("delay", &Self::delay);
    c.AddField("loopKind", &Self::loopKind);
    c.AddField("isRunning", &Self::isRunning);
    c.AddField("isPaused", &Self::isPaused);
    c.AddField("name", &Self::name);
    c.AddField("runningTime", &Self::runningTime);
    c.AddField("percentage", &Self::percentage);
    c.AddField("delayStartedAt", &Self::delayStartedAt);
    c.AddField("useLocal", &Self::useLocal);
    c.AddField("loopStarted", &Self::loopStarted);
    c.AddField("reversed", &Self::reversed);
    c.AddField("delayResumed", &Self::delayResumed);
    c.AddField("usesPhysics", &Self::usesPhysics);
    c.AddField("arguments", &Self::arguments);
    c.AddField("space", &Self::space);
    c.AddField("audioSource", &Self::audioSource);
    c.AddField("vectorTargets", &Self::vectorTargets);
    c.AddField("pairTargets", &Self::pairTargets);
    c.AddField("colourTargets", &Self::colourTargets);
    c.AddField("numberTargets", &Self::numberTargets);
    c.AddField("rectTargets", &Self::rectTargets);
    c.AddField("pathSpline", &Self::pathSpline);
    c.AddField("poseBefore", &Self::poseBefore);
    c.AddField("poseAfter", &Self::poseAfter);
    c.AddField("colorProperty", &Self::colorProperty);
    c.AddField("lastRealTime", &Self::lastRealTime);
    c.AddField("useRealTime", &Self::useRealTime);
    c.AddField("cachedTransform", &Self::cachedTransform);
    c.AddField("isDisposed", &Self::isDisposed);
    c.AddField("reportedMissingHandlers", &Self::reportedMissingHandlers);
    // Static members are given by their address alone and belong to the class, so one value is
    // shared by all tweens.
    c.AddStaticField("registry", &Self::registry);
    c.AddStaticField("scratchVectors", &Self::scratchVectors);
    c.AddStaticField("typeIndex", &Self::typeIndex);
    c.AddStaticField("screenFadeObject", &Self::screenFadeObject);

    // Start and RunDelay are declared in C++ as returning a bare ManagedObject pointer, which says
    // nothing about coroutines. This type replaces the return type in their registrations, so that
    // the runtime sees both as enumerators.
    scriptrt::Type* enumerator = &scriptrt::IEnumerator::StaticClass()->byValue;
    // Of the engine hooks, Update, FixedUpdate and LateUpdate are not registered, because the
    // stepper runs them instead of the engine. Internal steps such as StartTween, StepTween and
    // DisposeTween are not registered either, so they cannot be found by name here.
    c.AddMethod<&Self::Awake>("Awake");
    c.AddMethod<&Self::Start>("Start").returnType = enumerator;
    c.AddMethod<&Self::OnEnable>("OnEnable");
    c.AddMethod<&Self::OnDisable>("OnDisable");
    c.AddMethod<&Self::OnDestroy>("OnDestroy");
    // The delay coroutine is started and stopped through this text, so it has to match the name
    // used by the code that starts it.
    c.AddMethod<&Self::RunDelay>("RunDelay").returnType = enumerator;
    c.AddMethod<&Self::GenerateId>("GenerateId");
    using Approach = void (*)(VantoEngine::GameObject*, scriptrt::Hashtable*);
    using VectorApproach = void (*)(VantoEngine::GameObject*, VantoEngine::Vector3, float);
    using FloatApproach = void (*)(VantoEngine::GameObject*, float, float);
    // The cast picks one overload, since the bare name would be ambiguous. Both forms go in under
    // the same name and differ only in their parameter types. An overload without a line of its
    // own would still compile for C++ callers but would be absent from the registration.
    c.AddMethod<static_cast<Approach>(&Self::FaceApproach)>("FaceApproach");
    c.AddMethod<static_cast<VectorApproach>(&Self::FaceApproach)>("FaceApproach");
    c.AddMethod<static_cast<Approach>(&Self::TintApproach)>("TintApproach");
    c.AddMethod<static_cast<void (*)(VantoEngine::GameObject*, VantoEngine::Color, float)>(&Self::TintApproach)>(
        "TintApproach");
    c.AddMethod<static_cast<Approach>(&Self::AlphaApproach)>("AlphaApproach");
    c.AddMethod<static_cast<FloatApproach>(&Self::AlphaApproach)>("AlphaApproach");
    c.AddMethod<static_cast<Approach>(&Self::SoundApproach)>("SoundApproach");
    c.AddMethod<static_cast<void (*)(VantoEngine::GameObject*, float, float, float)>(&Self::SoundApproach)>(
        "SoundApproach");
    c.AddMethod<static_cast<Approach>(&Self::TurnApproach)>("TurnApproach");
    c.AddMethod<static_cast<VectorApproach>(&Self::TurnApproach)>("TurnApproach");
    c.AddMethod<static_cast<Approach>(&Self::ResizeApproach)>("ResizeApproach");
    c.AddMethod<static_cast<VectorApproach>(&Self::ResizeApproach)>("ResizeApproach");
    c.AddMethod<static_cast<Approach>(&Self::TranslateApproach)>("TranslateApproach");
    c.AddMethod<static_cast<VectorApproach>(&Self::TranslateApproach)>("TranslateApproach");
    // These four have a single form each, so the member's address needs no cast.
    c.AddMethod<&Self::FloatToward>("FloatToward");
    c.AddMethod<&Self::Vector2Toward>("Vector2Toward");
    c.AddMethod<&Self::Vector3Toward>("Vector3Toward");
    c.AddMethod<&Self::RectToward>("RectToward");

    using Target = VantoEngine::GameObject*;
    using Text = scriptrt::String*;
    // The second parameter tells the two-argument forms apart: a bool includes the descendants, a
    // text filters by type. Resume and Stop below follow the same four shapes.
    c.AddMethod<static_cast<void (*)(Target)>(&Self::Pause)>("Pause");
    c.AddMethod<static_cast<void (*)(Target, bool)>(&Self::Pause)>("Pause");
    c.AddMethod<static_cast<void (*)(Target, Text)>(&Self::Pause)>("Pause");
    c.AddMethod<static_cast<void (*)(Target, Text, bool)>(&Self::Pause)>("Pause");
    c.AddMethod<&Self::PauseAll>("PauseAll");
    c.AddMethod<&Self::PauseAllOfType>("PauseAllOfType");
    c.AddMethod<static_cast<void (*)(Target)>(&Self::Resume)>("Resume");
    c.AddMethod<static_cast<void (*)(Target, bool)>(&Self::Resume)>("Resume");
    c.AddMethod<static_cast<void (*)(Target, Text)>(&Self::Resume)>("Resume");
    c.AddMethod<static_cast<void (*)(Target, Text, bool)>(&Self::Resume)>("Resume");
    c.AddMethod<&Self::ResumeAll>("ResumeAll");
    c.AddMethod<&Self::ResumeAllOfType>("ResumeAllOfType");
    c.AddMethod<static_cast<void (*)(Target)>(&Self::Stop)>("Stop");
    c.AddMethod<static_cast<void (*)(Target, bool)>(&Self::Stop)>("Stop");
    c.AddMethod<static_cast<void (*)(Target, Text)>(&Self::Stop)>("Stop");
    c.AddMethod<static_cast<void (*)(Target, Text, bool)>(&Self::Stop)>("Stop");
    c.AddMethod<&Self::StopAll>("StopAll");
    c.AddMethod<&Self::StopAllOfType>("StopAllOfType");
    // The text is the caller-chosen name here and not a type filter, although the parameter types
    // are the same as those of the filtered Stop. The separate method name is what keeps the two
    // meanings apart.
    c.AddMethod<static_cast<void (*)(Target, Text)>(&Self::StopNamed)>("StopNamed");
    c.AddMethod<static_cast<void (*)(Target, Text, bool)>(&Self::StopNamed)>("StopNamed");
    c.AddMethod<&Self::StopAllNamed>("StopAllNamed");
    c.AddMethod<&Self::CountAll>("CountAll");
    c.AddMethod<&Self::CountAllOfType>("CountAllOfType");
    c.AddMethod<static_cast<int32_t (*)(Target)>(&Self::Count)>("Count");
    c.AddMethod<static_cast<int32_t (*)(Target, Text)>(&Self::Count)>("Count");
    c.AddMethod<&Self::PunchCurve>("PunchCurve");

    c.AddMethod<&Self::MakeArgs>("MakeArgs");
    c.AddMethod<&Self::NormalizeArgs>("NormalizeArgs");
    c.AddMethod<&Self::Launch>("Launch");
    using TableEntry = void (*)(VantoEngine::GameObject*, scriptrt::Hashtable*);
    using VectorEntry = void (*)(VantoEngine::GameObject*, VantoEngine::Vector3, float);
    using SoundEntry = void (*)(VantoEngine::GameObject*, float, float, float);
    using ClipEntry = void (*)(VantoEngine::GameObject*, VantoEngine::AudioClip*, float);
    // There is only a table form, as the kind of value to tween is known from the table alone.
    c.AddMethod<&Self::TweenValue>("TweenValue");
    // The aliases name shapes and create no new types: TableEntry is the same pointer type as
    // Approach above, and VectorEntry the same as VectorApproach.
    c.AddMethod<static_cast<TableEntry>(&Self::SoundFrom)>("SoundFrom");
    // The three floats are volume, pitch and time in that order. Swapped arguments would still
    // match this signature, so the compiler cannot catch them.
    c.AddMethod<static_cast<SoundEntry>(&Self::SoundFrom)>("SoundFrom");
    c.AddMethod<static_cast<TableEntry>(&Self::SoundTo)>("SoundTo");
    c.AddMethod<static_cast<SoundEntry>(&Self::SoundTo)>("SoundTo");
    c.AddMethod<static_cast<TableEntry>(&Self::PlayClip)>("PlayClip");
    // The float of this form is a delay before the clip, unlike the closing float of the
    // neighbouring forms, which is the tween's time.
    c.AddMethod<static_cast<ClipEntry>(&Self::PlayClip)>("PlayClip");
    c.AddMethod<static_cast<TableEntry>(&Self::FaceTo)>("FaceTo");
    c.AddMethod<static_cast<VectorEntry>(&Self::FaceTo)>("FaceTo");
    c.AddMethod<static_cast<TableEntry>(&Self::TranslateTo)>("TranslateTo");
    c.AddMethod<static_cast<VectorEntry>(&Self::TranslateTo)>("TranslateTo");
    // Offset, factor and destination forms have identical signatures, so a line that pairs a name
    // with the wrong member would compile. The text and the member have to be checked against each
    // other by eye.
    c.AddMethod<static_cast<TableEntry>(&Self::TranslateOffset)>("TranslateOffset");
    c.AddMethod<static_cast<VectorEntry>(&Self::TranslateOffset)>("TranslateOffset");
    c.AddMethod<static_cast<TableEntry>(&Self::TranslateFactor)>("TranslateFactor");
    c.AddMethod<static_cast<VectorEntry>(&Self::TranslateFactor)>("TranslateFactor");
    c.AddMethod<static_cast<TableEntry>(&Self::ResizeTo)>("ResizeTo");
    c.AddMethod<static_cast<VectorEntry>(&Self::ResizeTo)>("ResizeTo");
    c.AddMethod<static_cast<TableEntry>(&Self::ResizeOffset)>("ResizeOffset");
    c.AddMethod<static_cast<VectorEntry>(&Self::ResizeOffset)>("ResizeOffset");
    c.AddMethod<static_cast<TableEntry>(&Self::ResizeFactor)>("ResizeFactor");
    c.AddMethod<static_cast<VectorEntry>(&Self::ResizeFactor)>("ResizeFactor");
    c.AddMethod<static_cast<TableEntry>(&Self::TurnTo)>("TurnTo");
    c.AddMethod<static_cast<VectorEntry>(&Self::TurnTo)>("TurnTo");
    c.AddMethod<static_cast<TableEntry>(&Self::TurnOffset)>("TurnOffset");
    c.AddMethod<static_cast<VectorEntry>(&Self::TurnOffset)>("TurnOffset");
    c.AddMethod<static_cast<TableEntry>(&Self::TurnFactor)>("TurnFactor");
    c.AddMethod<static_cast<VectorEntry>(&Self::TurnFactor)>("TurnFactor");
    c.AddMethod<static_cast<TableEntry>(&Self::JitterPosition)>("JitterPosition");
    c.AddMethod<static_cast<VectorEntry>(&Self::JitterPosition)>("JitterPosition");
    c.AddMethod<static_cast<TableEntry>(&Self::JitterScale)>("JitterScale");
    c.AddMethod<static_cast<VectorEntry>(&Self::JitterScale)>("JitterScale");
    c.AddMethod<static_cast<TableEntry>(&Self::JitterRotation)>("JitterRotation");
    c.AddMethod<static_cast<VectorEntry>(&Self::JitterRotation)>("JitterRotation");
    c.AddMethod<static_cast<TableEntry>(&Self::JoltPosition)>("JoltPosition");
    c.AddMethod<static_cast<VectorEntry>(&Self::JoltPosition)>("JoltPosition");
    c.AddMethod<static_cast<TableEntry>(&Self::JoltRotation)>("JoltRotation");
    c.AddMethod<static_cast<VectorEntry>(&Self::JoltRotation)>("JoltRotation");
    c.AddMethod<static_cast<TableEntry>(&Self::JoltScale)>("JoltScale");
    c.AddMethod<static_cast<VectorEntry>(&Self::JoltScale)>("JoltScale");
    using ColourEntry = void (*)(VantoEngine::GameObject*, VantoEngine::Color, float);
    using AlphaEntry = void (*)(VantoEngine::GameObject*, float, float);
    c.AddMethod<static_cast<TableEntry>(&Self::TintFrom)>("TintFrom");
    // The colour form takes a whole colour where the alpha form takes one float, so each needs an
    // alias of its own.
    c.AddMethod<static_cast<ColourEntry>(&Self::TintFrom)>("TintFrom");
    c.AddMethod<static_cast<TableEntry>(&Self::TintTo)>("TintTo");
    c.AddMethod<static_cast<ColourEntry>(&Self::TintTo)>("TintTo");
    c.AddMethod<static_cast<TableEntry>(&Self::AlphaFrom)>("AlphaFrom");
    c.AddMethod<static_cast<AlphaEntry>(&Self::AlphaFrom)>("AlphaFrom");
    c.AddMethod<static_cast<TableEntry>(&Self::AlphaTo)>("AlphaTo");
    c.AddMethod<static_cast<AlphaEntry>(&Self::AlphaTo)>("AlphaTo");
    // The screen fades take no object, because they act on the class-wide screen-fade object. That
    // is why none of the entry aliases fits and the casts are spelled out.
    c.AddMethod<static_cast<void (*)(scriptrt::Hashtable*)>(&Self::ScreenFadeFrom)>("ScreenFadeFrom");
    c.AddMethod<static_cast<void (*)(float, float)>(&Self::ScreenFadeFrom)>("ScreenFadeFrom");
    c.AddMethod<static_cast<void (*)(scriptrt::Hashtable*)>(&Self::ScreenFadeTo)>("ScreenFadeTo");
    c.AddMethod<static_cast<void (*)(float, float)>(&Self::ScreenFadeTo)>("ScreenFadeTo");
    c.AddMethod<static_cast<TableEntry>(&Self::FaceFrom)>("FaceFrom");
    c.AddMethod<static_cast<VectorEntry>(&Self::FaceFrom)>("FaceFrom");
    c.AddMethod<static_cast<TableEntry>(&Self::TranslateFrom)>("TranslateFrom");
    c.AddMethod<static_cast<VectorEntry>(&Self::TranslateFrom)>("TranslateFrom");
    c.AddMethod<static_cast<TableEntry>(&Self::ResizeFrom)>("ResizeFrom");
    c.AddMethod<static_cast<VectorEntry>(&Self::ResizeFrom)>("ResizeFrom");
    c.AddMethod<static_cast<TableEntry>(&Self::TurnFrom)>("TurnFrom");
    c.AddMethod<static_cast<VectorEntry>(&Self::TurnFrom)>("TurnFrom");
    c.AddMethod<&Self::StartEmptyTween>("StartEmptyTween");

    using Points = scriptrt::TypedArray<VantoEngine::Vector3>*;
    using Transforms = scriptrt::TypedArray<VantoEngine::Transform*>*;
    c.AddMethod<&Self::BuildSplinePoints>("BuildSplinePoints");
    c.AddMethod<&Self::SplinePoint>("SplinePoint");
    // A path comes either as points or as transforms. The two array types are unrelated, so each
    // path function is registered once for each of them.
    c.AddMethod<static_cast<float (*)(Points)>(&Self::MeasurePath)>("MeasurePath");
    c.AddMethod<static_cast<float (*)(Transforms)>(&Self::MeasurePath)>("MeasurePath");
    c.AddMethod<static_cast<VantoEngine::Vector3 (*)(Points, float)>(&Self::PathPointAt)>("PathPointAt");
    c.AddMethod<static_cast<VantoEngine::Vector3 (*)(Transforms, float)>(&Self::PathPointAt)>("PathPointAt");
    // Four forms: the target is a game object or a transform, and the path is an array of points
    // or of transforms.
    c.AddMethod<static_cast<void (*)(VantoEngine::GameObject*, Points, float)>(&Self::PlaceOnPath)>("PlaceOnPath");
    c.AddMethod<static_cast<void (*)(VantoEngine::GameObject*, Transforms, float)>(&Self::PlaceOnPath)>("PlaceOnPath");
    c.AddMethod<static_cast<void (*)(VantoEngine::Transform*, Points, float)>(&Self::PlaceOnPath)>("PlaceOnPath");
    c.AddMethod<static_cast<void (*)(VantoEngine::Transform*, Transforms, float)>(&Self::PlaceOnPath)>("PlaceOnPath");
    using Fader = VantoEngine::GameObject*;
    using FadeTexture = VantoEngine::Texture2D*;
    // Three forms with the trailing arguments dropped one by one: texture and depth, texture
    // alone, and nothing.
    c.AddMethod<static_cast<Fader (*)(FadeTexture, int32_t)>(&Self::AddScreenFadeObject)>("AddScreenFadeObject");
    c.AddMethod<static_cast<Fader (*)(FadeTexture)>(&Self::AddScreenFadeObject)>("AddScreenFadeObject");
    c.AddMethod<static_cast<Fader (*)()>(&Self::AddScreenFadeObject)>("AddScreenFadeObject");
    c.AddMethod<&Self::SetScreenFadeTexture>("SetScreenFadeTexture");
    c.AddMethod<&Self::SetScreenFadeDepth>("SetScreenFadeDepth");
    c.AddMethod<&Self::RemoveScreenFadeObject>("RemoveScreenFadeObject");
    c.AddMethod<&Self::MakeSolidScreenTexture>("MakeSolidScreenTexture");

    using Color = VantoEngine::Color;
    // These two take the drawing mode as a text, besides points and colour. They have no overloads
    // and so need no cast.
    c.AddMethod<&Self::DrawPolylineUsing>("DrawPolylineUsing");
    c.AddMethod<&Self::DrawSplineUsing>("DrawSplineUsing");
    // From here on there are six names with four forms each, 24 lines in all: points or
    // transforms, each without and with a colour. A further drawing name needs the same four lines
    // to be reachable in every form.
    c.AddMethod<static_cast<void (*)(Points)>(&Self::DrawPolyline)>("DrawPolyline");
    c.AddMethod<static_cast<void (*)(Points, Color)>(&Self::DrawPolyline)>("DrawPolyline");
    c.AddMethod<static_cast<void (*)(Transforms)>(&Self::DrawPolyline)>("DrawPolyline");
    c.AddMethod<static_cast<void (*)(Transforms, Color)>(&Self::DrawPolyline)>("DrawPolyline");
    c.AddMethod<static_cast<void (*)(Points)>(&Self::DrawPolylineGizmo)>("DrawPolylineGizmo");
    c.AddMethod<static_cast<void (*)(Points, Color)>(&Self::DrawPolylineGizmo)>("DrawPolylineGizmo");
    c.AddMethod<static_cast<void (*)(Transforms)>(&Self::DrawPolylineGizmo)>("DrawPolylineGizmo");
    c.AddMethod<static_cast<void (*)(Transforms, Color)>(&Self::DrawPolylineGizmo)>("DrawPolylineGizmo");
    c.AddMethod<static_cast<void (*)(Points)>(&Self::DrawPolylineEditor)>("DrawPolylineEditor");
    c.AddMethod<static_cast<void (*)(Points, Color)>(&Self::DrawPolylineEditor)>("DrawPolylineEditor");
    c.AddMethod<static_cast<void (*)(Transforms)>(&Self::DrawPolylineEditor)>("DrawPolylineEditor");
    c.AddMethod<static_cast<void (*)(Transforms, Color)>(&Self::DrawPolylineEditor)>("DrawPolylineEditor");
    c.AddMethod<static_cast<void (*)(Points)>(&Self::DrawSpline)>("DrawSpline");
    c.AddMethod<static_cast<void (*)(Points, Color)>(&Self::DrawSpline)>("DrawSpline");
    c.AddMethod<static_cast<void (*)(Transforms)>(&Self::DrawSpline)>("DrawSpline");
    c.AddMethod<static_cast<void (*)(Transforms, Color)>(&Self::DrawSpline)>("DrawSpline");
    c.AddMethod<static_cast<void (*)(Points)>(&Self::DrawSplineGizmo)>("DrawSplineGizmo");
    c.AddMethod<static_cast<void (*)(Points, Color)>(&Self::DrawSplineGizmo)>("DrawSplineGizmo");
    c.AddMethod<static_cast<void (*)(Transforms)>(&Self::DrawSplineGizmo)>("DrawSplineGizmo");
    c.AddMethod<static_cast<void (*)(Transforms, Color)>(&Self::DrawSplineGizmo)>("DrawSplineGizmo");
    c.AddMethod<static_cast<void (*)(Points)>(&Self::DrawSplineEditor)>("DrawSplineEditor");
    c.AddMethod<static_cast<void (*)(Points, Color)>(&Self::DrawSplineEditor)>("DrawSplineEditor");
    c.AddMethod<static_cast<void (*)(Transforms)>(&Self::DrawSplineEditor)>("DrawSplineEditor");
    c.AddMethod<static_cast<void (*)(Transforms, Color)>(&Self::DrawSplineEditor)>("DrawSplineEditor");
}
} // namespace Game
