/*
 * Turns keys and numbers into the strings the council screens show. Keys go through the text table
 * in Display, and the formatting functions convert their parts to UTF-16 where needed and hand
 * them to ScreenText::Fill.
 */
#include "Game/UI/Council/CouncilScreenText.h"

#include <cmath>
#include <string>

#include "Game/Data/Text/TextTable.h"
#include "Game/Rules/Council/ResolutionManager.h"
#include "Game/UI/Foundation/ScreenText.h"

namespace Game::CouncilScreenText
{
scriptrt::String* Display(scriptrt::String* key)
{
    TextTable* table = TextTable::GetInstance();
    if (key == nullptr)
        return scriptrt::StringNew("");
    return VantoEngine::IsAlive(table) ? table->Get(key) : key;
}

scriptrt::String* ConfirmTitle()
{
    const ResolutionManager* council = ResolutionManager::GetCurrent();
    return Display(CouncilTexts::KeyOf(council != nullptr ? council->GetTexts() : nullptr, CouncilTexts::kConfirm));
}

scriptrt::String* Display(const char* key)
{
    return Display(scriptrt::StringNew(key));
}

scriptrt::String* TwoPart(scriptrt::String* first, scriptrt::String* second)
{
    return ScreenText::Fill(kTwoPartFormat, ScreenText::Chars(first), ScreenText::Chars(second));
}

// 3 and 8 give "3/8". The first number is written as it comes, so a cap on it is the caller's to
// apply.
scriptrt::String* TwoNumbers(int32_t first, int32_t second)
{
    const std::u16string a = ScreenText::Utf16(std::to_string(first));
    const std::u16string b = ScreenText::Utf16(std::to_string(second));
    return ScreenText::Fill(kTwoNumberFormat, a, b);
}

scriptrt::String* Percent(float value)
{
    // Halves round away from zero, so 62.5 shows as 63%.
    const long rounded = std::lround(value);
    return ScreenText::Fill(kPercentFormat, ScreenText::Utf16(std::to_string(rounded)));
}

scriptrt::String* Formatted(scriptrt::String* format, int32_t value)
{
    return ScreenText::Fill(ScreenText::Chars(format), ScreenText::Utf16(std::to_string(value)));
}
} // namespace Game::CouncilScreenText
