// The entry operations with which a caller starts a tween on an object. A table form normalises the
// table, does the preparation of its kind, writes the tween's type and method, and launches it; a
// positional form builds its table with MakeArgs and calls the table form. The caller's table is never
// the one the tween keeps.

#include <string>

#include "Game/Data/Keys.h"
#include "Game/Model/Base/GameLog.h"
#include "Game/Tween/TweenArguments.h"
#include "Game/Tween/TweenDefaults.h"
#include "Game/Tween/TweenEngine.h"
#include "Game/Tween/TweenEntrySteps.h"
#include "ScriptingAPI/Audio/AudioClip.h"
#include "ScriptingAPI/Audio/AudioSource.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/ManagedCasts.h"
#include "ScriptingAPI/Math/Color.h"
#include "ScriptingAPI/Math/Rect.h"
#include "ScriptingAPI/Math/Vector2.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace Game
{
namespace
{
using VantoEngine::GameObject;
using VantoEngine::Vector3;

// The common positional form: one 3-vector and the duration.
scriptrt::Hashtable* EntryVectorAndTime(TweenKey key, const Vector3& value, float time)
{
    // PairTable takes keys and values in turn, so the order of this list matters. TranslateTo with
    // the vector (1, 2, 3) and 0.5 seconds gives two entries: the position key with the boxed
    // vector and the time key with the boxed 0.5.
    return TweenArguments::PairTable(
        {TweenKeyString(key), TweenArguments::Box(value), TweenKeyString(TweenKey::Time), TweenArguments::Box(time)});
}

// The positional form of the sound entries: volume, pitch and the duration.
scriptrt::Hashtable* EntrySound(float volume, float pitch, float time)
{
    // Volume and pitch are both written every time, so a caller who wants to change just one of
    // them has to use the table form, where SoundFrom fills a missing one from the source.
    return TweenArguments::PairTable({TweenKeyString(TweenKey::Volume), TweenArguments::Box(volume),
                                      TweenKeyString(TweenKey::Pitch), TweenArguments::Box(pitch),
                                      TweenKeyString(TweenKey::Time), TweenArguments::Box(time)});
}

// A table form whose preparation writes nothing of its own.
void StartEntry(GameObject* target, scriptrt::Hashtable* given, const char* type, const char* method)
{
    // A null method is passed on as it is and means that the launch step writes no method entry;
    // PlayClip relies on this.
    LaunchTweenEntry(target, TweenEngine::NormalizeArgs(given), type, method);
}

// A to-entry whose destination is exactly a transform goes where that transform is now: its value
// replaces it in the table.
void StartFixedEntry(GameObject* target, scriptrt::Hashtable* given, TweenKey key, const char* type,
                     Vector3 (*ofTransform)(VantoEngine::Transform*))
{
    scriptrt::Hashtable* table = TweenEngine::NormalizeArgs(given);
    // A null result leaves the table as it is, and the launch below still goes ahead.
    scriptrt::ManagedObject* destination = TweenArguments::Find(table, key);
    // The classes are compared for equality, which is also what makes the cast below valid. A
    // destination of another class, such as a boxed vector, stays in the table unchanged. With a
    // transform at (4, 0, 2), TranslateTo stores that vector, and the tween no longer follows the
    // transform if it moves later.
    if (destination != nullptr && scriptrt::ObjectGetClass(destination) == VantoEngine::Transform::StaticClass())
        TweenArguments::StoreVector3(table, key, ofTransform(static_cast<VantoEngine::Transform*>(destination)));
    LaunchTweenEntry(target, table, type, "to");
}

// The jolt entries select no curve: their steps use one of their own.
void StartJoltEntry(GameObject* target, scriptrt::Hashtable* given, const char* method)
{
    scriptrt::Hashtable* table = TweenEngine::NormalizeArgs(given);
    // ValueBox reads the value through a pointer, so the constant needs a variable whose address
    // can be taken.
    const EaseKind jolt = EaseKind::Jolt;
    // The store is unconditional, so an ease given by the caller is replaced here, while
    // DefaultTweenEntryEase would keep it.
    TweenArguments::Store(table, TweenKey::Ease, scriptrt::ValueBox(scriptrt::ClassFor<EaseKind>(), &jolt));
    LaunchTweenEntry(target, table, "jolt", method);
}

// The value tween's method by the exact kind of its start value (numbers are floats by now); null for
// a kind it cannot tween.
const char* ValueEntryMethod(scriptrt::ManagedObject* from)
{
    // TweenValue checks only that the start key is present, so a key holding null gets this far
    // and must be stopped before its class is asked for.
    if (from == nullptr)
        VantoEngine::RaiseNullReference();
    const scriptrt::Class* kind = scriptrt::ObjectGetClass(from);
    if (kind == VantoEngine::Vector2::StaticClass())
        return "vector2";
    if (kind == Vector3::StaticClass())
        return "vector3";
    if (kind == VantoEngine::Rect::StaticClass())
        return "rect";
    if (kind == scriptrt::ClassFor<float>())
        return "float";
    if (kind == VantoEngine::Color::StaticClass())
        return "color";
    // The caller must handle this null before launching: LaunchTweenEntry would take it for a
    // tween that has no method and start it anyway.
    return nullptr;
}

// The source a sound-from entry starts: "audio_source" when given (null there is the null-reference
// error), else the object's own; null, after the error is logged, when there is none.
VantoEngine::AudioSource* SoundEntrySource(GameObject* target, scriptrt::Hashtable* table)
{
    // Presence of the key decides, not its value, so a null stored under it does not fall back to
    // the object's own source.
    if (TweenArguments::Contains(table, TweenKey::AudioSource))
    {
        auto* given = TweenArguments::ReadObject<VantoEngine::AudioSource>(table, TweenKey::AudioSource);
        if (given == nullptr)
            VantoEngine::RaiseNullReference();
        return given;
    }
    // The target is needed here only when the table names no source of its own.
    if (target == nullptr)
        VantoEngine::RaiseNullReference();
    auto* own = target->GetComponent<VantoEngine::AudioSource>();
    // The liveness test covers both an object without the component and a component that is no
    // longer usable, so either one ends in the logged error.
    if (VantoEngine::IsAlive(own))
        return own;
    GameLog::Error(Keys::kTweenSoundWithoutSourceText);
    return nullptr;
}
} // namespace

// Last step of the entries, after their own preparation of the table. The type replaces one the
// caller may have put there; with a null method, the method entry stays as normalisation left it.
void LaunchTweenEntry(GameObject* target, scriptrt::Hashtable* table, const char* type, const char* method)
{
    TweenArguments::Store(table, TweenKey::Type, scriptrt::StringNew(type));
    if (method != nullptr)
        TweenArguments::Store(table, TweenKey::Method, scriptrt::StringNew(method));
    TweenEngine::Launch(target, table);
}

// Fills in the ease only when the key is absent, so the caller's choice wins. The value and sound
// entries call it; the move, scale, rotate, face and shake entries launch without it.
void DefaultTweenEntryEase(scriptrt::Hashtable* table)
{
    if (!TweenArguments::Contains(table, TweenKey::Ease))
        TweenArguments::Store(table, TweenKey::Ease,
                              scriptrt::ValueBox(scriptrt::ClassFor<EaseKind>(), &kTweenEntryEaseKind));
}

void TweenEngine::TweenValue(GameObject* target, scriptrt::Hashtable* given)
{
    scriptrt::Hashtable* table = NormalizeArgs(given);
    // All three keys are required, and one missing is enough to log the error and launch nothing.
    // The end value is checked here for presence only; the method is chosen from the start value
    // alone.
    if (!TweenArguments::Contains(table, TweenKey::OnUpdate) || !TweenArguments::Contains(table, TweenKey::From) ||
        !TweenArguments::Contains(table, TweenKey::To))
    {
        GameLog::Error(Keys::kTweenValueWithoutKeysText);
        return;
    }
    // The start value is read from the normalised table, not from the caller's: a caller's whole
    // number 5 is a float here and selects "float", while a string would select nothing.
    scriptrt::ManagedObject* from = TweenArguments::Find(table, TweenKey::From);
    const char* method = ValueEntryMethod(from);
    if (method == nullptr)
    {
        // The message ends with the name of the kind that was refused, so the log shows what the
        // caller passed.
        GameLog::Error(std::string(Keys::kTweenValueOfAnotherKindText) + TweenArguments::ValueKindName(from) + ".");
        return;
    }
    DefaultTweenEntryEase(table);
    LaunchTweenEntry(target, table, "value", method);
}

// The source jumps to the given volume and pitch at once; the tween brings it back to where it was.
void TweenEngine::SoundFrom(GameObject* target, scriptrt::Hashtable* given)
{
    scriptrt::Hashtable* table = NormalizeArgs(given);
    VantoEngine::AudioSource* source = SoundEntrySource(target, table);
    if (source == nullptr)
        return;
    // The current values have to be read before the setters below change them, because they become
    // the end of the tween.
    const float volume = source->get_volume();
    const float pitch = source->get_pitch();
    // A key that is absent falls back to the current value, so that side of the sound does not
    // jump. With the source at volume 0.8 and pitch 1 and a table giving only volume 0.2, the
    // start is 0.2 and 1.
    const float startVolume = TweenArguments::ReadFloat(table, TweenKey::Volume, volume);
    const float startPitch = TweenArguments::ReadFloat(table, TweenKey::Pitch, pitch);
    // The source is changed within this call, before the launch, so a delay in the table does not
    // put off the jump.
    source->set_volume(startVolume);
    source->set_pitch(startPitch);
    // The table's start values are replaced by the saved ones only after they were read above. In
    // the example the table now holds volume 0.8 and pitch 1, and an ordinary "to" tween runs from
    // 0.2 back to 0.8.
    TweenArguments::StoreFloat(table, TweenKey::Volume, volume);
    TweenArguments::StoreFloat(table, TweenKey::Pitch, pitch);
    DefaultTweenEntryEase(table);
    LaunchTweenEntry(target, table, "audio", "to");
}

// This table names no source, so the target must not be null and its own source is the one used.
void TweenEngine::SoundFrom(GameObject* target, float volume, float pitch, float time)
{
    SoundFrom(target, EntrySound(volume, pitch, time));
}

// The source and the end values are found when the tween starts.
void TweenEngine::SoundTo(GameObject* target, scriptrt::Hashtable* given)
{
    scriptrt::Hashtable* table = NormalizeArgs(given);
    DefaultTweenEntryEase(table);
    LaunchTweenEntry(target, table, "audio", "to");
}

void TweenEngine::SoundTo(GameObject* target, float volume, float pitch, float time)
{
    SoundTo(target, EntrySound(volume, pitch, time));
}

void TweenEngine::PlayClip(GameObject* target, scriptrt::Hashtable* given)
{
    StartEntry(target, given, "play_clip", nullptr);
}

void TweenEngine::PlayClip(GameObject* target, VantoEngine::AudioClip* clip, float delay)
{
    // The clip goes into the table unboxed because it is already a managed object. The number is
    // stored as the delay; this form sets no duration.
    PlayClip(target, TweenArguments::PairTable({TweenKeyString(TweenKey::AudioClip), clip,
                                                TweenKeyString(TweenKey::Delay), TweenArguments::Box(delay)}));
}

void TweenEngine::FaceTo(GameObject* target, scriptrt::Hashtable* given)
{
    // The look target is passed on unresolved: unlike the destination in TranslateTo, a transform
    // given here is not replaced by its position.
    StartEntry(target, given, "face", "to");
}

void TweenEngine::FaceTo(GameObject* target, Vector3 lookPoint, float time)
{
    FaceTo(target, EntryVectorAndTime(TweenKey::LookTarget, lookPoint, time));
}

void TweenEngine::TranslateTo(GameObject* target, scriptrt::Hashtable* given)
{
    StartFixedEntry(target, given, TweenKey::Position, "move",
                    [](VantoEngine::Transform* transform) { return transform->get_position(); });
}

void TweenEngine::TranslateTo(GameObject* target, Vector3 position, float time)
{
    TranslateTo(target, EntryVectorAndTime(TweenKey::Position, position, time));
}

void TweenEngine::TranslateOffset(GameObject* target, scriptrt::Hashtable* given)
{
    // The add and by entries of a kind share the amount key and differ only in the method string.
    StartEntry(target, given, "move", "add");
}

void TweenEngine::TranslateOffset(GameObject* target, Vector3 amount, float time)
{
    TranslateOffset(target, EntryVectorAndTime(TweenKey::Amount, amount, time));
}

void TweenEngine::TranslateFactor(GameObject* target, scriptrt::Hashtable* given)
{
    StartEntry(target, given, "move", "by");
}

void TweenEngine::TranslateFactor(GameObject* target, Vector3 amount, float time)
{
    TranslateFactor(target, EntryVectorAndTime(TweenKey::Amount, amount, time));
}

void TweenEngine::ResizeTo(GameObject* target, scriptrt::Hashtable* given)
{
    // The local scale is taken, so scaling by the transform's parents is not part of the
    // destination.
    StartFixedEntry(target, given, TweenKey::Scale, "scale",
                    [](VantoEngine::Transform* transform) { return transform->get_localScale(); });
}

void TweenEngine::ResizeTo(GameObject* target, Vector3 scale, float time)
{
    ResizeTo(target, EntryVectorAndTime(TweenKey::Scale, scale, time));
}

void TweenEngine::ResizeOffset(GameObject* target, scriptrt::Hashtable* given)
{
    StartEntry(target, given, "scale", "add");
}

void TweenEngine::ResizeOffset(GameObject* target, Vector3 amount, float time)
{
    ResizeOffset(target, EntryVectorAndTime(TweenKey::Amount, amount, time));
}

void TweenEngine::ResizeFactor(GameObject* target, scriptrt::Hashtable* given)
{
    StartEntry(target, given, "scale", "by");
}

void TweenEngine::ResizeFactor(GameObject* target, Vector3 amount, float time)
{
    ResizeFactor(target, EntryVectorAndTime(TweenKey::Amount, amount, time));
}

void TweenEngine::TurnTo(GameObject* target, scriptrt::Hashtable* given)
{
    // The rotation is stored as Euler angles, the same three-number form that the positional
    // overload passes.
    StartFixedEntry(target, given, TweenKey::Rotation, "rotate",
                    [](VantoEngine::Transform* transform) { return transform->get_eulerAngles(); });
}

void TweenEngine::TurnTo(GameObject* target, Vector3 angles, float time)
{
    TurnTo(target, EntryVectorAndTime(TweenKey::Rotation, angles, time));
}

void TweenEngine::TurnOffset(GameObject* target, scriptrt::Hashtable* given)
{
    StartEntry(target, given, "rotate", "add");
}

void TweenEngine::TurnOffset(GameObject* target, Vector3 amount, float time)
{
    TurnOffset(target, EntryVectorAndTime(TweenKey::Amount, amount, time));
}

void TweenEngine::TurnFactor(GameObject* target, scriptrt::Hashtable* given)
{
    StartEntry(target, given, "rotate", "by");
}

void TweenEngine::TurnFactor(GameObject* target, Vector3 amount, float time)
{
    TurnFactor(target, EntryVectorAndTime(TweenKey::Amount, amount, time));
}

void TweenEngine::JitterPosition(GameObject* target, scriptrt::Hashtable* given)
{
    // For the shake entries the method names the property to shake, not a way of reaching a value.
    // The ease is left as the caller gave it, unlike in the jolt entries.
    StartEntry(target, given, "shake", "position");
}

void TweenEngine::JitterPosition(GameObject* target, Vector3 amount, float time)
{
    JitterPosition(target, EntryVectorAndTime(TweenKey::Amount, amount, time));
}

void TweenEngine::JitterScale(GameObject* target, scriptrt::Hashtable* given)
{
    StartEntry(target, given, "shake", "scale");
}

void TweenEngine::JitterScale(GameObject* target, Vector3 amount, float time)
{
    JitterScale(target, EntryVectorAndTime(TweenKey::Amount, amount, time));
}

void TweenEngine::JitterRotation(GameObject* target, scriptrt::Hashtable* given)
{
    StartEntry(target, given, "shake", "rotation");
}

void TweenEngine::JitterRotation(GameObject* target, Vector3 amount, float time)
{
    JitterRotation(target, EntryVectorAndTime(TweenKey::Amount, amount, time));
}

void TweenEngine::JoltPosition(GameObject* target, scriptrt::Hashtable* given)
{
    // StartJoltEntry supplies the "jolt" type, so only the property is named here.
    StartJoltEntry(target, given, "position");
}

void TweenEngine::JoltPosition(GameObject* target, Vector3 amount, float time)
{
    JoltPosition(target, EntryVectorAndTime(TweenKey::Amount, amount, time));
}

void TweenEngine::JoltRotation(GameObject* target, scriptrt::Hashtable* given)
{
    StartJoltEntry(target, given, "rotation");
}

void TweenEngine::JoltRotation(GameObject* target, Vector3 amount, float time)
{
    JoltRotation(target, EntryVectorAndTime(TweenKey::Amount, amount, time));
}

void TweenEngine::JoltScale(GameObject* target, scriptrt::Hashtable* given)
{
    StartJoltEntry(target, given, "scale");
}

void TweenEngine::JoltScale(GameObject* target, Vector3 amount, float time)
{
    JoltScale(target, EntryVectorAndTime(TweenKey::Amount, amount, time));
}

void TweenEngine::StartEmptyTween(GameObject* target)
{
    // Takes the full path of a normal move: the table holds an amount of (0, 0, 0) and a time of
    // 0, with type "move" and method "by", so the tween is launched like others but has no
    // distance to cover.
    TranslateFactor(target, Vector3::get_zero(), 0.0f);
}
} // namespace Game
