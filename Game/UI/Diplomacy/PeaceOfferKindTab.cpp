/*
 * Gives a section of peace terms its row list at construction, and registers both tab types with
 * their scene fields.
 */
#include "Game/UI/Diplomacy/PeaceOfferKindTab.h"

#include "Game/UI/Foundation/NationComponent.h"

namespace Game
{
void PeaceTermSection::Construct()
{
    termRows = scriptrt::List<NationComponent*>::New();
}

SCRIPTRT_CLASS(PeaceOfferKindTab, "Game.dll", "Game", "PeaceOfferKindTab", VantoEngine::NovaBehaviour)
{
    c.AddField("offerKind", &PeaceOfferKindTab::offerKind);
    c.AddField("selectedLook", &PeaceOfferKindTab::selectedLook);
}

SCRIPTRT_CLASS(PeaceTermSection, "Game.dll", "Game", "PeaceTermSection", PeaceOfferKindTab)
{
    c.AddField("termRowParent", &PeaceTermSection::termRowParent);
    c.AddField("termRowTemplate", &PeaceTermSection::termRowTemplate);
    // Run as the managed constructor, so termRows is an empty list rather than null from then on.
    c.AddMethod<&PeaceTermSection::Construct>(".ctor");
}
} // namespace Game
