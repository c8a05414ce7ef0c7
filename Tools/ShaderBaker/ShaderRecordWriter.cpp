/*
 * Instantiates the shared record writer for two shader records; an empty vector means that the
 * write did not complete.
 */
#include "Tools/ShaderBaker/ShaderRecordWriter.h"

#include "Runtime/Shaders/SerializedShaderState.h"
#include "Runtime/Shaders/SerializedSubProgram.h"

std::vector<uint8_t> WriteSerializedSubProgram(SerializedSubProgram& program)
{
    return WriteShaderRecord(program);
}

std::vector<uint8_t> WriteSerializedShaderState(SerializedShaderState& state)
{
    return WriteShaderRecord(state);
}
