/*
 * Turns a name, a flag template and three colours into a flag preview and, on Apply, into one
 * change of the nation's definition. OnStart reads the templates and palette, then Fill copies the
 * definition's values into the controls. The step, random and reset buttons change that state and
 * call BuildFlag to redraw. A templateIndex from 0 to templateCount - 1 picks a template, while
 * templateCount itself stands for the nation's own flag. Nothing reaches the definition before
 * Apply.
 */
#include "Game/UI/Nation/NationEditWindow.h"

#include <cmath>
#include <limits>

#include "Game/Data/Text/TextTable.h"
#include "Game/Model/Base/Checked.h"
#include "Game/Model/Base/GameLog.h"
#include "Game/Model/Definitions/DefinitionRecord.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Nations/NationDefinition.h"
#include "Game/Model/Session/GameSession.h"
#include "Game/Rules/Modules/NationModuleTemplates.h"
#include "Game/UI/Foundation/NationComponent.h"
#include "Game/UI/Foundation/PanelManager.h"
#include "Game/UI/Foundation/TypedNameRule.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Events/EventCall.h"
#include "ScriptingAPI/Graphics/Texture2D.h"
#include "ScriptingAPI/Math/Random.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"
#include "UILibrary/Controls/InputField.h"
#include "UILibrary/Graphics/Image.h"
#include "UILibrary/Graphics/RawImage.h"
#include "UILibrary/Graphics/Text.h"

