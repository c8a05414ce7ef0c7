#pragma once

// The kit's tests: the UI library's canvas fixture over the assembly the kit compiles into, and a font
// of fixed metrics for labels whose printed size is measured.

#include <vector>

#include "Packages/WidgetKit/KitAssembly.h"
#include "Runtime/TextRendering/TextLayoutTestSupport.h"
#include "ScriptingAPI/Text/Font.h"
#include "UILibrary/UIAssembly.h"
#include "UILibrary/UILibraryTestSupport.h"

namespace kittestsupport
{
class KitTest : public uilibrarytests::UICanvasEngineTest
{
protected:
    KitTest() : UICanvasEngineTest(WidgetKit::kKitAssembly, VantoEngine::UI::kUIAssembly) {}

    void TearDown() override
    {
        UICanvasEngineTest::TearDown();
        for (::Object* font : m_Fonts)
            DestroyAndFreeObject(font);
    }

    VantoEngine::Font* FixedFont()
    {
        ::Object* font = TextRendering::MakeFixedMetricsFont(kMemTest);
        m_Fonts.push_back(font);
        return static_cast<VantoEngine::Font*>(GetOrCreateScriptingWrapper(font));
    }

    std::vector<::Object*> m_Fonts;
};
} // namespace kittestsupport
