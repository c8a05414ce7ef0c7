/*
 * Gives the engine its view of the script runtime's class, method, field and type records. Class
 * lookup by name rests on FindClassInAssembly, which asks the runtime for the core library and the
 * loaded image list for other assemblies; FindScriptingClass adds nested names, and the Require
 * functions add an error on a miss. Method lookup by name ends in SearchMethod, which climbs from
 * a class to its parents. The plain accessors dereference their argument unchecked, so callers
 * must pass a non-null record. FillCoreScriptingClasses uses these lookups to resolve a fixed set
 * of system classes in one pass.
 */
#include "Runtime/Scripting/ScriptingClasses.h"

#include <cstdio>
#include <cstring>

#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Strings/Format.h"
#include "Runtime/Scripting/ScriptingAssemblies.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace
{
constexpr const char* kCoreLibraryName = "mscorlib.dll";
constexpr size_t kNestedNameCapacity = 1024;

// Equal, or equal to the image name without its folder and extension.
bool AssemblyNameMatches(const char* assembly, const char* imageName)
{
    if (std::strcmp(assembly, imageName) == 0)
        return true;
    // Both kinds of slash count as separators. For "Data/Managed/Game.dll" the base becomes
    // "Game.dll" and the compared length 4, so "Game" matches and "Gam" does not.
    const char* base = imageName;
    for (const char* c = imageName; *c != '\0'; ++c)
        if (*c == '/' || *c == '\\')
            base = c + 1;
    // Searching from the base keeps a dot in a folder name from being taken for the extension.
    // Only the last dot cuts, so "A.B.dll" answers to "A.B".
    const char* dot = std::strrchr(base, '.');
    const size_t length = dot != nullptr ? static_cast<size_t>(dot - base) : std::strlen(base);
    return std::strlen(assembly) == length && std::strncmp(assembly, base, length) == 0;
}

// A generic definition still has open type parameters and cannot be invoked as it stands, so
// lookups by name pass over it.
bool IsGenericMethodDefinition(const scriptrt::Method* method)
{
    return (method->flags & scriptrt::kMethodGenericDefinition) != 0;
}

// argumentCount -1 takes any count; flags as ScriptingMethodFindFlags.
ScriptingMethod SearchMethod(const ScriptingClass* klass, const char* name, int argumentCount, uint32_t flags)
{
    // kScriptingMethodThisClassOnly is left out on purpose of the test below: it limits how far
    // the walk climbs, not which methods qualify.
    constexpr uint32_t kFilters =
        kScriptingMethodInstanceOnly | kScriptingMethodStaticOnly | kScriptingMethodNoParameters;
    // The walk starts at the given class, so a method there wins over one of the same name in a
    // parent. Among overloads in one class, the first in the list that passes the checks wins.
    for (; klass != nullptr; klass = klass->parent)
    {
        for (const scriptrt::Method* method : klass->methods)
        {
            if (method->name != name || IsGenericMethodDefinition(method))
                continue;
            if (argumentCount != -1 && method->parameters.size() != static_cast<size_t>(argumentCount))
                continue;
            // Without a filter the handle's isInstance is 0 for instance methods too; only a
            // filtered search fills it from the method.
            if ((flags & kFilters) == 0)
                return ScriptingMethod{method, 0};
            const bool isInstance = !method->IsStatic();
            if ((flags & kScriptingMethodStaticOnly) != 0 && isInstance)
                continue;
            if ((flags & kScriptingMethodInstanceOnly) != 0 && !isInstance)
                continue;
            if ((flags & kScriptingMethodNoParameters) != 0 && !method->parameters.empty())
                continue;
            return ScriptingMethod{method, static_cast<uint8_t>(isInstance ? 1 : 0)};
        }
        // Tested after the methods of the class, so the given class is searched even when climbing
        // is ruled out.
        if ((flags & kScriptingMethodThisClassOnly) != 0)
            break;
    }
    return ScriptingMethod{};
}

// The image is compared as well as the name, so a class of the same name in a game assembly is not
// mistaken for the core one. The namespace is not compared.
bool IsCoreClassNamed(const ScriptingClass* klass, const char* name)
{
    return klass != nullptr && klass->image == scriptrt::GetCoreLibraryImage() && klass->name == name;
}
} // namespace

