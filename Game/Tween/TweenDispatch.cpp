// The dispatch by tween type and method, the disposal of a tween, and the slots of the routines that
// the families of tweens bind.

#include <cstddef>
#include <iterator>
#include <string_view>

#include "Game/Tween/TweenArguments.h"
#include "Game/Tween/TweenEngine.h"
#include "Game/Tween/TweenRegistry.h"
#include "Game/Tween/TweenRoutines.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace Game
{
namespace
{
// The values are positions in kTweenTypeNames, because DispatchTween casts a looked-up index
// straight to this type. "move" is the fourth name, so it has index 3, which is Move. A new type
// needs its name at the same position, and Count must stay last.
enum class TweenType : int32_t
{
    Value,
    Color,
    Audio,
    Move,
    Scale,
    Rotate,
    Shake,
    Jolt,
    Face,
    PlayClip,
    Count,
};

// The type names, by their index in TweenEngine::typeIndex.
constexpr const char* kTweenTypeNames[] = {"value",  "color", "audio", "move", "scale",
                                           "rotate", "shake", "jolt",  "face", "play_clip"};
// Catches a type added without its name or the reverse, but not two names in the wrong order.
static_assert(std::size(kTweenTypeNames) == static_cast<size_t>(TweenType::Count));

// Whether a row asks the arguments for the key "path" (present, whatever its value).
enum class TweenPathCondition : uint8_t
{
    Any,
    WithPath,
    WithoutPath,
};

// One rule of the dispatch: the type, method and path condition select it, and the two slots name
// the routine that prepares the tween and the one that applies its steps. Rows hold slots rather
// than functions, so the table can be constant while the routines are bound at run time.
struct TweenDispatchRow
{
    TweenType type;
    std::u16string_view method; // empty: any method, also none
    TweenPathCondition path;
    TweenPreparation preparation;
    TweenStep step;
};

// The rows of one type are tried in this order; the first whose method matches decides.
constexpr TweenDispatchRow kTweenDispatchRows[] = {
    {TweenType::Value, u"float", TweenPathCondition::Any, TweenPreparation::FloatValue, TweenStep::FloatValue},
    {TweenType::Value, u"vector2", TweenPathCondition::Any, TweenPreparation::Vector2Value, TweenStep::Vector2Value},
    {TweenType::Value, u"vector3", TweenPathCondition::Any, TweenPreparation::Vector3Value, TweenStep::Vector3Value},
    {TweenType::Value, u"color", TweenPathCondition::Any, TweenPreparation::ColourValue, TweenStep::ColourValue},
    {TweenType::Value, u"rect", TweenPathCondition::Any, TweenPreparation::RectValue, TweenStep::RectValue},
    {TweenType::Color, u"to", TweenPathCondition::Any, TweenPreparation::ObjectColour, TweenStep::ObjectColour},
    {TweenType::Audio, u"to", TweenPathCondition::Any, TweenPreparation::Audio, TweenStep::Audio},
    {TweenType::Move, u"to", TweenPathCondition::WithPath, TweenPreparation::MoveAlongPath, TweenStep::MoveAlongPath},
    {TweenType::Move, u"to", TweenPathCondition::WithoutPath, TweenPreparation::MoveTo, TweenStep::MoveTo},
    {TweenType::Move, u"by", TweenPathCondition::Any, TweenPreparation::MoveBy, TweenStep::MoveBy},
    {TweenType::Move, u"add", TweenPathCondition::Any, TweenPreparation::MoveBy, TweenStep::MoveBy},
    {TweenType::Scale, u"to", TweenPathCondition::Any, TweenPreparation::ScaleTo, TweenStep::Scale},
    {TweenType::Scale, u"by", TweenPathCondition::Any, TweenPreparation::ScaleBy, TweenStep::Scale},
    {TweenType::Scale, u"add", TweenPathCondition::Any, TweenPreparation::ScaleAdd, TweenStep::Scale},
    {TweenType::Rotate, u"to", TweenPathCondition::Any, TweenPreparation::RotateTo, TweenStep::RotateTo},
    {TweenType::Rotate, u"add", TweenPathCondition::Any, TweenPreparation::RotateAdd, TweenStep::RotateBy},
    {TweenType::Rotate, u"by", TweenPathCondition::Any, TweenPreparation::RotateBy, TweenStep::RotateBy},
    {TweenType::Shake, u"position", TweenPathCondition::Any, TweenPreparation::ShakePosition, TweenStep::ShakePosition},
    {TweenType::Shake, u"scale", TweenPathCondition::Any, TweenPreparation::ShakeScale, TweenStep::ShakeScale},
    {TweenType::Shake, u"rotation", TweenPathCondition::Any, TweenPreparation::ShakeRotation, TweenStep::ShakeRotation},
    {TweenType::Jolt, u"position", TweenPathCondition::Any, TweenPreparation::PunchPosition, TweenStep::PunchPosition},
    {TweenType::Jolt, u"rotation", TweenPathCondition::Any, TweenPreparation::PunchRotation, TweenStep::PunchRotation},
    {TweenType::Jolt, u"scale", TweenPathCondition::Any, TweenPreparation::PunchScale, TweenStep::PunchScale},
    {TweenType::Face, u"to", TweenPathCondition::Any, TweenPreparation::Look, TweenStep::Look},
    {TweenType::PlayClip, u"", TweenPathCondition::Any, TweenPreparation::ClipPlayback, TweenStep::ClipPlayback},
};

// Filled by the two Bind functions and read by DispatchTween, which takes a null slot as not
// bound.
TweenRoutineTable s_TweenRoutines;

bool TweenTextIsEmpty(const scriptrt::String* text)
{
    return text == nullptr || text->Length() == 0;
}

// Exact comparison, letter case included: "To" does not equal "to". The text must not be null;
// FindTweenDispatchRow makes sure of that by turning away empty methods first.
bool TweenTextEquals(const scriptrt::String* text, std::u16string_view expected)
{
    return std::u16string_view(text->Chars(), static_cast<size_t>(text->Length())) == expected;
}

// The index of the type name, made on the first dispatch and kept for the program's life.
scriptrt::Dictionary<scriptrt::String*, int32_t>& TweenTypeIndex()
{
    if (TweenEngine::typeIndex == nullptr)
    {
        auto* index = scriptrt::Dictionary<scriptrt::String*, int32_t>::New();
        for (size_t i = 0; i < std::size(kTweenTypeNames); ++i)
        {
            scriptrt::String* name = scriptrt::StringNew(kTweenTypeNames[i]);
            const auto value = static_cast<int32_t>(i);
            index->AddEntry(name, &value, false);
        }
        // Stored only once every name is in, so the shared pointer never refers to a partly filled
        // index.
        TweenEngine::typeIndex = index;
    }
    return *TweenEngine::typeIndex;
}

// Scans the rows for the first that fits type, method and path condition. Null means that no row
// fits, which includes a missing method for every type but PlayClip.
const TweenDispatchRow* FindTweenDispatchRow(TweenEngine& tween, TweenType type)
{
    // PlayClip's single row has an empty method, so the method is neither required nor compared
    // for it.
    const bool anyMethod = type == TweenType::PlayClip;
    if (!anyMethod && TweenTextIsEmpty(tween.method))
        return nullptr;
    for (const TweenDispatchRow& row : kTweenDispatchRows)
    {
        if (row.type != type || (!anyMethod && !TweenTextEquals(tween.method, row.method)))
            continue;
        // Skips the row when the presence of the key differs from what it wants. For "move" and
        // "to" without a path, the WithPath row gives false != true and is passed over, then the
        // WithoutPath row gives false != false and is taken.
        if (row.path != TweenPathCondition::Any &&
            TweenArguments::Contains(tween.arguments, TweenKey::Path) != (row.path == TweenPathCondition::WithPath))
            continue;
        return &row;
    }
    return nullptr;
}
} // namespace

TweenRoutineTable& TweenRoutines()
{
    return s_TweenRoutines;
}

// Binding a slot again replaces its earlier routine. Preparation and step are bound separately,
// and a tween needs both before it can be dispatched.
void BindTweenPreparation(TweenPreparation slot, PrepareRoutine routine)
{
    s_TweenRoutines.preparations[static_cast<size_t>(slot)] = routine;
}

void BindTweenStep(TweenStep slot, ApplyStep step)
{
    s_TweenRoutines.steps[static_cast<size_t>(slot)] = step;
}

// Turns the tween's type and method into its step routine: name to index, index to row, row to the
// two bound routines. Each failure on the way returns quietly and leaves applyFunction as it was.
void TweenEngine::DispatchTween()
{
    if (TweenTextIsEmpty(type))
        return;
    const auto* index = static_cast<const int32_t*>(TweenTypeIndex().FindValue(type));
    if (index == nullptr)
        return;
    const TweenDispatchRow* row = FindTweenDispatchRow(*this, static_cast<TweenType>(*index));
    if (row == nullptr)
        return;
    const PrepareRoutine prepare = s_TweenRoutines.preparations[static_cast<size_t>(row->preparation)];
    const ApplyStep step = s_TweenRoutines.steps[static_cast<size_t>(row->step)];
    // The order of the tests matters: both slots are checked before the preparation runs, so a
    // tween whose step is unbound is not prepared at all. A preparation that returns false also
    // keeps the step from being installed.
    if (prepare == nullptr || step == nullptr || !prepare(*this))
        return;
    applyFunction = step;
}

// Takes the tween out of the registry and destroys its component. Repeated calls do nothing after
// the first, so overlapping stops, such as one per registry entry of the same object, are
// harmless.
void TweenEngine::DisposeTween()
{
    if (isDisposed)
        return;
    TweenRegistry::RemoveFirstWithId(id);
    // The component can outlive this call until the engine carries out the destruction, so the
    // flag is what tells the pause, resume, stop and count functions to pass over it meanwhile.
    isDisposed = true;
    VantoEngine::Object::Destroy(this);
}
} // namespace Game
