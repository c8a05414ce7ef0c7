#include "Game/UI/Blocs/BlocCandidateRow.h"

#include "Game/Data/Keys.h"
#include "Game/Data/Text/TextTable.h"

namespace Game
{
namespace
{
constexpr const char* kBlocRowLabelKeys[BlocCandidateRow::kLabelCount] = {
    Keys::kBlocRowLeaderKey,       Keys::kBlocRowRelationKey, Keys::kBlocRowDistanceKey,  Keys::kBlocRowSameBlocKey,
    Keys::kBlocRowCivilisationKey, Keys::kBlocRowTotalKey,    Keys::kBlocRowLeadershipKey};
} // namespace

void BlocCandidateRow::SetUp()
{
    NationComponent::SetUp();
    LoadLabels();
}

void BlocCandidateRow::LoadLabels()
{
    labels = scriptrt::List<scriptrt::String*>::New();
    for (const char* key : kBlocRowLabelKeys)
        labels->Add(TextTable::LookUp(key));
}

scriptrt::String* BlocCandidateRow::GetLabel(Label which)
{
    if (labels == nullptr)
        LoadLabels();
    return which >= 0 && which < labels->Count() ? (*labels)[which] : nullptr;
}

SCRIPTRT_CLASS(BlocCandidateRow, "Game.dll", "Game", "BlocCandidateRow", NationComponent) {}
} // namespace Game