// ---- Classes ------------------------------------------------------------------------------------------

ScriptingClass* FindClassInAssembly(const char* assembly, const char* nameSpace, const char* name)
{
    if (assembly == nullptr || nameSpace == nullptr || name == nullptr)
        return nullptr;
    // Both "mscorlib" and "mscorlib.dll" match. The answer is final, even when null, and does not
    // depend on the loaded image list being filled.
    if (AssemblyNameMatches(assembly, kCoreLibraryName))
        return scriptrt::ClassFromName(scriptrt::GetCoreLibraryImage(), nameSpace, name);
    const size_t count = GetLoadedScriptingImageCount();
    for (size_t i = 0; i < count; ++i)
    {
        const ScriptingImage* image = GetLoadedScriptingImage(i);
        if (image == nullptr || !AssemblyNameMatches(assembly, scriptrt::ImageGetName(image)))
            continue;
        // A matching image that lacks the class does not end the search, because images from
        // different folders can share a base name.
        if (ScriptingClass* klass = scriptrt::ClassFromName(image, nameSpace, name))
            return klass;
    }
    return nullptr;
}

// Resolves names such as "Outer/Inner": the outermost part is looked up in the assembly, and the
// rest is followed through the nested types one part at a time. The namespace applies to the
// outermost part only, and one missing part makes the whole result null. A null name takes the
// plain path, which returns null for it.
ScriptingClass* FindScriptingClass(const char* assembly, const char* nameSpace, const char* name)
{
    if (name == nullptr || std::strchr(name, '/') == nullptr)
        return FindClassInAssembly(assembly, nameSpace, name);
    char buffer[kNestedNameCapacity];
    // Equality is refused too, because strcpy also writes the terminator: 1023 characters fit,
    // 1024 do not.
    if (std::strlen(name) >= sizeof(buffer))
        return nullptr;
    std::strcpy(buffer, name);
    char* part = buffer;
    // Cannot be null here, since names without a slash have already returned, so the write through
    // it is valid.
    char* slash = std::strchr(part, '/');
    *slash = '\0';
    ScriptingClass* klass = FindClassInAssembly(assembly, nameSpace, part);
    // For "A/B/C" the lookup above found A. The first pass cuts out "B" and finds it in A; the
    // second takes "C", finds no further slash, and the null slash ends the loop once C is
    // resolved.
    while (klass != nullptr && slash != nullptr)
    {
        part = slash + 1;
        slash = std::strchr(part, '/');
        if (slash != nullptr)
            *slash = '\0';
        ScriptingClass* inner = nullptr;
        for (ScriptingClass* nested : klass->nestedTypes)
        {
            if (nested->name == part)
            {
                inner = nested;
                break;
            }
        }
        // Null when no nested type has this name, which ends the loop and becomes the result.
        klass = inner;
    }
    return klass;
}

// Behaves like FindScriptingClass but reports a miss as an error. The result can still be null, so
// callers have to check it.
ScriptingClass* RequireScriptingClass(const char* assembly, const char* nameSpace, const char* name)
{
    ScriptingClass* klass = FindScriptingClass(assembly, nameSpace, name);
    if (klass == nullptr)
        ErrorString(Format("Unable to find type [%s]%s.%s", assembly, nameSpace, name).c_str());
    return klass;
}

ScriptingClass* ScriptingClassFromName(const ScriptingImage* image, const char* nameSpace, const char* name)
{
    return scriptrt::ClassFromName(image, nameSpace, name);
}

const char* ScriptingClassGetName(const ScriptingClass* klass)
{
    return klass->name.c_str();
}

const char* ScriptingClassGetNamespace(const ScriptingClass* klass)
{
    return klass->nameSpace.c_str();
}

ScriptingClass* ScriptingClassGetParent(const ScriptingClass* klass)
{
    return klass->parent;
}

ScriptingClass* ScriptingClassGetDeclaringType(const ScriptingClass* klass)
{
    return klass->declaringType;
}

