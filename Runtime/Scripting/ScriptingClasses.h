#pragma once

// Managed classes, methods, fields and type records: lookups by name and queries. Lookups by name
// are slow; callers make them once (core classes record, common classes table, method caches).

#include <cstddef>
#include <cstdint>

#include "Runtime/Core/Containers/EngineString.h"
#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Scripting/ScriptingObject.h"

// The namespace of the engine assembly's classes.
inline constexpr char kEngineNamespace[] = "VantoEngine";

// ---- Classes ------------------------------------------------------------------------------------------
// A name "Outer/Inner" walks nested classes; the namespace applies to the outermost class only.
ScriptingClass* FindScriptingClass(const char* assembly, const char* nameSpace, const char* name);
// As FindScriptingClass; logs "Unable to find type [%s]%s.%s" as an error when missing.
ScriptingClass* RequireScriptingClass(const char* assembly, const char* nameSpace, const char* name);
// No nesting. "mscorlib.dll" searches the core library only; any other name the loaded images whose
// name equals it or equals it with ".dll" appended ("VantoEngine" finds "VantoEngine.dll").
ScriptingClass* FindClassInAssembly(const char* assembly, const char* nameSpace, const char* name);
ScriptingClass* ScriptingClassFromName(const ScriptingImage* image, const char* nameSpace, const char* name);

const char* ScriptingClassGetName(const ScriptingClass* klass);
const char* ScriptingClassGetNamespace(const ScriptingClass* klass);
ScriptingClass* ScriptingClassGetParent(const ScriptingClass* klass);
ScriptingClass* ScriptingClassGetDeclaringType(const ScriptingClass* klass);
ScriptingImage* ScriptingClassGetImage(const ScriptingClass* klass);
const char* ScriptingClassGetAssemblyName(const ScriptingClass* klass);
ScriptingType* ScriptingClassGetType(ScriptingClass* klass);
ScriptingObject* ScriptingClassGetSystemType(ScriptingClass* klass);                      // null for null
ScriptingClass* ScriptingClassFromSystemType(const ScriptingObject* systemType);          // null for null
bool ScriptingClassIsSubclassOf(const ScriptingClass* klass, const ScriptingClass* base); // interfaces count
bool ScriptingClassHasParent(const ScriptingClass* klass, const ScriptingClass* base);    // interfaces do not
bool ScriptingClassIsInterface(const ScriptingClass* klass);
bool ScriptingClassIsAbstract(const ScriptingClass* klass);
bool ScriptingClassIsValueType(const ScriptingClass* klass);
bool ScriptingClassIsEnum(const ScriptingClass* klass);
bool ScriptingClassIsGeneric(const ScriptingClass* klass);  // a generic definition
bool ScriptingClassIsInflated(const ScriptingClass* klass); // a constructed generic
uint32_t ScriptingClassGetFlags(const ScriptingClass* klass);
uint32_t ScriptingClassGetInstanceSize(const ScriptingClass* klass);
// 1, 2, 4 or 8 by kind, an enum's underlying size, a struct's value size, 0 for void, 0xFFFFFFFF
// for classes that cannot be elements.
uint32_t ScriptingClassArrayElementSize(const ScriptingClass* klass);
ScriptingClass* ScriptingClassGetArrayClass(ScriptingClass* elementClass, int rank);
uint32_t ScriptingArrayClassGetElementSize(const ScriptingClass* arrayClass);
bool ScriptingClassHasAttribute(const ScriptingClass* klass, const ScriptingClass* attribute);
// Append this class's own members (bases not included), in the runtime's order.
void ScriptingClassGetMethods(const ScriptingClass* klass, dynamic_array<ScriptingMethod>& methods);
void ScriptingClassGetFields(const ScriptingClass* klass, dynamic_array<ScriptingField*>& fields);
void ScriptingClassGetNestedTypes(const ScriptingClass* klass, dynamic_array<ScriptingClass*>& nested);
ScriptingField* ScriptingClassGetFieldByName(const ScriptingClass* klass, const char* name); // bases too
ScriptingType* ScriptingClassGetEnumBaseType(const ScriptingClass* klass);
bool IsGenericList(const ScriptingClass* klass);                       // the core library's List`1
bool IsGenericDictionary(const ScriptingClass* klass);                 // the core library's Dictionary`2
ScriptingField* GetGenericListItemsField(const ScriptingClass* klass); // null for other classes
// Walks to the base while the class is a generic definition, never past `stop`.
ScriptingClass* ScriptingClassSkipGenericBases(ScriptingClass* klass, const ScriptingClass* stop);

