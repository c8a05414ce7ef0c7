#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "Runtime/Core/Containers/EngineString.h"
#include "Runtime/Core/Containers/StlAllocator.h"
#include "Runtime/Objects/NamedObject.h"

// The (pass type, keywords) combinations a game draws shaders with, listed per shader, so that their GPU
// program variants exist before play needs them: warming the collection up applies each listed pass once with
// its keywords and draws one degenerate triangle. The graphics settings warm their preloaded collections up at
// graphics start-up. Main thread only.
class ShaderVariantCollection final : public NamedObject
{
public:
    // Light modes 0..12 name a pass type; larger ones name none.
    static constexpr int32_t kMaxPassType = 12;

    struct ShaderVariant
    {
        // Keyword names separated by blanks, as stored. They become a keyword set only when the collection
        // warms up, after its shader registered the names it uses, and only names the registry holds count:
        // stored bytes never add names to the process-wide registry.
        EngineString keywords;
        int32_t passType = 0;

        static const char* GetTypeString() { return "ShaderVariant"; }
        template <class TransferFunction> void Transfer(TransferFunction& transfer);
    };
    using VariantList = std::vector<ShaderVariant, stl_allocator<ShaderVariant, kMemShader>>;
    // By shader instance identifier: the order the variants are warmed in.
    using ShaderMap =
        std::map<int32_t, VariantList, std::less<>, stl_allocator<std::pair<const int32_t, VariantList>, kMemShader>>;

    explicit ShaderVariantCollection(MemLabelIdentifier label) : NamedObject(label) {}
    const TypeRecord* GetType() const override;

    ShaderMap& GetShaders() { return m_Shaders; }
    const ShaderMap& GetShaders() const { return m_Shaders; }
    bool IsWarmedUp() const { return m_WarmedUp; }

    // Once: applies every listed variant's pass and draws the warm-up triangle with it, inside the device's
    // frame (one begun and ended here when none is open). Shaders that do not resolve or have no runtime form,
    // pass types above 12 and variants no sub-shader within the maximum level of detail serves are skipped; the
    // null device draws and applies nothing. Later calls do nothing.
    void WarmUp();

    // Installs the warm-up as the graphics settings' way of warming their preloaded collections up.
    static void InitializeClass();
    static void CleanupClass();

    VANTO_DECLARE_TRANSFERS;

private:
    ShaderMap m_Shaders;
    bool m_WarmedUp = false;
};
