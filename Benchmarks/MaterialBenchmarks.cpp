#include <benchmark/benchmark.h>

#include <cstring>
#include <string>

#include "Runtime/GfxDevice/NullGfxDevice.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Serialize/StreamReader.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/ShaderPass.h"
#include "Runtime/Shaders/ShaderPassContext.h"
#include "Runtime/Shaders/TestData/ShaderRecordStreams.h"
#include "Tools/ShaderBaker/AuthoredShaders.h"
#include "Tools/ShaderBaker/ShaderBaker.h"

// Material::SetPass on the null device: the same material again, two materials in turn, and a material
// whose render-state property changes before every pass (a rehash each time). The reference is the pass
// applied straight with a prepared sheet and key, which is what a material costs on top of.
namespace
{
class MaterialBenchSetup
{
public:
    MaterialBenchSetup()
    {
        EnsureAllTypesInitialized();
        SetGfxDevice(&m_Device);
        if (gShaderPassContext == nullptr)
            ShaderPassContext::CreateGlobal();
        const AuthoredShader* unlit = &GetAuthoredShaders().front();
        for (const AuthoredShader& authored : GetAuthoredShaders())
        {
            if (std::strcmp(authored.fileName, "Unlit") == 0)
                unlit = &authored;
        }
        BakedShader baked;
        std::string error;
        if (!BakeShader(unlit->description, unlit->glsl, baked, error))
            return;
        shader = static_cast<Shader*>(Object::Produce(&TypeOf::Shader, 0, kMemShader, kCreateObjectDefault));
        struct Reading
        {
            Shader& target;
            void Transfer(StreamReader& transfer) { target.TransferRead(transfer); }
        } reading{*shader};
        ReadShaderRecord<StreamReader>(baked.object, reading);
        shader->AfterDataRead();
        shader->AwakeFromLoad(0);
        first = Material::CreateMaterial(shader, 0);
        second = Material::CreateMaterial(shader, 0);
        second->SetColor(FastPropertyName("_Color"), {0, 1, 0, 1});
    }
    ~MaterialBenchSetup()
    {
        if (first != nullptr)
            DestroyAndFreeObject(first);
        if (second != nullptr)
            DestroyAndFreeObject(second);
        if (shader != nullptr)
            DestroyAndFreeObject(shader);
        SetGfxDevice(nullptr);
    }
    MaterialBenchSetup(const MaterialBenchSetup&) = delete;
    MaterialBenchSetup& operator=(const MaterialBenchSetup&) = delete;

    Shader* shader = nullptr;
    Material* first = nullptr;
    Material* second = nullptr;

private:
    NullGfxDevice m_Device;
};

void BM_MaterialSetPassSameMaterial(benchmark::State& state)
{
    MaterialBenchSetup setup;
    if (setup.first == nullptr)
        return state.SkipWithError("the shader did not bake");
    for (auto _ : state)
        benchmark::DoNotOptimize(setup.first->SetPass(0, *gShaderPassContext));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_MaterialSetPassSameMaterial);

void BM_MaterialSetPassAlternating(benchmark::State& state)
{
    MaterialBenchSetup setup;
    if (setup.first == nullptr)
        return state.SkipWithError("the shader did not bake");
    bool flip = false;
    for (auto _ : state)
    {
        benchmark::DoNotOptimize((flip ? setup.second : setup.first)->SetPass(0, *gShaderPassContext));
        flip = !flip;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_MaterialSetPassAlternating);

void BM_MaterialSetPassAfterStateChange(benchmark::State& state)
{
    MaterialBenchSetup setup;
    if (setup.first == nullptr)
        return state.SkipWithError("the shader did not bake");
    const ShaderLab::IntShader& form = *setup.shader->GetIntShader();
    // A render-state property when the shader has one, so every change rehashes; else the colour.
    const FastPropertyName changed = form.stateProperties.empty()
                                         ? FastPropertyName("_Color")
                                         : FastPropertyName::FromIndex(form.stateProperties[0]);
    float value = 0;
    for (auto _ : state)
    {
        value = value == 0 ? 1.0f : 0.0f;
        setup.first->SetFloat(changed, value);
        benchmark::DoNotOptimize(setup.first->SetPass(0, *gShaderPassContext));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_MaterialSetPassAfterStateChange);

// Reference: the pass applied directly with the material's prepared block.
void BM_MaterialReferencePassApply(benchmark::State& state)
{
    MaterialBenchSetup setup;
    if (setup.first == nullptr)
        return state.SkipWithError("the shader did not bake");
    SharedMaterialData* data = setup.first->AcquireSharedData();
    const ShaderLab::IntShader& form = *setup.shader->GetIntShader();
    ShaderLab::Pass& pass = *form.subShaders[static_cast<size_t>(form.activeSubShader)]->GetPass(0);
    for (auto _ : state)
    {
        ShaderLab::SubProgram* chosen[ShaderLab::kProgramKindCount] = {};
        benchmark::DoNotOptimize(pass.Apply(data->stateKey, &data->properties, *gShaderPassContext, 0, chosen));
    }
    data->Release();
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_MaterialReferencePassApply);
} // namespace
