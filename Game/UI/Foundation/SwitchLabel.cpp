#include "Game/UI/Foundation/SwitchLabel.h"

#include "Packages/WidgetKit/KitLabel.h"
#include "ScriptingAPI/Core/Behaviour.h"

namespace Game
{
void SwitchLabel::SetText(scriptrt::String* value)
{
    text = value;
    RefreshText();
}

void SwitchLabel::RefreshText()
{
    if (VantoEngine::IsAlive(label))
        label->set_text(text != nullptr ? text : scriptrt::StringNew(""));
}

void SwitchLabel::ApplySwitch()
{
    if (VantoEngine::IsAlive(whenOn))
        whenOn->set_enabled(switchOn);
    if (VantoEngine::IsAlive(whenOff))
        whenOff->set_enabled(!switchOn);
}

void SwitchLabel::DisableBoth()
{
    for (VantoEngine::Behaviour* behaviour : {whenOn, whenOff})
        if (VantoEngine::IsAlive(behaviour))
            behaviour->set_enabled(false);
}

SCRIPTRT_CLASS(SwitchLabel, "Game.dll", "Game", "SwitchLabel", VantoEngine::NovaBehaviour)
{
    c.AddField("label", &SwitchLabel::label);
    c.AddField("switch", &SwitchLabel::switchOn);
    c.AddField("whenOn", &SwitchLabel::whenOn);
    c.AddField("whenOff", &SwitchLabel::whenOff);
    c.AddField("text", &SwitchLabel::text);
}
} // namespace Game
