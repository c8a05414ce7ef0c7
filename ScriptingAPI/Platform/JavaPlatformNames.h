#pragma once

// Every Java name the bridge uses, in one place: classes, members and descriptors of the Java
// platform, and of the reflection helper that the player ships for the bridge.

namespace VantoEngine::JavaNames
{
// What CheckException asks of a pending throwable.
constexpr const char* kThrowableClass = "java/lang/Throwable";
constexpr const char* kThrowableDescription = "toString";
constexpr const char* kThrowableDescriptionDescriptor = "()Ljava/lang/String;";
constexpr const char* kLogClass = "android/util/Log";
constexpr const char* kLogStackTrace = "getStackTraceString";
constexpr const char* kLogStackTraceDescriptor = "(Ljava/lang/Throwable;)Ljava/lang/String;";

// The player's reflection helper, behind the member lookup.
constexpr const char* kReflectionHelperClass = "com/vanto/engine/ReflectionHelper";
constexpr const char* kLookupConstructor = "getConstructorID";
constexpr const char* kLookupConstructorDescriptor =
    "(Ljava/lang/Class;Ljava/lang/String;)Ljava/lang/reflect/Constructor;";
constexpr const char* kLookupMethod = "getMethodID";
constexpr const char* kLookupMethodDescriptor =
    "(Ljava/lang/Class;Ljava/lang/String;Ljava/lang/String;Z)Ljava/lang/reflect/Method;";
constexpr const char* kLookupField = "getFieldID";
constexpr const char* kLookupFieldDescriptor =
    "(Ljava/lang/Class;Ljava/lang/String;Ljava/lang/String;Z)Ljava/lang/reflect/Field;";
constexpr const char* kNewProxyInstance = "newProxyInstance";
constexpr const char* kNewProxyInstanceDescriptor = "(ILjava/lang/Class;)Ljava/lang/Object;";

// Descriptors and names of the platform's classes.
constexpr const char* kObjectDescriptor = "Ljava/lang/Object;";
constexpr const char* kStringDescriptor = "Ljava/lang/String;";
constexpr const char* kRunnableDescriptor = "Ljava/lang/Runnable;";
constexpr const char* kClassDescriptor = "Ljava/lang/Class;";
constexpr const char* kObjectClass = "java/lang/Object";
constexpr const char* kStringClass = "java/lang/String";
constexpr const char* kClassClass = "java/lang/Class";
constexpr const char* kRunnableInterface = "java.lang.Runnable";
constexpr const char* kConstructorName = "<init>";
constexpr const char* kGetName = "getName";
constexpr const char* kGetClass = "getClass";
constexpr const char* kClassForName = "forName";

// Descriptor grammar.
constexpr const char* kClassPrefix = "L";
constexpr const char* kClassSuffix = ";";
constexpr const char* kVoidClosing = ")V";
// A primitive the Java side has no counterpart for: no descriptor.
constexpr const char* kUnmappedPrimitive = "";
} // namespace VantoEngine::JavaNames
