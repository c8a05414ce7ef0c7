#pragma once

// The natives of the scripting API's VantoEngine.WWW. The managed object holds one reference of its
// native request in its pointer field from "InitWWW" until "DestroyWWW".

#include "Runtime/Scripting/ScriptingObject.h"

class ICallString;
class WWW;

// The request a managed WWW holds; null when disposed or never started.
WWW* GetWWWOfScriptingObject(ScriptingObject* self);

void WWW_CUSTOM_InitWWW(ScriptingObject* self, ICallString url, ScriptingArray* postData, ScriptingArray* headers);
void WWW_CUSTOM_DestroyWWW(ScriptingObject* self, bool cancel);
ScriptingString* WWW_Get_Custom_PropResponseHeadersString(ScriptingObject* self);
ScriptingArray* WWW_Get_Custom_PropBytes(ScriptingObject* self);
ScriptingObject* WWW_CUSTOM_GetTexture(ScriptingObject* self, bool markNonReadable);
ScriptingString* WWW_Get_Custom_PropError(ScriptingObject* self);
bool WWW_Get_Custom_PropIsDone(ScriptingObject* self);
ScriptingObject* WWW_Get_Custom_PropAssetBundle(ScriptingObject* self);
