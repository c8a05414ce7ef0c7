#pragma once

// One of three views of a bloc candidate on its row's tooltip: its relation, nearness and shared bloc
// and civilisation with the nation on display, coloured from the low to the high colour (mode 0); its
// economic size in the colour of its rank among the nations (mode 1); or its share of the bloc's
// attraction (mode 2). The leader's own row shows the plain tooltip text instead. Main thread only.

#include <cstdint>

#include "Game/UI/Foundation/NationComponent.h"
#include "ScriptingAPI/Math/Color.h"

namespace VantoEngine
{
class Sprite;
} // namespace VantoEngine

namespace Game
{
class BlocCandidate;
class BlocCandidateRow;

class BlocCandidateTooltip : public NationComponent
{
    SCRIPTRT_MANAGED_CLASS(BlocCandidateTooltip)
public:
    static constexpr int32_t kRelationView = 0;
    static constexpr int32_t kEconomyView = 1;
    static constexpr int32_t kShareView = 2;
    // The default number format, the line formats and the distance line's prefix.
    static constexpr const char* kDefaultNumberFormat = "F0";
    static constexpr const char* kRelationLineFormat = "{0}: {1}/{2}";
    static constexpr const char* kValueLineFormat = "{0}: {1}";
    static constexpr const char* kDistancePrefix = "{0}: {1}/";
    static constexpr const char* kSharePercentFormat = "{0}%";

    // Scene data.
    int32_t mode = kRelationView;
    scriptrt::String* numberFormat = nullptr;
    float multiplier = 100.0f;
    VantoEngine::Sprite* relationIcon = nullptr;
    VantoEngine::Sprite* distanceIcon = nullptr;
    VantoEngine::Sprite* sameBlocIcon = nullptr;
    VantoEngine::Sprite* civilisationIcon = nullptr;
    VantoEngine::Color lowColour{1.0f, 0.0f, 0.0f, 1.0f};
    VantoEngine::Color highColour{0.0f, 1.0f, 0.0f, 1.0f};
    // State: the texts of the fixed keys, looked up when it wakes, and the share text's lines.
    scriptrt::String* economyLabel = nullptr;
    scriptrt::String* shareText = nullptr;
    scriptrt::String* heading = nullptr;
    scriptrt::String* relationLabel = nullptr;
    scriptrt::String* distanceLabel = nullptr;
    scriptrt::String* sameBlocYes = nullptr;
    scriptrt::String* sameBlocNo = nullptr;
    scriptrt::String* civilisationYes = nullptr;
    scriptrt::String* civilisationNo = nullptr;
    scriptrt::String* extraText1 = nullptr;
    scriptrt::String* extraText2 = nullptr;
    scriptrt::TypedArray<scriptrt::String*>* shareLines = nullptr;
    BlocCandidateRow* row = nullptr;

    // The base's start-up, then Localise.
    void SetUp() override;
    // The eleven texts looked up and the share text split into lines.
    void Localise();
    bool FillTooltip() override;
    // From the nation on display to the candidate's nation.
    float GetDistanceTo(const BlocCandidate& candidate);
    // The format filled with the label and factor x multiplier in the number format, in the colour.
    void AddColouredValueLine(std::u16string_view format, scriptrt::String* label, VantoEngine::Sprite* icon,
                              float factor, VantoEngine::Color colour);
    void AddValueLine(std::u16string_view format, scriptrt::String* label, float value);
    // Low at 0, high at 1; a factor outside 0..1 gives the end colours.
    VantoEngine::Color Blend(float factor) const;

    BlocCandidateRow* GetRow() const { return row; }
    void SetRow(BlocCandidateRow* value) { row = value; }

private:
    scriptrt::String* Number(double value) const;
    void FillRelationView(BlocCandidate& candidate);
};
} // namespace Game