namespace Game
{
namespace
{
void NationEditNameChanged(NationEditWindow* window, scriptrt::String* text)
{
    window->OnNameChanged(text);
}

// The template list and the definition hold plain objects, so the class is tested before the cast.
// A dead object or one of another class gives null.
VantoEngine::Texture2D* NationEditTexture(VantoEngine::Object* object)
{
    if (!VantoEngine::IsAlive(object) ||
        !scriptrt::ClassIsSubclassOf(scriptrt::ObjectGetClass(object), VantoEngine::Texture2D::StaticClass(), false))
        return nullptr;
    return static_cast<VantoEngine::Texture2D*>(object);
}

// Without a living text table the key itself is returned, so the label still shows something.
scriptrt::String* NationEditText(scriptrt::String* key, const char* fallback)
{
    TextTable* texts = TextTable::GetInstance();
    scriptrt::String* shown = TextKeyOr(key, fallback);
    return VantoEngine::IsAlive(texts) ? texts->Get(shown) : shown;
}
// Equal to the 8 bits a flag texture keeps of each channel; alpha is no part of a flag colour.
bool NationEditSameColour(VantoEngine::Color a, VantoEngine::Color b)
{
    // Half of one 8-bit step, about 0.002. Channels of 0.500 and 0.501 count as equal, 0.500 and
    // 0.504 do not.
    constexpr float kStep = 0.5f / 255.0f;
    return std::fabs(a.r - b.r) < kStep && std::fabs(a.g - b.g) < kStep && std::fabs(a.b - b.b) < kStep;
}

// The palette entry nearest to the colour (by the red, green, blue distance; the first of equals), or the
// fallback without a palette.
int32_t NationEditNearestColour(const scriptrt::List<VantoEngine::Color>* palette, VantoEngine::Color colour,
                                int32_t fallback)
{
    // The search starts from an infinite distance, so the first palette entry replaces the
    // fallback, and only a strictly smaller distance replaces it in turn. Squared distances are
    // enough, as they sort the same way. For the colour (1, 0, 0) and a palette of (0, 0, 0) and
    // (0.8, 0, 0) the distances are 1 and 0.04, which gives index 1.
    int32_t best = fallback;
    float bestDistance = std::numeric_limits<float>::infinity();
    for (int32_t i = 0; palette != nullptr && i < palette->Count(); ++i)
    {
        const VantoEngine::Color entry = (*const_cast<scriptrt::List<VantoEngine::Color>*>(palette))[i];
        const float dr = entry.r - colour.r, dg = entry.g - colour.g, db = entry.b - colour.b;
        const float distance = dr * dr + dg * dg + db * db;
        if (distance < bestDistance)
        {
            bestDistance = distance;
            best = i;
        }
    }
    return best;
}
} // namespace

// An index outside the palette, a missing palette or a dead swatch changes nothing: the swatch
// keeps the colour it had.
void FlagColourSelector::Apply(const scriptrt::List<VantoEngine::Color>* palette)
{
    if (palette != nullptr && index >= 0 && index < palette->Count() && VantoEngine::IsAlive(swatch))
        swatch->set_color((*const_cast<scriptrt::List<VantoEngine::Color>*>(palette))[index]);
}

// The swatch is where the colour is stored; the index only marks a place in the palette. That lets
// a selector show a colour the palette does not hold. Without a swatch the colour is white.
VantoEngine::Color FlagColourSelector::GetColour() const
{
    return VantoEngine::IsAlive(swatch) ? swatch->get_color() : VantoEngine::Color(1.0f, 1.0f, 1.0f, 1.0f);
}

void FlagColourSelector::SetColour(VantoEngine::Color colour)
{
    if (VantoEngine::IsAlive(swatch))
        swatch->set_color(colour);
}

void NationEditWindow::Construct()
{
    titleKey = scriptrt::StringNew(kDefaultTitleKey);
    subtitleKey = scriptrt::StringNew(kDefaultSubtitleKey);
}

void NationEditWindow::RegisterWithPanelManager()
{
    Checked::Ref(PanelManager::GetInstance(), "the panel manager").SetNationEditWindow(this);
}

// The order matters. EndSetup sets usePlayerNation, which ReadTemplates uses to choose the first
// templateIndex. AddNameListener also binds the swatches that Fill colours, and Fill needs the
// palette and the template count that ReadTemplates stores.
void NationEditWindow::OnStart()
{
    GameWindowBase::OnStart();
    if (const GameSession* session = GameSession::GetCurrent();
        session != nullptr && session->GetGameState() == GameSession::kStatePlaying)
        EndSetup();
    AddNameListener();
    ReadTemplates();
    Fill();
}

void NationEditWindow::EndSetup()
{
    setupMode = false;
    usePlayerNation = true;
}

void NationEditWindow::OnDestroy()
{
    GameWindowBase::OnDestroy();
    // The recoloured flag no definition took is the window's own.
    if (VantoEngine::IsAlive(painted))
        VantoEngine::Object::Destroy(painted);
    painted = nullptr;
    // The manager's entry is cleared only while it still points here, so a window registered since
    // then keeps its place.
    if (PanelManager* panels = PanelManager::GetInstance();
        VantoEngine::IsAlive(panels) && panels->GetNationEditWindow() == this)
        panels->SetNationEditWindow(nullptr);
}

void NationEditWindow::Show()
{
    GameWindowBase::Show();
    if (VantoEngine::IsAlive(titleLabel))
        titleLabel->set_text(NationEditText(titleKey, kDefaultTitleKey));
    if (VantoEngine::IsAlive(subtitleLabel))
        subtitleLabel->set_text(NationEditText(subtitleKey, kDefaultSubtitleKey));
    // Before play the window is filled again at each show. Outside setup this method leaves the
    // choices as they stand.
    if (setupMode)
        Fill();
}

void NationEditWindow::BindSelectors()
{
    selectors[0].swatch = swatchA;
    selectors[1].swatch = swatchB;
    selectors[2].swatch = swatchC;
}

void NationEditWindow::AddNameListener()
{
    // Bound before the early return, so the colour selectors work even without a name field.
    BindSelectors();
    // Calling this again adds no second listener. Without a living name field the flag stays
    // false, so a later call can still add one.
    if (nameListened || !VantoEngine::IsAlive(nameInput))
        return;
    nameListened = true;
    nameInput->get_onValueChanged()->AddListener(
        VantoEngine::EventAction<scriptrt::String*>::FromFunction<&NationEditNameChanged>(this));
}

void NationEditWindow::OnNameChanged(scriptrt::String* text)
{
    if (!VantoEngine::IsAlive(nameInput))
        return;
    // Setting the cleaned text tells of the change again, and a clean text is left as it is.
    scriptrt::String* cleaned = TypedNameRule::Clean(text);
    if (!scriptrt::StringEquals(cleaned, nameInput->get_text()))
        nameInput->set_text(cleaned);
}

// Null tells Fill to leave the window as it is and Apply to close without changing anything.
NationDefinition* NationEditWindow::GetDefinition()
{
    // Before a game has a player (a screen test's HUD, the menu) there is no nation to show.
    const GameSession* session = GameSession::GetCurrent();
    if (session == nullptr || !Nation::IsAlive(session->GetPlayerNation()) ||
        NationComponent::GetSelectedNation() == nullptr)
        return nullptr;
    Nation* nation = GetDisplayedNation();
    return Nation::IsAlive(nation) ? nation->GetDefinition() : nullptr;
}

void NationEditWindow::ReadTemplates()
{
    const GameSession* session = GameSession::GetCurrent();
    NationModuleTemplates* catalog = session != nullptr ? session->GetModuleTemplates() : nullptr;
    // Without a catalogue the list is null and the count 0. No index then passes the range tests
    // in BuildFlag and Apply, so the null list is never read.
    templates = VantoEngine::IsAlive(catalog) ? catalog->flagImages : nullptr;
    palette = VantoEngine::IsAlive(catalog) ? catalog->colours : nullptr;
    templateCount = templates != nullptr ? templates->Count() : 0;
    // A window for the player's nation opens on the flag in use. With 12 templates, a flag
    // generated from template 3 gives 3, and a flag that was not generated gives 12, the own
    // flag's position. Other windows begin at the first template.
    const NationDefinition* definition = usePlayerNation ? GetDefinition() : nullptr;
    if (!usePlayerNation)
        templateIndex = 0;
    else
        templateIndex =
            definition != nullptr && definition->hasGeneratedFlag ? definition->flagTemplateIndex : templateCount;
}

void NationEditWindow::Fill()
{
    NationDefinition* definition = GetDefinition();
    if (definition == nullptr)
        return;
    displayName = definition->displayName;
    const Nation* nation = definition->GetNation();
    // The stored colours are used only for a generated flag, and only for the player's nation or
    // during setup. In other cases the three selectors take the palette entries 0, 1 and 2.
    const bool ownChoices =
        Nation::IsAlive(nation) && definition->hasGeneratedFlag && (nation == GetPlayerNation() || setupMode);
    const int32_t choices[] = {definition->flagColourChoice1, definition->flagColourChoice2,
                               definition->flagColourChoice3};
    const VantoEngine::Color colours[] = {definition->flagColour1, definition->flagColour2, definition->flagColour3};
    for (size_t i = 0; i < selectors.size(); ++i)
    {
        FlagColourSelector& selector = selectors[i];
        selector.index = ownChoices ? choices[i] : static_cast<int32_t>(i);
        // Applied before the comparison below, which reads the colour back from the swatch. If
        // choice 0 is a blue entry but the flag's colour is a dark red, the two differ: the index
        // moves to the nearest entry and the swatch shows the dark red itself.
        selector.Apply(palette);
        // A flag the world's data generated carries its colours but no palette choices (all 0): the
        // selector keeps the flag's own colour, so that the window shows the flag the map shows, and
        // steps on from the palette colour nearest to it.
        if (ownChoices && !NationEditSameColour(selector.GetColour(), colours[i]))
        {
            selector.index = NationEditNearestColour(palette, colours[i], selector.index);
            selector.SetColour(colours[i]);
        }
    }
    // Outside setup the index chosen by ReadTemplates stays in force.
    if (setupMode)
        templateIndex = definition->hasGeneratedFlag ? definition->flagTemplateIndex : templateCount;
    ownFlag = NationEditTexture(definition->flagTexture);
    if (VantoEngine::IsAlive(nameInput))
        nameInput->set_text(definition->displayName);
    // Comes last, because drawing reads the index, the own flag and the swatches set above.
    BuildFlag();
}

void NationEditWindow::BuildFlag()
{
    if (!VantoEngine::IsAlive(flagImage))
        return;
    // Covers the own flag's position, templateCount, as well as an empty template list.
    if (templateIndex < 0 || templateIndex >= templateCount)
    {
        flagImage->set_texture(ownFlag);
        return;
    }
    currentTemplate = NationEditTexture((*templates)[templateIndex]);
    // One texture serves for repeated redraws. A new one is made only when none is held, as at the
    // first drawing or after Apply has given the last one away.
    if (!VantoEngine::IsAlive(painted))
        painted = VantoEngine::Texture2D::New(NationDefinition::kFlagWidth, NationDefinition::kFlagHeight);
    mask.Read(currentTemplate, NationDefinition::kFlagWidth, NationDefinition::kFlagHeight, tolerance);
    mask.Paint(*painted, {selectors[0].GetColour(), selectors[1].GetColour(), selectors[2].GetColour()});
    flagImage->set_texture(painted);
}

VantoEngine::Texture* NationEditWindow::GetShownFlag() const
{
    return VantoEngine::IsAlive(flagImage) ? flagImage->get_texture() : nullptr;
}

void NationEditWindow::Apply()
{
    NationDefinition* definition = GetDefinition();
    if (definition != nullptr)
    {
        scriptrt::String* name = VantoEngine::IsAlive(nameInput) ? nameInput->get_text() : nullptr;
        // The same range test as in BuildFlag, so the kind of flag applied is the kind on show.
        if (templateIndex >= 0 && templateIndex < templateCount)
        {
            NationDefinition::FlagChoice choice;
            choice.templateIndex = templateIndex;
            for (size_t i = 0; i < selectors.size(); ++i)
            {
                choice.colours[i] = selectors[i].GetColour();
                choice.choices[i] = selectors[i].index;
            }
            const Nation* nation = definition->GetNation();
            // The same nations for which Fill reads the palette choices back.
            choice.storeChoices = setupMode || (Nation::IsAlive(nation) && nation == GetPlayerNation());
            // The painted texture is the definition's from now on: the next recolour paints a new one.
            VantoEngine::Texture2D* shown = VantoEngine::IsAlive(painted) ? painted : nullptr;
            // Clearing the field also keeps OnDestroy from destroying a texture the definition now
            // holds.
            painted = nullptr;
            definition->ApplyCustomisation(name, shown, &choice);
        }
        else
            definition->ApplyCustomisation(name, ownFlag, nullptr);
    }
    Hide();
}

// With 12 templates the limit is 12 for the player's nation or during setup, which includes the
// own flag, and 11 otherwise, the last template.
int32_t NationEditWindow::StepLimit() const
{
    return templateCount - (!usePlayerNation && !setupMode ? 1 : 0);
}

void NationEditWindow::NextTemplate()
{
    const int32_t old = templateIndex;
    // With a limit of 12 the steps go 11, 12, 0. An index above the limit also returns to 0.
    templateIndex = old >= StepLimit() ? 0 : old + 1;
    BuildFlag();
}

void NationEditWindow::PreviousTemplate()
{
    const int32_t old = templateIndex;
    // From 0 it wraps back to the limit, the own flag's position where that can be reached.
    templateIndex = old <= 0 ? StepLimit() : old - 1;
    BuildFlag();
}

void NationEditWindow::Randomise()
{
    const int32_t limit = StepLimit();
    // The own flag (templateCount) is never drawn.
    templateIndex = limit > 0 ? VantoEngine::Random::Range(0, limit) : 0;
    const int32_t colours = palette != nullptr ? palette->Count() : 0;
    for (FlagColourSelector& selector : selectors)
    {
        // The upper bound is left out of the draw, so 8 colours give an index from 0 to 7. Each
        // selector draws for itself, and two may get the same colour.
        selector.index = colours > 0 ? VantoEngine::Random::Range(0, colours) : 0;
        selector.Apply(palette);
    }
    BuildFlag();
}

// Matches by game object, as that is what the colour buttons pass. An object no selector owns is
// logged and the first selector returned, so callers have a selector to work on in every case.
FlagColourSelector& NationEditWindow::FindSelector(VantoEngine::GameObject* swatch)
{
    for (FlagColourSelector& selector : selectors)
        if (VantoEngine::IsAlive(selector.swatch) && selector.swatch->get_gameObject() == swatch)
            return selector;
    GameLog::Warning(kUnknownSwatchMessage);
    return selectors[0];
}

void NationEditWindow::StepColour(VantoEngine::GameObject* swatch, int32_t step)
{
    FlagColourSelector& selector = FindSelector(swatch);
    const int32_t count = palette != nullptr ? palette->Count() : 0;
    // The remainder of a negative number is negative in C++, so the count is added and the
    // remainder taken again. With 8 colours, stepping back from 0 gives -1, then 7; stepping on
    // from 7 gives 0.
    if (count > 0)
        selector.index = ((selector.index + step) % count + count) % count;
    // A flag colour that Fill kept from outside the palette is replaced here by the palette entry
    // stepped to.
    selector.Apply(palette);
    // Colours only apply to templates.
    if (templateIndex == templateCount)
        templateIndex = 0;
    BuildFlag();
}

void NationEditWindow::NextColour(VantoEngine::GameObject* swatch)
{
    StepColour(swatch, 1);
}

void NationEditWindow::PreviousColour(VantoEngine::GameObject* swatch)
{
    StepColour(swatch, -1);
}

// Brings back the name Fill stored and selects the own flag. The three colours stay as chosen,
// ready for the next template.
void NationEditWindow::Reset()
{
    if (VantoEngine::IsAlive(nameInput))
        nameInput->set_text(displayName);
    templateIndex = templateCount;
    BuildFlag();
}

// The strings are the names by which the script runtime knows these members, so a rename in C++
// alone leaves them valid. The selectors are not registered: their swatches come from swatchA,
// swatchB and swatchC.
SCRIPTRT_CLASS(NationEditWindow, "Game.dll", "Game", "NationEditWindow", GameWindowBase)
{
    c.AddField("setupMode", &NationEditWindow::setupMode);
    c.AddField("titleLabel", &NationEditWindow::titleLabel);
    c.AddField("subtitleLabel", &NationEditWindow::subtitleLabel);
    c.AddField("nameInput", &NationEditWindow::nameInput);
    c.AddField("titleKey", &NationEditWindow::titleKey);
    c.AddField("subtitleKey", &NationEditWindow::subtitleKey);
    c.AddField("tolerance", &NationEditWindow::tolerance);
    c.AddField("flagImage", &NationEditWindow::flagImage);
    c.AddField("swatchA", &NationEditWindow::swatchA);
    c.AddField("swatchB", &NationEditWindow::swatchB);
    c.AddField("swatchC", &NationEditWindow::swatchC);
    // What the window shows now, never scene data.
    constexpr uint32_t state = scriptrt::kFieldPublicNotSerialized;
    c.AddField("displayName", &NationEditWindow::displayName, state);
    c.AddField("templateIndex", &NationEditWindow::templateIndex, state);
    c.AddField("ownFlag", &NationEditWindow::ownFlag, state);
    c.AddField("currentTemplate", &NationEditWindow::currentTemplate, state);
    c.AddField("painted", &NationEditWindow::painted, state);
    c.AddMethod<&NationEditWindow::Construct>(".ctor");
    c.AddMethod<&NationEditWindow::Apply>("Apply");
    c.AddMethod<&NationEditWindow::Randomise>("Randomise");
    c.AddMethod<&NationEditWindow::NextTemplate>("NextTemplate");
    c.AddMethod<&NationEditWindow::PreviousTemplate>("PreviousTemplate");
    c.AddMethod<&NationEditWindow::NextColour>("NextColour");
    c.AddMethod<&NationEditWindow::PreviousColour>("PreviousColour");
    c.AddMethod<&NationEditWindow::Reset>("Reset");
}
} // namespace Game