// ---- Methods ------------------------------------------------------------------------------------------
// Flags of ScriptingClassFindMethod.
enum ScriptingMethodFindFlags : uint32_t
{
    kScriptingMethodInstanceOnly = 1,
    kScriptingMethodStaticOnly = 2,
    kScriptingMethodNoParameters = 4,
    kScriptingMethodThisClassOnly = 8,
};
// Any argument count with -1; searches bases; no static/instance filter (instance flag 0).
ScriptingMethod ScriptingClassGetMethodByName(const ScriptingClass* klass, const char* name, int argumentCount);
ScriptingMethod ScriptingClassFindMethod(const ScriptingClass* klass, const char* name, uint32_t flags);
// Each class alone, from `klass` towards its bases, stopping before `stop`.
ScriptingMethod ScriptingClassFindMethodUpTo(const char* name, const ScriptingClass* klass, const ScriptingClass* stop);
ScriptingMethod FindScriptingMethod(const char* assembly, const char* nameSpace, const char* className,
                                    const char* methodName);
// As FindScriptingMethod; logs "Unable to find method %s in [%s]%s.%s" as an error when missing.
ScriptingMethod RequireScriptingMethod(const char* assembly, const char* nameSpace, const char* className,
                                       const char* methodName);
ScriptingMethod FindScriptingMethodInAssembly(const char* assembly, const char* nameSpace, const char* className,
                                              const char* methodName);
const char* ScriptingMethodGetName(ScriptingMethod method);
int ScriptingMethodGetArgumentCount(ScriptingMethod method);
ScriptingType* ScriptingMethodGetArgumentType(ScriptingMethod method, int index);
ScriptingType* ScriptingMethodGetReturnType(ScriptingMethod method);
ScriptingClass* ScriptingMethodGetClass(ScriptingMethod method);
bool ScriptingMethodIsInstance(ScriptingMethod method);
bool ScriptingMethodHasAttribute(ScriptingMethod method, const ScriptingClass* attribute);
// The implementation for the object's class: overrides and interface implementations; others as given.
ScriptingMethod ScriptingObjectGetVirtualMethod(const ScriptingObject* object, ScriptingMethod method);

// ---- Fields and type records ------------------------------------------------------------------------
const char* ScriptingFieldGetName(const ScriptingField* field);
uint32_t ScriptingFieldGetFlags(const ScriptingField* field);
ScriptingClass* ScriptingFieldGetParent(const ScriptingField* field);
uint32_t ScriptingFieldGetOffset(const ScriptingField* field); // header included
ScriptingType* ScriptingFieldGetType(const ScriptingField* field);
bool ScriptingFieldHasAttribute(const ScriptingField* field, const ScriptingClass* attribute);
bool ScriptingFieldIsPublic(const ScriptingField* field);
int ScriptingTypeGetTypeCode(const ScriptingType* type);
ScriptingClass* ScriptingTypeGetClass(const ScriptingType* type);
ScriptingClass* ScriptingTypeGetClassOrElementClass(const ScriptingType* type); // the element class for arrays
// A copy allocated by the runtime; free it with ScriptingFreeText.
char* ScriptingTypeGetName(const ScriptingType* type);
void ScriptingFreeText(char* text);
// "Unsupported enum type '%s' used for field '%s' in class '%s'"; the caller reports it.
EngineString DescribeUnsupportedEnumField(const ScriptingField* field);

// ---- Domain and images --------------------------------------------------------------------------------
scriptrt::Domain* ScriptingDomainGet();
ScriptingImage* ScriptingGetCoreLibraryImage();
const char* ScriptingImageGetName(const ScriptingImage* image);

// ---- Core classes record ---------------------------------------------------------------------------------
// Filled after the assemblies load; a missing entry is logged by the Require lookups and left null.
struct CoreScriptingClasses
{
    ScriptingImage* engineImage = nullptr;
    // System
    ScriptingClass* enumClass = nullptr;
    ScriptingClass* object = nullptr;
    ScriptingClass* intPtr = nullptr;
    ScriptingClass* uInt16 = nullptr;
    ScriptingClass* uInt32 = nullptr;
    ScriptingClass* uInt64 = nullptr;
    ScriptingClass* int16 = nullptr;
    ScriptingClass* int32 = nullptr;
    ScriptingClass* int64 = nullptr;
    ScriptingClass* boolean = nullptr;
    ScriptingClass* multicastDelegate = nullptr;
    ScriptingClass* dateTime = nullptr;
    ScriptingClass* sByte = nullptr;
    ScriptingClass* byte = nullptr;
    ScriptingClass* charClass = nullptr;
    ScriptingClass* string = nullptr;
    ScriptingClass* single = nullptr;
    ScriptingClass* doubleClass = nullptr;
    ScriptingClass* floatArray = nullptr; // one-dimensional array of System.Single
    // System.Collections
    ScriptingClass* iEnumerator = nullptr;
    ScriptingClass* hashtable = nullptr;
    ScriptingClass* arrayList = nullptr;
    ScriptingClass* iDictionary = nullptr;
    ScriptingClass* iList = nullptr;
    ScriptingMethod iEnumeratorMoveNext;
    ScriptingMethod iEnumeratorGetCurrent;
    ScriptingMethod iDisposableDispose; // System.IDisposable
};
// Resolves every entry from the core library, the engine image being `engineImage`.
void FillCoreScriptingClasses(CoreScriptingClasses& classes, ScriptingImage* engineImage);
