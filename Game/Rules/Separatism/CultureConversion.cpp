/*
 * Counts a culture conversion down by days and, at the end, changes the province's culture and
 * tells a player owner. Start loads the counter, OnDay lowers it and calls Complete when it runs
 * out, and Cancel stops it in between. The state field gates OnDay, Cancel and GetProgress, but
 * Complete does not look at it.
 */
#include "Game/Rules/Separatism/CultureConversion.h"

#include <string>

#include "Game/Data/Text/TextSlot.h"
#include "Game/Diplomacy/Wars/WarManager.h"
#include "Game/Model/Definitions/CultureRecords.h"
#include "Game/Model/Definitions/ProvinceInfo.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Nations/NationDefinition.h"
#include "Game/Model/Provinces/Province.h"
#include "Game/Rules/Separatism/ProvinceSeparatism.h"
#include "Game/Rules/Separatism/SeparatismManager.h"
#include "ScriptingAPI/Math/Mathf.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace Game
{
namespace
{
constexpr int32_t kConversionPopupStyle = 1;

// Null becomes an empty string, so a missing name fills its slot with nothing.
std::string ConversionUtf8(const scriptrt::String* text)
{
    return text != nullptr ? scriptrt::StringToUTF8(text) : std::string();
}
} // namespace

CultureConversion* CultureConversion::New(ProvinceSeparatism* owner)
{
    auto* conversion = static_cast<CultureConversion*>(scriptrt::ObjectNew(StaticClass()));
    conversion->owner = owner;
    return conversion;
}

void CultureConversion::Start(int32_t days)
{
    state = kRunning;
    daysLeft = days;
    total = static_cast<float>(days);
    // The guard avoids dividing by zero. A conversion of 0 days reports progress 0 and completes
    // on the next OnDay. With 4 days the inverse is 0.25, so 3 days left give 0.25 x (4 - 3) =
    // 0.25.
    inverse = total != 0.0f ? 1.0f / total : 0.0f;
}

void CultureConversion::Cancel()
{
    // A finished conversion stays kDone, so cancelling cannot make it startable again.
    if (state == kRunning)
        state = kNotStarted;
}

void CultureConversion::OnDay()
{
    if (state != kRunning)
        return;
    // Holds the count before the decrement. Start(3) gives 3, 2 and 1 on successive days, and the
    // third call completes.
    const int32_t before = daysLeft--;
    if (before <= 1)
    {
        // Set before Complete, so code reached through SetCulture already sees a finished
        // conversion, and an early return there still leaves it done.
        state = kDone;
        Complete();
    }
}

float CultureConversion::GetProgress() const
{
    return state == kRunning ? VantoEngine::Mathf::Clamp01(inverse * (total - static_cast<float>(daysLeft))) : 0.0f;
}

void CultureConversion::Complete()
{
    Province* province = owner != nullptr ? owner->GetProvince() : nullptr;
    Nation* nation = province != nullptr ? province->GetOwner() : nullptr;
    const NationDefinition* definition = Nation::IsAlive(nation) ? nation->GetDefinition() : nullptr;
    if (definition == nullptr || definition->GetSharedTraitList().empty())
        return;
    NamedDefinition* culture = definition->GetSharedTraitList()[0];
    // The culture-changed event may drop this record: what the message needs is read first.
    const ProvinceInfo* info = province->GetInfo();
    scriptrt::String* provinceName = info != nullptr ? info->displayName : nullptr;
    const SeparatismManager* manager = owner->manager;
    province->SetCulture(culture);
    if (!nation->IsPlayer() || WarManager::Screens.showMessage == nullptr)
        return;
    // Without a live manager the format is empty, and the message is still shown, with the
    // province name and no text.
    const std::string format = VantoEngine::IsAlive(const_cast<SeparatismManager*>(manager))
                                   ? ConversionUtf8(manager->GetConversionCompletedText())
                                   : std::string();
    std::string text = FillEveryTextSlot(format, "{0}", ConversionUtf8(provinceName));
    text = FillEveryTextSlot(text, "{1}", ConversionUtf8(culture != nullptr ? culture->displayName : nullptr));
    WarManager::Screens.showMessage(scriptrt::StringNew(text.c_str()), provinceName, kConversionPopupStyle, 0);
}

SCRIPTRT_CLASS(CultureConversion, "Game.dll", "Game", "CultureConversion", scriptrt::ManagedObject) {}
} // namespace Game
