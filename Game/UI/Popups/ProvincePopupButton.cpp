/*
 * On a click, looks up a title and a text by their keys, fills the name of the province's owner
 * into the text and hands both, with the image, to the popup window.
 */
#include "Game/UI/Popups/ProvincePopupButton.h"

#include "Game/Data/Text/TextTable.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Nations/NationDefinition.h"
#include "Game/Model/Provinces/Province.h"
#include "Game/UI/Foundation/PanelManager.h"
#include "Game/UI/Foundation/ScreenText.h"
#include "Game/UI/Popups/PopupWindow.h"
#include "ScriptingAPI/Graphics/Sprite.h"

namespace Game
{
void ProvincePopupButton::Construct()
{
    // Both keys start out set, so a button whose keys nobody changes still has a title and a text
    // to look up.
    titleKey = scriptrt::StringNew(kDefaultTitleKey);
    textKey = scriptrt::StringNew(kDefaultTextKey);
}

void ProvincePopupButton::OnClick()
{
    if (!VantoEngine::IsAlive(PanelManager::GetInstance()) || province == nullptr)
        return;
    scriptrt::String* title = TextTable::LookUp(titleKey);
    scriptrt::String* text = TextTable::LookUp(textKey);
    const Nation* owner = province->GetOwner();
    const NationDefinition* definition = owner != nullptr ? owner->GetDefinition() : nullptr;
    // Without an owner the text goes out as looked up, unfilled. An owner without a definition
    // still goes through the fill, with a null name.
    if (owner != nullptr)
        text = ScreenText::Fill(ScreenText::Chars(text),
                                ScreenText::Chars(definition != nullptr ? definition->displayName : nullptr));
    PopupWindow::ShowMessage(nullptr, title, text, 0, true, image, nullptr);
}

SCRIPTRT_CLASS(ProvincePopupButton, "Game.dll", "Game", "ProvincePopupButton", VantoEngine::NovaBehaviour)
{
    using Self = ProvincePopupButton;
    c.AddField("titleKey", &Self::titleKey);
    c.AddField("textKey", &Self::textKey);
    c.AddField("image", &Self::image);
    c.AddMethod<&Self::Construct>(".ctor");
    c.AddMethod<&Self::OnClick>("OnClick");
}
} // namespace Game
