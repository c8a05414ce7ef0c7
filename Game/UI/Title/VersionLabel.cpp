/*
 * Fills a text with the game's version and the name of one content pack. Start writes the line
 * from the installed packs and then registers with the pack manager; a later load report comes
 * back through a free function and rewrites the line from the manager's current pack. OnDestroy
 * undoes the registration.
 */
#include "Game/UI/Title/VersionLabel.h"

#include <string>

#include "Game/Data/ContentPacks/ContentPackManager.h"
#include "Game/Data/Keys.h"
#include "Game/Data/SceneFlow.h"
#include "Game/Model/Base/Checked.h"
#include "Game/UI/Foundation/ScreenText.h"
#include "ScriptingAPI/Logging/Debug.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"
#include "UILibrary/Graphics/Text.h"

namespace Game
{
namespace
{
void LabelContentLoaded(VantoEngine::Object* listener, int32_t status)
{
    static_cast<VersionLabel*>(listener)->OnContentLoaded(status);
}
} // namespace

scriptrt::String* VersionLabel::PackTextOf(scriptrt::String* name)
{
    return ScreenText::Fill(Keys::kPackTextFormat, ScreenText::Chars(name));
}

scriptrt::String* VersionLabel::PackText()
{
    // Each named pack overwrites the one before: with packs named A, unnamed and B, the result is
    // the text for B.
    scriptrt::String* text = scriptrt::StringNew("");
    if (ContentPackManager* packs = ContentPackManager::GetInstance())
        for (int32_t i = 0; i < packs->GetPackCount(); ++i)
            if (const InstalledPack& pack = Checked::Ref(packs->GetPack(i), "a content pack");
                !ScreenText::IsNullOrEmpty(pack.name))
                text = PackTextOf(pack.name);
    return text;
}

void VersionLabel::Start()
{
    // Without a living text no listener is added either, so the manager sends this label no load
    // reports.
    if (!VantoEngine::IsAlive(versionText))
        return;
    SetText(PackText());
    if (ContentPackManager* packs = ContentPackManager::GetInstance())
        packs->AddLoadedListener(this, &LabelContentLoaded);
}

void VersionLabel::OnDestroy()
{
    DetachFromWindow();
    // Removal is asked for even when Start returned early and added nothing.
    if (ContentPackManager* packs = ContentPackManager::GetInstance())
        packs->RemoveLoadedListener(this);
}

void VersionLabel::SetText(scriptrt::String* packText)
{
    // Start has checked the text already, but a load report can come much later, when the text may
    // be gone.
    if (!VantoEngine::IsAlive(versionText))
        VantoEngine::Debug::LogError(scriptrt::StringNew(Keys::kLabelMissingTextError));
    Checked::Ref(versionText, "the version text")
        .set_text(ScreenText::Fill(Keys::kVersionLabelFormat, ScreenText::Chars(SceneFlow::GetVersionText()),
                                   ScreenText::Chars(packText)));
}

void VersionLabel::OnContentLoaded(int32_t status)
{
    // Only status 1 goes on; another value is logged with its number and the line keeps its
    // earlier text.
    if (status != 1)
    {
        VantoEngine::Debug::LogError(
            ScreenText::Fill(Keys::kLabelContentLoadedError, ScreenText::Utf16(std::to_string(status))));
        return;
    }
    ContentPackManager* packs = ContentPackManager::GetInstance();
    const InstalledPack* pack = packs != nullptr ? packs->GetCurrentPack() : nullptr;
    // A null or unnamed current pack leaves the line as it was.
    if (pack != nullptr && !ScreenText::IsNullOrEmpty(pack->name))
        SetText(PackTextOf(pack->name));
}

SCRIPTRT_CLASS(VersionLabel, "Game.dll", "Game", "VersionLabel", NationComponent)
{
    c.AddField("versionText", &VersionLabel::versionText);
    c.AddMethod<&VersionLabel::Start>("Start");
    c.AddMethod<&VersionLabel::OnDestroy>("OnDestroy");
}
} // namespace Game
