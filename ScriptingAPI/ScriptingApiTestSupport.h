#pragma once

// What the scripting API's tests share: the text of a raised managed exception.

#include "Runtime/Scripting/ScriptingExceptionTestSupport.h"

namespace scriptingapitests
{
using scriptingtests::Raised;
} // namespace scriptingapitests
