/*
 * Provides a graphics device whose results tests can steer and inspect. Making one installs it as
 * the current device and destroying it puts the previous one back, so nested devices must go in
 * reverse order. Words in the source text choose how program creation turns out, and each creation
 * is recorded under a mutex. State objects are shared by descriptor and live as long as the
 * device.
 */
#pragma once

#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "Runtime/GfxDevice/DeviceStateDescs.h"
#include "Runtime/GfxDevice/GfxDeviceTestSupport.h"
#include "Runtime/GfxDevice/GpuProgram.h"
#include "Runtime/GfxDevice/GpuProgramCreation.h"
#include "Runtime/GfxDevice/GpuProgramParameters.h"

// A GPU program of the test device: supported unless its text holds "fail".
class ShaderTestGpuProgram : public GpuProgram
{
public:
    ShaderTestGpuProgram(std::string text, int stage) : m_Text(std::move(text))
    {
        // Searches the member because `text` has already been moved from.
        m_NotSupported = m_Text.find("fail") != std::string::npos;
        m_Stage = stage;
    }
    const std::string& GetText() const { return m_Text; }

private:
    std::string m_Text;
};

// A logging device (renderer kind ES 3 unless told otherwise) that makes test GPU programs, counts their
// creations, keeps one state object per distinct descriptor, and deletes the variants it is handed. It is
// the current device while it lives.
class ShaderTestDevice : public LoggingGfxDevice
{
public:
    explicit ShaderTestDevice(GfxDeviceRenderer renderer = kGfxRendererOpenGLES3x)
    {
        SetRenderer(renderer);
        // Read before the switch; afterwards the current device would be this one, and the
        // destructor would restore it to itself.
        m_Previous = GetUncheckedGfxDevice();
        SetGfxDevice(this);
    }
    ~ShaderTestDevice() override { SetGfxDevice(m_Previous); }

    // The program kind the made programs report (6: a GL program of every stage).
    int programStage = 1;
    int creations = 0;
    int destroyedSubPrograms = 0;
    std::vector<std::string> createdTexts;

    // Render threads create variants' programs at once: what the device writes down is guarded.
    GpuProgram* CreateGpuProgram(int, const GpuProgramSource* source, CreateGpuProgramOutput* output) override
    {
        std::lock_guard<std::mutex> lock(m_ProgramMutex);
        // Recorded ahead of the "null" test below, so a creation that returns nothing still shows
        // in the count and the texts.
        ++creations;
        std::string text(source->text != nullptr ? source->text : "", source->length);
        createdTexts.push_back(text);
        if (output != nullptr)
        {
            // The results are fixed whatever the source: mask 0x9 sets bits 0 and 3, and the names
            // come as 7, then 3.
            output->GetOrCreateInputMask() = 0x9;
            if (output->names != nullptr)
                output->names->assign({7, 3});
        }
        // "null" makes creation itself fail, whereas "fail" yields a program that exists but is
        // marked unsupported.
        if (text.find("null") != std::string::npos)
            return nullptr;
        return new ShaderTestGpuProgram(text, programStage);
    }
    void SetGpuProgramName(GpuProgram* program, const char* name) override
    {
        // Shares the creation lock, so naming a program on one thread cannot overlap a creation on
        // another.
        std::lock_guard<std::mutex> lock(m_ProgramMutex);
        LoggingGfxDevice::SetGpuProgramName(program, name);
    }
    // Matches the `new` in CreateGpuProgram.
    void DestroyGpuProgram(GpuProgram* program) override { delete program; }
    void DestroySubProgram(SubProgram* subProgram) override
    {
        ++destroyedSubPrograms;
        delete subProgram;
    }

    const DeviceBlendState* CreateBlendState(const BlendStateDesc& desc) override { return Intern(m_Blend, desc); }
    const DeviceDepthState* CreateDepthState(const DepthStateDesc& desc) override { return Intern(m_Depth, desc); }
    const DeviceStencilState* CreateStencilState(const StencilStateDesc& desc) override
    {
        return Intern(m_Stencil, desc);
    }
    const DeviceRasterState* CreateRasterState(const RasterStateDesc& desc) override { return Intern(m_Raster, desc); }
    void SetStencilState(const DeviceStencilState* state, int reference) override
    {
        // Noted before forwarding, so a test can read the latest state and reference straight from
        // the device.
        lastStencil = state;
        lastStencilRef = reference;
        LoggingGfxDevice::SetStencilState(state, reference);
    }
    // Counts distinct descriptors: two equal blend descriptors and one depth descriptor give 2.
    size_t StateObjectCount() const { return m_Blend.size() + m_Depth.size() + m_Stencil.size() + m_Raster.size(); }

    const DeviceStencilState* lastStencil = nullptr;
    // Stays -1 until the first SetStencilState.
    int lastStencilRef = -1;

private:
    template <typename Desc> struct DescLess
    {
        // Orders descriptors by their raw bytes, so they need no comparison of their own; two
        // share an object only when all their bytes match.
        bool operator()(const Desc& a, const Desc& b) const { return std::memcmp(&a, &b, sizeof(Desc)) < 0; }
    };
    template <typename Object, typename Desc>
    static const Object* Intern(std::map<Desc, std::unique_ptr<Object>, DescLess<Desc>>& objects, const Desc& desc)
    {
        // A new descriptor inserts an empty pointer, filled just below; a repeated one finds the
        // existing object and gets the same address.
        std::unique_ptr<Object>& object = objects[desc];
        if (object == nullptr)
            object.reset(new Object{desc});
        return object.get();
    }

    std::map<BlendStateDesc, std::unique_ptr<DeviceBlendState>, DescLess<BlendStateDesc>> m_Blend;
    std::map<DepthStateDesc, std::unique_ptr<DeviceDepthState>, DescLess<DepthStateDesc>> m_Depth;
    std::map<StencilStateDesc, std::unique_ptr<DeviceStencilState>, DescLess<StencilStateDesc>> m_Stencil;
    std::map<RasterStateDesc, std::unique_ptr<DeviceRasterState>, DescLess<RasterStateDesc>> m_Raster;
    // Not owned; it must outlive this device, which makes it current again.
    GfxDevice* m_Previous;
    std::mutex m_ProgramMutex;
};
