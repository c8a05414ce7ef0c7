#pragma once

#include "Shims/AudioKit/Types.h"

// Units of the mix graph and the connections between them. A unit sums its inputs (each scaled by
// its connection's mix) and processes the sum: a bypassed unit passes it through, an inactive one
// gives silence without reading its inputs. Every channel, every group and the output are units;
// units of the caller's own come from System::createDSP.
namespace audiokit
{
class DSP
{
public:
    Result release();
    Result getSystemObject(System** system);
    Result addInput(DSP* input, DSPConnection** connection);
    Result disconnectFrom(DSP* target);
    Result disconnectAll(bool inputs, bool outputs);
    // Takes the unit out of the chain it sits in, joining its inputs to its outputs.
    Result remove();
    Result getNumInputs(int* count);
    Result getNumOutputs(int* count);
    Result getInput(int index, DSP** input, DSPConnection** connection);
    Result getOutput(int index, DSP** output, DSPConnection** connection);
    Result setActive(bool active);
    Result getActive(bool* active);
    Result setBypass(bool bypass);
    Result getBypass(bool* bypass);
    Result setParameter(int index, float value);
    Result getParameter(int index, float* value, char* valueText, int valueTextLength);
    Result getNumParameters(int* count);
    // The description a unit of the caller's own was made with; null for the kit's own units.
    Result getParameterInfo(int index, const DSPParameterDescription** description);
    Result getInfo(char* name, unsigned* version, int* channels, int* configWidth, int* configHeight);
    Result setUserData(void* userData);
    Result getUserData(void** userData);

protected:
    DSP() = default;
    ~DSP() = default;
};

class DSPConnection
{
public:
    Result setMix(float mix);
    Result getMix(float* mix);
    Result getInputUnit(DSP** unit);
    Result getOutputUnit(DSP** unit);

protected:
    DSPConnection() = default;
    ~DSPConnection() = default;
};
} // namespace audiokit