ScriptingImage* ScriptingClassGetImage(const ScriptingClass* klass)
{
    return klass->image;
}

const char* ScriptingClassGetAssemblyName(const ScriptingClass* klass)
{
    return scriptrt::ImageGetName(klass->image);
}

ScriptingType* ScriptingClassGetType(ScriptingClass* klass)
{
    return scriptrt::ClassGetType(klass);
}

// System.Type objects belong to type records, not to classes, hence the step through the class's
// type. A null class gives null.
ScriptingObject* ScriptingClassGetSystemType(ScriptingClass* klass)
{
    return klass != nullptr ? scriptrt::TypeGetSystemType(scriptrt::ClassGetType(klass)) : nullptr;
}

ScriptingClass* ScriptingClassFromSystemType(const ScriptingObject* systemType)
{
    return scriptrt::ClassFromSystemType(systemType);
}

// Differs from ScriptingClassHasParent only in the last argument of the same runtime check, so the
// two are not interchangeable.
bool ScriptingClassIsSubclassOf(const ScriptingClass* klass, const ScriptingClass* base)
{
    return scriptrt::ClassIsSubclassOf(klass, base, true);
}

bool ScriptingClassHasParent(const ScriptingClass* klass, const ScriptingClass* base)
{
    return scriptrt::ClassIsSubclassOf(klass, base, false);
}

bool ScriptingClassIsInterface(const ScriptingClass* klass)
{
    return (klass->flags & scriptrt::kTypeInterface) != 0;
}

bool ScriptingClassIsAbstract(const ScriptingClass* klass)
{
    return (klass->flags & scriptrt::kTypeAbstract) != 0;
}

bool ScriptingClassIsValueType(const ScriptingClass* klass)
{
    return klass->IsValueType();
}

bool ScriptingClassIsEnum(const ScriptingClass* klass)
{
    return klass->kind == scriptrt::ClassKind::Enum;
}

// True for an open definition only. A class has a single kind, so one that is Inflated, with its
// type arguments filled in, answers false here.
bool ScriptingClassIsGeneric(const ScriptingClass* klass)
{
    return klass->kind == scriptrt::ClassKind::GenericDefinition;
}

bool ScriptingClassIsInflated(const ScriptingClass* klass)
{
    return klass->kind == scriptrt::ClassKind::Inflated;
}

uint32_t ScriptingClassGetFlags(const ScriptingClass* klass)
{
    return klass->flags;
}

uint32_t ScriptingClassGetInstanceSize(const ScriptingClass* klass)
{
    return klass->instanceSize;
}

uint32_t ScriptingClassArrayElementSize(const ScriptingClass* klass)
{
    return scriptrt::ClassArrayElementSize(klass);
}

ScriptingClass* ScriptingClassGetArrayClass(ScriptingClass* elementClass, int rank)
{
    return scriptrt::GetArrayClass(elementClass, rank);
}

// Takes the array class and measures its element class, whereas ScriptingClassArrayElementSize is
// given the element class itself.
uint32_t ScriptingArrayClassGetElementSize(const ScriptingClass* arrayClass)
{
    return scriptrt::ClassArrayElementSize(arrayClass->elementClass);
}

bool ScriptingClassHasAttribute(const ScriptingClass* klass, const ScriptingClass* attribute)
{
    return scriptrt::ClassHasAttribute(klass, attribute);
}

// Appends without clearing, so a caller that reuses the array has to empty it first. Parents are
// not visited, generic definitions are included, and isInstance is 0 in each handle.
void ScriptingClassGetMethods(const ScriptingClass* klass, dynamic_array<ScriptingMethod>& methods)
{
    for (const scriptrt::Method* method : klass->methods)
        methods.push_back(ScriptingMethod{method, 0});
}

// Appends the class's own field list to what the array already holds; a caller that wants
// inherited fields has to climb the parents itself.
void ScriptingClassGetFields(const ScriptingClass* klass, dynamic_array<ScriptingField*>& fields)
{
    for (ScriptingField* field : klass->fields)
        fields.push_back(field);
}

