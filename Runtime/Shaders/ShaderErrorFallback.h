#pragma once

#include <cstdint>
#include <vector>

namespace ShaderLab
{
class PassState;

// The pass whose programs draw in place of a pass that has no usable variant: the first pass of the error
// shader's active sub-shader, handed in by the shader asset code (null until then: nothing is drawn).
void SetErrorShaderPass(const PassState* pass);
const PassState* GetErrorShaderPass();

// Shaders whose programs failed while drawing, by instance identifier, kept for the shader asset code's
// deferred work: a re-check of their unsupported passes, or replacement by the error shader.
enum ShaderFailureQueue : int
{
    kShaderRecheckQueue = 0,
    kShaderReplacementQueue = 1,
};
// Any rendering thread. A shader already queued there is not added again.
void QueueShaderAfterProgramFailure(int32_t shaderInstanceID, ShaderFailureQueue queue);
// Empties the queue and answers what it held, in queueing order.
std::vector<int32_t> TakeQueuedShaders(ShaderFailureQueue queue);
// Whether either queue holds a shader.
bool AnyShaderQueued();
} // namespace ShaderLab
