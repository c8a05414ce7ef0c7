#pragma once

// One selectable display language: its flag and name for the language list, its table files, read in
// list order (a key of an earlier table wins), and the font and font size factor its texts use.

#include "Game/Data/Text/TextTableSource.h"
#include "ScriptingAPI/Core/NovaBehaviour.h"

namespace VantoEngine
{
class Font;
class Sprite;
} // namespace VantoEngine

namespace Packages::TextMesh
{
class MeshFontSet;
} // namespace Packages::TextMesh

namespace Game
{
class LanguageEntry : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(LanguageEntry)
public:
    // The list starts empty (scene data fills it).
    void Awake();

    scriptrt::List<TextTableSource*>* GetTables() { return tables; }
    scriptrt::List<TextTableSource*>* GetSources() { return tables; }
    VantoEngine::Sprite* GetFlagImage() const { return flagImage; }
    scriptrt::String* GetDisplayName() { return displayName; }
    // The screens' font in this language; none keeps the session's default one.
    VantoEngine::Font* GetFont() const { return font; }
    bool UsesOwnSizeFactor() const { return useOwnSizeFactor; }
    float GetSizeFactor() const { return sizeFactor; }

    // Every font asset of the set (and the set itself) takes the factor; nothing for a missing set.
    static void ApplySizeFactor(Packages::TextMesh::MeshFontSet* fontSet, float factor);

    scriptrt::List<TextTableSource*>* tables = nullptr;
    VantoEngine::Sprite* flagImage = nullptr;
    scriptrt::String* displayName = nullptr;
    VantoEngine::Font* font = nullptr;
    bool useOwnSizeFactor = false;
    float sizeFactor = 1.0f;
};
} // namespace Game