void ScriptingClassGetNestedTypes(const ScriptingClass* klass, dynamic_array<ScriptingClass*>& nested)
{
    for (ScriptingClass* inner : klass->nestedTypes)
        nested.push_back(inner);
}

ScriptingField* ScriptingClassGetFieldByName(const ScriptingClass* klass, const char* name)
{
    return scriptrt::ClassGetFieldFromName(klass, name);
}

ScriptingType* ScriptingClassGetEnumBaseType(const ScriptingClass* klass)
{
    return scriptrt::ClassEnumBaseType(klass);
}

// The digit after the backquote is the number of type parameters, which is part of a generic
// class's name in the runtime: one for List, two for Dictionary.
bool IsGenericList(const ScriptingClass* klass)
{
    return IsCoreClassNamed(klass, "List`1");
}

bool IsGenericDictionary(const ScriptingClass* klass)
{
    return IsCoreClassNamed(klass, "Dictionary`2");
}

// Picks the field by position, not by name, so it depends on the order in which the core library's
// List declares its fields. Index 1 needs at least two fields, hence the size check; a class that
// is not a List gives null.
ScriptingField* GetGenericListItemsField(const ScriptingClass* klass)
{
    if (!IsGenericList(klass) || klass->fields.size() < 2)
        return nullptr;
    return klass->fields[1];
}

// Climbs past open generic definitions and ends at `stop`, at the first class that is not one, or
// at a class without a parent. The result is therefore null only for a null klass, and may still
// be generic if the chain ends there.
ScriptingClass* ScriptingClassSkipGenericBases(ScriptingClass* klass, const ScriptingClass* stop)
{
    while (klass != nullptr && klass != stop && ScriptingClassIsGeneric(klass) && klass->parent != nullptr)
        klass = klass->parent;
    return klass;
}

// ---- Methods ------------------------------------------------------------------------------------------

ScriptingMethod ScriptingClassGetMethodByName(const ScriptingClass* klass, const char* name, int argumentCount)
{
    return SearchMethod(klass, name, argumentCount, 0);
}

// The parameter count is not checked, so among overloads the first that passes the flags is
// returned. kScriptingMethodNoParameters narrows the choice to parameterless ones.
ScriptingMethod ScriptingClassFindMethod(const ScriptingClass* klass, const char* name, uint32_t flags)
{
    return SearchMethod(klass, name, -1, flags);
}

// Climbs by itself because SearchMethod knows no stop class; kScriptingMethodThisClassOnly keeps
// each of its calls to one class. `stop` is exclusive: with C deriving from B, B from A, and A as
// the stop, C and B are searched. A stop that is not among the parents lets the walk run to the
// root.
ScriptingMethod ScriptingClassFindMethodUpTo(const char* name, const ScriptingClass* klass, const ScriptingClass* stop)
{
    for (; klass != nullptr && klass != stop; klass = klass->parent)
    {
        const ScriptingMethod method = SearchMethod(klass, name, -1, kScriptingMethodThisClassOnly);
        if (!method.IsNull())
            return method;
    }
    return ScriptingMethod{};
}

ScriptingMethod FindScriptingMethod(const char* assembly, const char* nameSpace, const char* className,
                                    const char* methodName)
{
    const ScriptingClass* klass = FindScriptingClass(assembly, nameSpace, className);
    return klass != nullptr ? ScriptingClassGetMethodByName(klass, methodName, -1) : ScriptingMethod{};
}

// Uses the Find function for the class, not the Require one, so a missing class yields a single
// message, the same as for a missing method.
ScriptingMethod RequireScriptingMethod(const char* assembly, const char* nameSpace, const char* className,
                                       const char* methodName)
{
    const ScriptingMethod method = FindScriptingMethod(assembly, nameSpace, className, methodName);
    if (method.IsNull())
        ErrorString(
            Format("Unable to find method %s in [%s]%s.%s", methodName, assembly, nameSpace, className).c_str());
    return method;
}

