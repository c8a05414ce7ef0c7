#pragma once

namespace scriptrt
{
struct Class;
}
struct TypeRecord;

// The native class that holds the objects of a managed class of the engine's object hierarchy: the
// class itself or its nearest base whose name a native class bears ("VantoEngine.ScriptableObject"
// answers as NovaBehaviour), provided that both sides agree on being a script class. Null for
// classes outside the hierarchy rooted at "VantoEngine.Object", and for null.
const TypeRecord* GetNativeTypeForScriptClass(const scriptrt::Class* klass);
