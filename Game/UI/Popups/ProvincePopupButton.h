#pragma once

// A button that tells about one province in the popup window: a title and a text from the text table,
// the text filled with the name of the province's owner when it has one. Nothing happens without the
// panel registry or a province. Main thread only.

#include "ScriptingAPI/Core/NovaBehaviour.h"

namespace VantoEngine
{
class Sprite;
} // namespace VantoEngine

namespace Game
{
class Province;

class ProvincePopupButton : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(ProvincePopupButton)
public:
    static constexpr const char* kDefaultTitleKey = "province.popup.title";
    // One argument: the owner's name.
    static constexpr const char* kDefaultTextKey = "province.popup.text";

    // Scene data.
    scriptrt::String* titleKey = nullptr;
    scriptrt::String* textKey = nullptr;
    VantoEngine::Sprite* image = nullptr;
    // Set by whoever shows the button.
    Province* province = nullptr;

    void Construct();
    void OnClick();
    void SetProvince(Province* value) { province = value; }
};
} // namespace Game