// The class name goes whole to FindClassInAssembly and is not split at slashes;
// FindScriptingMethod is the one that resolves "Outer/Inner".
ScriptingMethod FindScriptingMethodInAssembly(const char* assembly, const char* nameSpace, const char* className,
                                              const char* methodName)
{
    const ScriptingClass* klass = FindClassInAssembly(assembly, nameSpace, className);
    return klass != nullptr ? ScriptingClassGetMethodByName(klass, methodName, -1) : ScriptingMethod{};
}

const char* ScriptingMethodGetName(ScriptingMethod method)
{
    return method.method->name.c_str();
}

int ScriptingMethodGetArgumentCount(ScriptingMethod method)
{
    return static_cast<int>(method.method->parameters.size());
}

// An index outside the parameter list, negative ones included, gives null instead of an
// out-of-range read.
ScriptingType* ScriptingMethodGetArgumentType(ScriptingMethod method, int index)
{
    if (index < 0 || static_cast<size_t>(index) >= method.method->parameters.size())
        return nullptr;
    return method.method->parameters[static_cast<size_t>(index)];
}

ScriptingType* ScriptingMethodGetReturnType(ScriptingMethod method)
{
    return method.method->returnType;
}

ScriptingClass* ScriptingMethodGetClass(ScriptingMethod method)
{
    return method.method->klass;
}

// Asks the method itself, so the answer also holds for handles from an unfiltered search, whose
// isInstance is 0.
bool ScriptingMethodIsInstance(ScriptingMethod method)
{
    return !method.method->IsStatic();
}

bool ScriptingMethodHasAttribute(ScriptingMethod method, const ScriptingClass* attribute)
{
    return scriptrt::MethodHasAttribute(method.method, attribute);
}

// Replaces the method by the one the object's actual class supplies. isInstance is copied from the
// incoming handle, not worked out again.
ScriptingMethod ScriptingObjectGetVirtualMethod(const ScriptingObject* object, ScriptingMethod method)
{
    return ScriptingMethod{scriptrt::ObjectGetVirtualMethod(object, method.method), method.isInstance};
}

// ---- Fields and type records ------------------------------------------------------------------------

const char* ScriptingFieldGetName(const ScriptingField* field)
{
    return field->name.c_str();
}

uint32_t ScriptingFieldGetFlags(const ScriptingField* field)
{
    return field->flags;
}

ScriptingClass* ScriptingFieldGetParent(const ScriptingField* field)
{
    return field->parent;
}

uint32_t ScriptingFieldGetOffset(const ScriptingField* field)
{
    return field->offset;
}

ScriptingType* ScriptingFieldGetType(const ScriptingField* field)
{
    return field->type;
}

bool ScriptingFieldHasAttribute(const ScriptingField* field, const ScriptingClass* attribute)
{
    return scriptrt::FieldHasAttribute(field, attribute);
}

// The low four bits hold the access level as one number, not as independent flags, so they are
// masked out and compared as a whole. A plain bit test would also accept other levels that share a
// bit with public.
bool ScriptingFieldIsPublic(const ScriptingField* field)
{
    return (field->flags & 0xF) == scriptrt::kFieldPublic;
}

int ScriptingTypeGetTypeCode(const ScriptingType* type)
{
    return type->code;
}

ScriptingClass* ScriptingTypeGetClass(const ScriptingType* type)
{
    return type->klass;
}

// Removes one array level only: int[] gives the class of int, and int[][] gives that of int[]. A
// null class is passed on as null.
ScriptingClass* ScriptingTypeGetClassOrElementClass(const ScriptingType* type)
{
    ScriptingClass* klass = type->klass;
    if (klass != nullptr && klass->kind == scriptrt::ClassKind::Array)
        return klass->elementClass;
    return klass;
}

// The caller owns the returned text and hands it back through ScriptingFreeText.
char* ScriptingTypeGetName(const ScriptingType* type)
{
    return scriptrt::TypeGetName(type);
}

void ScriptingFreeText(char* text)
{
    scriptrt::FreeText(text);
}

EngineString DescribeUnsupportedEnumField(const ScriptingField* field)
{
    char* typeName = scriptrt::TypeGetName(field->type);
    // A null type name is replaced by an empty text, because passing null for %s is undefined.
    EngineString text = Format("Unsupported enum type '%s' used for field '%s' in class '%s'",
                               typeName != nullptr ? typeName : "", field->name.c_str(), field->parent->name.c_str());
    // Released only after Format has built the message, which reads the type name.
    scriptrt::FreeText(typeName);
    return text;
}

