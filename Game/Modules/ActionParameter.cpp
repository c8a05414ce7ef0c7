/*
 * Builds and reads the arguments of scenario actions. New fills the fields that its form uses and
 * leaves the others at their defaults, Shared keeps one empty instance per form for reads, and Of
 * recovers a parameter from an untyped object. Texts are stored as given and trimmed when they are
 * read.
 */
#include "Game/Modules/ActionParameter.h"

#include <cmath>
#include <limits>

#include "Game/Data/Text/TextDictionary.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace Game
{
namespace
{
// Cut toward zero; beyond the 32-bit range the nearest bound (NaN as 0).
int32_t ActionParameterWhole(float amount)
{
    // NaN has to be caught first: it fails both range comparisons below and would reach the
    // integer cast, which is undefined for it.
    if (std::isnan(amount))
        return 0;
    // A double holds both 32-bit bounds exactly, which a float does not. -2.7 becomes -2.
    const double cut = std::trunc(static_cast<double>(amount));
    if (cut >= static_cast<double>(std::numeric_limits<int32_t>::max()))
        return std::numeric_limits<int32_t>::max();
    if (cut <= static_cast<double>(std::numeric_limits<int32_t>::min()))
        return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(cut);
}
} // namespace

ActionParameter* ActionParameter::Shared(Form form)
{
    // One per form for the life of the program (static storage is scanned by the collector).
    static ActionParameter* shared[5] = {};
    // A negative form turns into a huge unsigned number, so the single comparison rejects values
    // on both sides of the range.
    const auto at = static_cast<size_t>(form);
    if (at >= 5)
        return nullptr;
    if (shared[at] == nullptr)
        shared[at] = New(form, nullptr, 0.0f, nullptr);
    return shared[at];
}

ActionParameter* ActionParameter::New(Form form, scriptrt::String* keyText, float amount, scriptrt::String* text)
{
    auto* parameter = static_cast<ActionParameter*>(scriptrt::ObjectNew(StaticClass()));
    parameter->form = form;
    parameter->keyText = keyText;
    // TextAndInt appears in this test and in the one for the text, so it keeps both.
    if (form == Form::Int || form == Form::TextAndInt)
        parameter->intAmount = ActionParameterWhole(amount);
    if (form == Form::Float)
        parameter->floatAmount = amount;
    if (form == Form::Text || form == Form::TextAndInt)
        parameter->secondText = text;
    return parameter;
}

ActionParameter* ActionParameter::Of(scriptrt::ManagedObject* object)
{
    // The class is checked before the cast because a member write can carry an object of another
    // class.
    if (object == nullptr || !scriptrt::ClassIsSubclassOf(scriptrt::ObjectGetClass(object), StaticClass(), false))
        return nullptr;
    return static_cast<ActionParameter*>(object);
}

scriptrt::String* ActionParameter::Trimmed(scriptrt::String* text)
{
    const std::u16string_view whole = TextView(text);
    const std::u16string_view trimmed = TrimText(whole);
    // Equal lengths mean that nothing was cut, so no new string is allocated; null comes back as
    // null.
    if (text == nullptr || trimmed.size() == whole.size())
        return text;
    return scriptrt::StringNewUTF16(trimmed.data(), trimmed.size());
}

scriptrt::String* ActionParameter::GetKey() const
{
    return Trimmed(keyText);
}

scriptrt::String* ActionParameter::GetSecondText() const
{
    return Trimmed(secondText);
}

SCRIPTRT_CLASS(ActionParameter, "Game.dll", "Game", "ActionParameter", scriptrt::ManagedObject) {}
} // namespace Game
