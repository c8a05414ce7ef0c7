/*
 * Keeps the tooltip lines of a nation component and writes them into the shared tooltip panel on
 * request. Callers build the list beforehand; each fill reads it afresh, so changes made in
 * between appear at the next fill. Construct has to run first, because filling and editing use the
 * list without a null check.
 */
#include "Game/UI/Foundation/LineTooltip.h"

#include "Game/UI/Foundation/TooltipPanel.h"
#include "UILibrary/Graphics/Image.h"

namespace Game
{
TooltipsLine* TooltipsLine::New(scriptrt::String* text, VantoEngine::Sprite* icon)
{
    auto* line = static_cast<TooltipsLine*>(scriptrt::ObjectNew(StaticClass()));
    line->text = text;
    line->icon = icon;
    return line;
}

void LineTooltip::Construct()
{
    lines = scriptrt::List<TooltipsLine*>::New();
    // Only reserves room; the count stays 0 until a line is added.
    lines->set_Capacity(kInitialLines);
    extraLines = scriptrt::List<TooltipsLine*>::New();
}

VantoEngine::Sprite* LineTooltip::GetIcon() const
{
    return VantoEngine::IsAlive(image) ? image->get_sprite() : nullptr;
}

void LineTooltip::SetIcon(VantoEngine::Sprite* icon)
{
    if (VantoEngine::IsAlive(image))
        image->set_sprite(icon);
}

bool LineTooltip::FillTooltip()
{
    TooltipPanel* panel = GetTooltipPanel();
    if (!VantoEngine::IsAlive(panel))
        return false;
    panel->ShowText(scriptrt::StringNew(""));
    // An empty list still counts as filled: no line or separator is added and the result is true.
    for (int32_t i = 0; i < lines->Count(); ++i)
    {
        TooltipLine* shown = panel->AddLine((*lines)[i]->text, (*lines)[i]->icon, false);
        // The separator belongs to the first line and is added even when that line is the only
        // one.
        if (i == 0)
            panel->AddSeparator(shown);
    }
    return true;
}

void LineTooltip::ClearLines()
{
    lines->Clear();
}

void LineTooltip::SetSingleLine(scriptrt::String* text, VantoEngine::Sprite* icon)
{
    if (lines->Count() > 0)
        lines->Clear();
    AddLine(text, icon);
}

void LineTooltip::AddLine(scriptrt::String* text, VantoEngine::Sprite* icon)
{
    lines->Add(TooltipsLine::New(text, icon));
}

SCRIPTRT_CLASS(TooltipsLine, "Game.dll", "Game", "TooltipsLine", scriptrt::ManagedObject)
{
    c.AddField("text", &TooltipsLine::text);
    c.AddField("icon", &TooltipsLine::icon);
}

SCRIPTRT_CLASS(LineTooltip, "Game.dll", "Game", "LineTooltip", NationComponent)
{
    using Self = LineTooltip;
    c.AddField("image", &Self::image);
    c.AddMethod<&Self::Construct>(".ctor");
}
} // namespace Game