// ---- Domain and images --------------------------------------------------------------------------------

scriptrt::Domain* ScriptingDomainGet()
{
    return scriptrt::DomainGet();
}

ScriptingImage* ScriptingGetCoreLibraryImage()
{
    return scriptrt::GetCoreLibraryImage();
}

const char* ScriptingImageGetName(const ScriptingImage* image)
{
    return scriptrt::ImageGetName(image);
}

// ---- Core classes record ---------------------------------------------------------------------------------

void FillCoreScriptingClasses(CoreScriptingClasses& classes, ScriptingImage* engineImage)
{
    // Starting from a fresh record keeps classes of an earlier fill from surviving in slots that
    // this one leaves unset.
    classes = CoreScriptingClasses();
    classes.engineImage = engineImage;
    struct Entry
    {
        // A pointer to member, so one table can name the destination of each lookup and the loop
        // below can fill whichever record it is given.
        ScriptingClass* CoreScriptingClasses::*slot;
        const char* nameSpace;
        const char* name;
    };
    static const Entry kEntries[] = {
        {&CoreScriptingClasses::enumClass, "System", "Enum"},
        {&CoreScriptingClasses::object, "System", "Object"},
        {&CoreScriptingClasses::intPtr, "System", "IntPtr"},
        {&CoreScriptingClasses::uInt16, "System", "UInt16"},
        {&CoreScriptingClasses::uInt32, "System", "UInt32"},
        {&CoreScriptingClasses::uInt64, "System", "UInt64"},
        {&CoreScriptingClasses::int16, "System", "Int16"},
        {&CoreScriptingClasses::int32, "System", "Int32"},
        {&CoreScriptingClasses::int64, "System", "Int64"},
        {&CoreScriptingClasses::boolean, "System", "Boolean"},
        {&CoreScriptingClasses::multicastDelegate, "System", "MulticastDelegate"},
        {&CoreScriptingClasses::dateTime, "System", "DateTime"},
        {&CoreScriptingClasses::sByte, "System", "SByte"},
        {&CoreScriptingClasses::byte, "System", "Byte"},
        {&CoreScriptingClasses::charClass, "System", "Char"},
        {&CoreScriptingClasses::string, "System", "String"},
        {&CoreScriptingClasses::single, "System", "Single"},
        {&CoreScriptingClasses::doubleClass, "System", "Double"},
        {&CoreScriptingClasses::iEnumerator, "System.Collections", "IEnumerator"},
        {&CoreScriptingClasses::hashtable, "System.Collections", "Hashtable"},
        {&CoreScriptingClasses::arrayList, "System.Collections", "ArrayList"},
        {&CoreScriptingClasses::iDictionary, "System.Collections", "IDictionary"},
        {&CoreScriptingClasses::iList, "System.Collections", "IList"},
    };
    // A miss is reported and stored as null without ending the loop, so a single run names every
    // missing class of the table.
    for (const Entry& entry : kEntries)
        classes.*entry.slot = RequireScriptingClass(kCoreLibraryName, entry.nameSpace, entry.name);
    // An array class needs its element class, so floatArray keeps its reset value when Single was
    // not found.
    if (classes.single != nullptr)
        classes.floatArray = ScriptingClassGetArrayClass(classes.single, 1);
    classes.iEnumeratorMoveNext =
        RequireScriptingMethod(kCoreLibraryName, "System.Collections", "IEnumerator", "MoveNext");
    // A property is reached through its getter method, which carries the prefix "get_".
    classes.iEnumeratorGetCurrent =
        RequireScriptingMethod(kCoreLibraryName, "System.Collections", "IEnumerator", "get_Current");
    // Dispose is declared by IDisposable, not by the non-generic IEnumerator, so it is looked up
    // there.
    classes.iDisposableDispose = RequireScriptingMethod(kCoreLibraryName, "System", "IDisposable", "Dispose");
}
