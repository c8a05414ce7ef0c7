/*
 * Reads, hides and measures parts of the running game for development. The probe registers itself
 * as the single instance on waking and reads its nation's modules afresh on each call, giving 0
 * where something is absent. The cycler advances its mode and applies it to the panel manager's
 * canvases and object. The meter has its window sized in Start, is fed by Update and writes its
 * label once per full window.
 */
#include "Game/UI/Hud/DebugAids.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>

#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Nations/NationStateSet.h"
#include "Game/Modules/IntValueModule.h"
#include "Game/UI/Foundation/PanelManager.h"
#include "Game/UI/Foundation/ScreenText.h"
#include "Packages/WidgetKit/KitLabel.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Settings/Time.h"
#include "ScriptingAPI/UI/Canvas.h"

namespace Game
{
namespace
{
// The probe that woke last. A plain pointer that doesn't keep the probe alive, so GetInstance
// tests it before handing it out.
NationValuesProbe* s_Probe = nullptr;

int32_t ProbedValue(NationModule* module)
{
    IntValueModule* value = IntValueModule::Of(module);
    return value != nullptr ? value->GetValue() : 0;
}

std::string RateText(float rate)
{
    char text[32];
    std::snprintf(text, sizeof(text), "%.1f", static_cast<double>(rate));
    return text;
}
} // namespace

void NationValuesProbe::Awake()
{
    s_Probe = this;
    VantoEngine::Object::DontDestroyOnLoad(get_gameObject());
}

void NationValuesProbe::OnDestroy()
{
    // Only the current instance clears the pointer, so an older probe destroyed after a newer one
    // woke doesn't unregister the newer.
    if (s_Probe == this)
        s_Probe = nullptr;
}

NationValuesProbe* NationValuesProbe::GetInstance()
{
    return VantoEngine::IsAlive(s_Probe) ? s_Probe : nullptr;
}

int32_t NationValuesProbe::GetTreasury() const
{
    Nation* shown = nation;
    return VantoEngine::IsAlive(shown) && shown->GetStateSet() != nullptr
               ? ProbedValue(shown->GetStateSet()->GetTreasury())
               : 0;
}

int32_t NationValuesProbe::GetPrimary() const
{
    Nation* shown = nation;
    return VantoEngine::IsAlive(shown) ? ProbedValue(shown->GetPrimaryModule()) : 0;
}

int32_t NationValuesProbe::GetScore() const
{
    Nation* shown = nation;
    return VantoEngine::IsAlive(shown) ? ProbedValue(shown->GetKind1Module()) : 0;
}

void UiVisibilityCycler::Cycle()
{
    // Any mode from 3 up goes back to 0, so a too large value from the scene data also returns to
    // the range.
    mode = mode < kModeCount - 1 ? mode + 1 : 0;
    Apply();
}

void UiVisibilityCycler::Apply()
{
    PanelManager* panels = PanelManager::GetInstance();
    if (!VantoEngine::IsAlive(panels))
        return;
    const bool enabled = mode == 0 || mode == 2;
    // The HUD canvas comes as a component, the other two as objects whose canvas is looked up. A
    // missing object leaves a null entry, which the loop passes over.
    VantoEngine::Canvas* canvases[] = {
        panels->GetHudCanvas(),
        VantoEngine::IsAlive(panels->GetSecondCanvas()) ? panels->GetSecondCanvas()->GetComponent<VantoEngine::Canvas>()
                                                        : nullptr,
        VantoEngine::IsAlive(panels->GetThirdCanvas()) ? panels->GetThirdCanvas()->GetComponent<VantoEngine::Canvas>()
                                                       : nullptr,
    };
    for (VantoEngine::Canvas* canvas : canvases)
        if (VantoEngine::IsAlive(canvas))
            canvas->set_enabled(enabled);
    // Modes 1 and 3 skip this, so an object put to sleep by mode 2 sleeps through mode 3 until
    // mode 0. Waking it relies on GetInstance still finding the panel manager while its object is
    // inactive.
    if (mode == 0 || mode == 2)
        panels->get_gameObject()->SetActive(mode == 0);
}

void FrameRateMeter::Start()
{
    // A negative count becomes 0 instead of a huge unsigned size. An empty window makes Sample
    // return at once.
    m_Samples.assign(static_cast<size_t>(std::max(sampleCount, 0)), 0.0f);
    index = 0;
}

void FrameRateMeter::Update()
{
    Sample(VantoEngine::Time::get_unscaledDeltaTime());
}

void FrameRateMeter::Sample(float seconds)
{
    // Written as a negated comparison so that NaN is turned away too; seconds <= 0 would let it
    // through.
    if (!(seconds > 0.0f) || m_Samples.empty())
        return;
    const float rate = 1000.0f / (seconds * 1000.0f);
    // A tiny positive time still overflows: 1e-39 seconds would be a rate of 1e39, beyond a
    // float's range.
    if (!std::isfinite(rate))
        return;
    m_Samples[static_cast<size_t>(index)] = rate;
    if (++index < static_cast<int32_t>(m_Samples.size()))
        return;
    // Both starting values give way to real samples. With a window of 3, times of 0.05, 0.01 and
    // 0.02 store 20, 100 and 50, and the label reads "50.0 fps (20.0 to 100.0)".
    float greatest = 0.0f;
    float least = FLT_MAX;
    for (float sample : m_Samples)
    {
        greatest = std::max(greatest, sample);
        least = std::min(least, sample);
    }
    if (VantoEngine::IsAlive(label))
        label->set_text(ScreenText::Fill(std::string_view(kFormat), ScreenText::Utf16(RateText(rate)),
                                         ScreenText::Utf16(RateText(least)), ScreenText::Utf16(RateText(greatest))));
    // The old rates can stay in the window, since each slot is overwritten before the next scan.
    index = 0;
}

SCRIPTRT_CLASS(NationValuesProbe, "Game.dll", "Game", "NationValuesProbe", VantoEngine::NovaBehaviour)
{
    c.AddField("nation", &NationValuesProbe::nation);
    c.AddMethod<&NationValuesProbe::Awake>("Awake");
    c.AddMethod<&NationValuesProbe::OnDestroy>("OnDestroy");
}

SCRIPTRT_CLASS(UiVisibilityCycler, "Game.dll", "Game", "UiVisibilityCycler", VantoEngine::NovaBehaviour)
{
    c.AddField("mode", &UiVisibilityCycler::mode);
    c.AddField("setting", &UiVisibilityCycler::setting);
}

SCRIPTRT_CLASS(FrameRateMeter, "Game.dll", "Game", "FrameRateMeter", VantoEngine::NovaBehaviour)
{
    c.AddField("label", &FrameRateMeter::label);
    c.AddField("sampleCount", &FrameRateMeter::sampleCount);
    c.AddMethod<&FrameRateMeter::Start>("Start");
    c.AddMethod<&FrameRateMeter::Update>("Update");
}
} // namespace Game
