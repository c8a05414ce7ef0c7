// The colour tween of an object: the colour of its GUI texture, of its GUI text's material, of every
// material of its renderer (the property the tween's colour property names), or of its light, the first
// of them the object has. One row of start, end and current per material of a renderer, one row
// otherwise; an object with none of them runs from transparent black and writes nowhere.

#include <cstddef>
#include <iterator>
#include <string>

#include "Game/Model/Base/Checked.h"
#include "Game/Tween/TweenArguments.h"
#include "Game/Tween/TweenColourHolder.h"
#include "Game/Tween/TweenEngine.h"
#include "Game/Tween/TweenRoutines.h"
#include "Game/Tween/TweenTargetRules.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Graphics/Material.h"
#include "ScriptingAPI/Graphics/Renderer.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace Game
{
namespace
{
using VantoEngine::Color;
using ColourRows = scriptrt::TypedArray<scriptrt::TypedArray<Color>*>;

// The material property the colour property names: its member name, made once per member.
scriptrt::String* ColourPropertyText(ColorProperty property)
{
    static scriptrt::String* s_Names[std::size(kColorPropertyNames)] = {};
    const auto index = static_cast<size_t>(property);
    if (index >= std::size(kColorPropertyNames))
        return scriptrt::StringNew(std::to_string(static_cast<int32_t>(property)).c_str());
    if (s_Names[index] == nullptr)
        s_Names[index] = scriptrt::StringNew(kColorPropertyNames[index]);
    return s_Names[index];
}

VantoEngine::Material& RendererMaterial(VantoEngine::Renderer* renderer, size_t index)
{
    scriptrt::TypedArray<VantoEngine::Material*>& materials =
        Checked::Ref(renderer->get_materials(), "The renderer's materials");
    if (index >= materials.Length())
        Checked::RaiseIndexOutOfRange(static_cast<int64_t>(index), materials.Length());
    return Checked::Ref(materials[index], "A material of the renderer");
}

ColourRows& MakeColourRows(TweenEngine& tween, size_t count)
{
    ColourRows& rows = *(tween.colourTargets = scriptrt::NewArray<scriptrt::TypedArray<Color>*>(count));
    for (size_t i = 0; i < count; ++i)
        rows[i] = scriptrt::NewArray<Color>(3);
    return rows;
}

// Each row's start and end: the present colour of its slot.
ColourRows& ColourRowsFromObject(TweenEngine& tween)
{
    const TweenColourHolder holder = FindTweenColourHolder(tween.get_gameObject());
    if (holder.renderer != nullptr)
    {
        scriptrt::TypedArray<VantoEngine::Material*>& materials =
            Checked::Ref(holder.renderer->get_materials(), "The renderer's materials");
        ColourRows& rows = MakeColourRows(tween, materials.Length());
        scriptrt::String* property = ColourPropertyText(tween.colorProperty);
        for (size_t i = 0; i < rows.Length(); ++i)
        {
            scriptrt::TypedArray<Color>& row = *rows[i];
            row[0] = row[1] = Checked::Ref(materials[i], "A material of the renderer").GetColor(property);
        }
        return rows;
    }
    ColourRows& rows = MakeColourRows(tween, 1);
    scriptrt::TypedArray<Color>& row = *rows[0];
    row[0] = row[1] = ReadMainColour(holder);
    return rows;
}

// "color" replaces every end, else each channel given does; then "amount" (a float here) or "alpha"
// replaces the end alpha whatever gave it before.
bool PrepareObjectColour(TweenEngine& tween)
{
    ColourRows& rows = ColourRowsFromObject(tween);
    scriptrt::Hashtable* table = tween.arguments;
    for (size_t i = 0; i < rows.Length(); ++i)
    {
        Color& end = (*rows[i])[1];
        end = ReadTweenColourKeys(table, end);
        if (TweenArguments::Contains(table, TweenKey::Amount))
            end.a = TweenArguments::ReadFloat(table, TweenKey::Amount, end.a);
        else if (TweenArguments::Contains(table, TweenKey::Alpha))
            end.a = TweenArguments::ReadFloat(table, TweenKey::Alpha, end.a);
    }
    return true;
}

// Column `column` of every row written to the component it came from.
void WriteObjectColours(TweenEngine& tween, const ColourRows& rows, size_t column)
{
    const TweenColourHolder holder = FindTweenColourHolder(tween.get_gameObject());
    if (holder.renderer == nullptr)
    {
        WriteMainColour(holder, (*rows[0])[column]);
        return;
    }
    scriptrt::String* property = ColourPropertyText(tween.colorProperty);
    // The materials fetched anew for every row: a row beyond them ends the step there.
    for (size_t j = 0; j < rows.Length(); ++j)
        RendererMaterial(holder.renderer, j).SetColor(property, (*rows[j])[column]);
}

void StepObjectColour(TweenEngine& tween)
{
    ColourRows& rows = Checked::Ref(tween.colourTargets, "The tween's colours");
    for (size_t i = 0; i < rows.Length(); ++i)
    {
        scriptrt::TypedArray<Color>& row = *rows[i];
        row[2] = EaseTweenColour(tween, row[0], row[1]);
    }
    WriteObjectColours(tween, rows, 2);
    if (tween.percentage == 1.0f)
        WriteObjectColours(tween, rows, 1);
}

const TweenRoutineBinding s_ObjectColourTargets{TweenPreparation::ObjectColour, &PrepareObjectColour};
const TweenRoutineBinding s_ObjectColourStep{TweenStep::ObjectColour, &StepObjectColour};
} // namespace
} // namespace Game
