/*
 * Builds the text parameter that fills a placeholder, turning a kind, a key and a float into one
 * display string. New stores the three inputs first and then picks the display by kind: a
 * formatted number, a text table entry, a nation's name, the key itself or a logged diagnostic.
 * The display is worked out once, so a later change of nation or text table does not reach an
 * existing parameter; callers make new ones instead.
 */
#include "Game/Rules/Objectives/ObjectiveTextParameter.h"

#include <string>

#include "Game/Data/Keys.h"
#include "Game/Data/Text/TextTable.h"
#include "Game/Model/Base/GameLog.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Nations/NationDefinition.h"
#include "Game/Model/World/WorldRegistry.h"
#include "Game/Modules/ModuleFormat.h"
#include "ScriptingAPI/Math/Mathf.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace Game
{
namespace
{
// The pattern is taken by value and edited in place. Only the first occurrence of each mark is
// filled, and a missing mark leaves its argument out. "{0} for {1}" with "2.5" and "abc" gives
// "2.5 for abc".
std::string ParameterFill(std::string pattern, const std::string& first, const std::string& second)
{
    const size_t at0 = pattern.find("{0}");
    if (at0 != std::string::npos)
        pattern.replace(at0, 3, first);
    const size_t at1 = pattern.find("{1}");
    if (at1 != std::string::npos)
        pattern.replace(at1, 3, second);
    return pattern;
}
} // namespace

ObjectiveTextParameter* ObjectiveTextParameter::New(int32_t kind, scriptrt::String* key, float value,
                                                    const WorldRegistry* registry)
{
    auto* parameter = static_cast<ObjectiveTextParameter*>(scriptrt::ObjectNew(StaticClass()));
    parameter->value = value;
    // From here on the key is not null, so the cases below can ask for its length or pass it on
    // without a check.
    parameter->key = key != nullptr ? key : scriptrt::StringNew("");
    parameter->kind = kind;
    // Kinds 0 and 1 show the value times a hundred, so 0.25 is formatted as 25. The product is
    // taken in double to avoid another rounding to float.
    const double hundredfold = 100.0 * static_cast<double>(value);
    switch (kind)
    {
    case 0:
        parameter->display = FormatNumber(hundredfold, Keys::kObjectiveNumberFormat1Decimals);
        break;
    case 1:
        parameter->display = FormatNumber(hundredfold, Keys::kObjectiveNumberFormat2Decimals);
        break;
    case 2:
        // Rounds up, so 2.1 shows as "3" and -2.1 as "-2".
        parameter->display = scriptrt::StringNew(std::to_string(VantoEngine::Mathf::CeilToInt(value)).c_str());
        break;
    case 3:
        parameter->display = FormatNumber(value, Keys::kObjectiveNumberFormat1Decimals);
        break;
    case 4:
        parameter->display = FormatNumber(value, Keys::kObjectiveNumberFormat2Decimals);
        break;
    case 5:
    case 7:
        parameter->display = TextTable::LookUp(parameter->key);
        break;
    case 6:
    {
        // No nation has the empty name: the search over the world is skipped for an objective without a target.
        const Nation* nation =
            registry != nullptr && parameter->key->Length() > 0 ? registry->FindNationByName(parameter->key) : nullptr;
        // Falls back to the text table when the registry, the nation or its definition is absent.
        parameter->display = nation != nullptr && nation->GetDefinition() != nullptr
                                 ? nation->GetDefinition()->displayName
                                 : TextTable::LookUp(parameter->key);
        if (parameter->display == nullptr)
            parameter->display = scriptrt::StringNew("");
        break;
    }
    case 8:
        parameter->display = parameter->key;
        break;
    case 9:
    {
        const std::string text =
            ParameterFill(Keys::kObjectiveDiagnosticPattern,
                          scriptrt::StringToUTF8(FormatNumber(value, Keys::kObjectiveNumberFormat1Decimals)),
                          scriptrt::StringToUTF8(parameter->key));
        GameLog::Error(text);
        parameter->display = scriptrt::StringNew(text.c_str());
        break;
    }
    default:
        // Every other kind sets its own text: only an unknown kind allocates the empty one.
        parameter->display = scriptrt::StringNew("");
        break;
    }
    return parameter;
}

SCRIPTRT_CLASS(ObjectiveTextParameter, "Game.dll", "Game", "ObjectiveTextParameter", scriptrt::ManagedObject)
{
    c.Serializable();
}
} // namespace Game
