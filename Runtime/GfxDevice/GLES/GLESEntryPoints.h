/*
 * Keeps the names and types of the back-end's GL functions in macro lists, from which both the
 * table of pointers and the code that walks it are generated. GLESEntryPoints expands the lists
 * into one member per function, and ForEachGLESEntryPoint expands the same lists into one visitor
 * call per member, so the two cannot drift apart. A loader pairs that walk with a
 * GLESSymbolLookup, asking it for each name and storing the answer through the reference it is
 * given. A pointer stays null when nothing was found for it, so code must check an optional entry
 * before calling it.
 */
#pragma once

#include "Runtime/GfxDevice/GLES/GLESIncludes.h"

// Every GL entry point of the back-end, as X(name, pointer type). The core names are looked up by
// their plain name; the others only through the extension names of ApiGLES::LoadEntryPoints.
#define VANTO_GLES_CORE_ENTRY_POINTS(X)                                                                                \
    /* State */                                                                                                        \
    X(glEnable, PFNGLENABLEPROC)                                                                                       \
    X(glDisable, PFNGLDISABLEPROC)                                                                                     \
    X(glIsEnabled, PFNGLISENABLEDPROC)                                                                                 \
    X(glBlendEquation, PFNGLBLENDEQUATIONPROC)                                                                         \
    X(glBlendEquationSeparate, PFNGLBLENDEQUATIONSEPARATEPROC)                                                         \
    X(glBlendFuncSeparate, PFNGLBLENDFUNCSEPARATEPROC)                                                                 \
    X(glColorMask, PFNGLCOLORMASKPROC)                                                                                 \
    X(glDepthFunc, PFNGLDEPTHFUNCPROC)                                                                                 \
    X(glDepthMask, PFNGLDEPTHMASKPROC)                                                                                 \
    X(glCullFace, PFNGLCULLFACEPROC)                                                                                   \
    X(glFrontFace, PFNGLFRONTFACEPROC)                                                                                 \
    X(glPolygonOffset, PFNGLPOLYGONOFFSETPROC)                                                                         \
    X(glPolygonMode, PFNGLPOLYGONMODEPROC)                                                                             \
    X(glScissor, PFNGLSCISSORPROC)                                                                                     \
    X(glViewport, PFNGLVIEWPORTPROC)                                                                                   \
    X(glStencilFuncSeparate, PFNGLSTENCILFUNCSEPARATEPROC)                                                             \
    X(glStencilOpSeparate, PFNGLSTENCILOPSEPARATEPROC)                                                                 \
    X(glStencilMask, PFNGLSTENCILMASKPROC)                                                                             \
    X(glPixelStorei, PFNGLPIXELSTOREIPROC)                                                                             \
    X(glBlendFuncSeparatei, PFNGLBLENDFUNCSEPARATEIPROC)                                                               \
    X(glBlendEquationi, PFNGLBLENDEQUATIONIPROC)                                                                       \
    X(glBlendEquationSeparatei, PFNGLBLENDEQUATIONSEPARATEIPROC)                                                       \
    X(glColorMaski, PFNGLCOLORMASKIPROC)                                                                               \
    /* Clear, draw, compute */                                                                                         \
    X(glClear, PFNGLCLEARPROC)                                                                                         \
    X(glClearColor, PFNGLCLEARCOLORPROC)                                                                               \
    X(glClearDepthf, PFNGLCLEARDEPTHFPROC)                                                                             \
    X(glClearDepth, PFNGLCLEARDEPTHPROC)                                                                               \
    X(glClearStencil, PFNGLCLEARSTENCILPROC)                                                                           \
    X(glDrawArrays, PFNGLDRAWARRAYSPROC)                                                                               \
    X(glDrawElements, PFNGLDRAWELEMENTSPROC)                                                                           \
    X(glDrawArraysInstanced, PFNGLDRAWARRAYSINSTANCEDPROC)                                                             \
    X(glDrawElementsInstanced, PFNGLDRAWELEMENTSINSTANCEDPROC)                                                         \
    X(glDrawElementsBaseVertex, PFNGLDRAWELEMENTSBASEVERTEXPROC)                                                       \
    X(glDrawElementsInstancedBaseVertex, PFNGLDRAWELEMENTSINSTANCEDBASEVERTEXPROC)                                     \
    X(glDrawArraysIndirect, PFNGLDRAWARRAYSINDIRECTPROC)                                                               \
    X(glDrawElementsIndirect, PFNGLDRAWELEMENTSINDIRECTPROC)                                                           \
    X(glDispatchCompute, PFNGLDISPATCHCOMPUTEPROC)                                                                     \
    X(glDispatchComputeIndirect, PFNGLDISPATCHCOMPUTEINDIRECTPROC)                                                     \
    X(glMemoryBarrier, PFNGLMEMORYBARRIERPROC)                                                                         \
    X(glPatchParameteri, PFNGLPATCHPARAMETERIPROC)                                                                     \
    X(glFinish, PFNGLFINISHPROC)                                                                                       \
    X(glFlush, PFNGLFLUSHPROC)                                                                                         \
    /* Queries and strings */                                                                                          \
    X(glGetError, PFNGLGETERRORPROC)                                                                                   \
    X(glGetIntegerv, PFNGLGETINTEGERVPROC)                                                                             \
    X(glGetIntegeri_v, PFNGLGETINTEGERI_VPROC)                                                                         \
    X(glGetString, PFNGLGETSTRINGPROC)                                                                                 \
    X(glGetStringi, PFNGLGETSTRINGIPROC)                                                                               \
    X(glGetInternalformativ, PFNGLGETINTERNALFORMATIVPROC)                                                             \
    X(glGetTexParameteriv, PFNGLGETTEXPARAMETERIVPROC)                                                                 \
    X(glGetShaderPrecisionFormat, PFNGLGETSHADERPRECISIONFORMATPROC)                                                   \
    X(glGenQueries, PFNGLGENQUERIESPROC)                                                                               \
    X(glDeleteQueries, PFNGLDELETEQUERIESPROC)                                                                         \
    X(glBeginQuery, PFNGLBEGINQUERYPROC)                                                                               \
    X(glEndQuery, PFNGLENDQUERYPROC)                                                                                   \
    X(glGetQueryObjectui64v, PFNGLGETQUERYOBJECTUI64VPROC)                                                             \
    /* Shaders and programs */                                                                                         \
    X(glCreateShader, PFNGLCREATESHADERPROC)                                                                           \
    X(glShaderSource, PFNGLSHADERSOURCEPROC)                                                                           \
    X(glCompileShader, PFNGLCOMPILESHADERPROC)                                                                         \
    X(glDeleteShader, PFNGLDELETESHADERPROC)                                                                           \
    X(glGetShaderiv, PFNGLGETSHADERIVPROC)                                                                             \
    X(glGetShaderInfoLog, PFNGLGETSHADERINFOLOGPROC)                                                                   \
    X(glGetShaderSource, PFNGLGETSHADERSOURCEPROC)                                                                     \
    X(glCreateProgram, PFNGLCREATEPROGRAMPROC)                                                                         \
    X(glDeleteProgram, PFNGLDELETEPROGRAMPROC)                                                                         \
    X(glAttachShader, PFNGLATTACHSHADERPROC)                                                                           \
    X(glLinkProgram, PFNGLLINKPROGRAMPROC)                                                                             \
    X(glUseProgram, PFNGLUSEPROGRAMPROC)                                                                               \
    X(glValidateProgram, PFNGLVALIDATEPROGRAMPROC)                                                                     \
    X(glGetProgramiv, PFNGLGETPROGRAMIVPROC)                                                                           \
    X(glGetProgramInfoLog, PFNGLGETPROGRAMINFOLOGPROC)                                                                 \
    X(glBindAttribLocation, PFNGLBINDATTRIBLOCATIONPROC)                                                               \
    X(glGetAttribLocation, PFNGLGETATTRIBLOCATIONPROC)                                                                 \
    X(glGetActiveAttrib, PFNGLGETACTIVEATTRIBPROC)                                                                     \
    X(glGetActiveUniform, PFNGLGETACTIVEUNIFORMPROC)                                                                   \
    X(glGetUniformLocation, PFNGLGETUNIFORMLOCATIONPROC)                                                               \
    X(glGetUniformiv, PFNGLGETUNIFORMIVPROC)                                                                           \
    X(glGetVertexAttribiv, PFNGLGETVERTEXATTRIBIVPROC)                                                                 \
    X(glGetProgramBinary, PFNGLGETPROGRAMBINARYPROC)                                                                   \
    X(glProgramBinary, PFNGLPROGRAMBINARYPROC)                                                                         \
    X(glProgramParameteri, PFNGLPROGRAMPARAMETERIPROC)                                                                 \
    X(glGetActiveUniformsiv, PFNGLGETACTIVEUNIFORMSIVPROC)                                                             \
    X(glGetUniformBlockIndex, PFNGLGETUNIFORMBLOCKINDEXPROC)                                                           \
    X(glGetActiveUniformBlockiv, PFNGLGETACTIVEUNIFORMBLOCKIVPROC)                                                     \
    X(glGetActiveUniformBlockName, PFNGLGETACTIVEUNIFORMBLOCKNAMEPROC)                                                 \
    X(glUniformBlockBinding, PFNGLUNIFORMBLOCKBINDINGPROC)                                                             \
    X(glGetProgramInterfaceiv, PFNGLGETPROGRAMINTERFACEIVPROC)                                                         \
    X(glGetProgramResourceName, PFNGLGETPROGRAMRESOURCENAMEPROC)                                                       \
    X(glGetProgramResourceiv, PFNGLGETPROGRAMRESOURCEIVPROC)                                                           \
    X(glTransformFeedbackVaryings, PFNGLTRANSFORMFEEDBACKVARYINGSPROC)                                                 \
    /* Uniforms */                                                                                                     \
    X(glUniform1fv, PFNGLUNIFORM1FVPROC)                                                                               \
    X(glUniform1i, PFNGLUNIFORM1IPROC)                                                                                 \
    X(glUniform1iv, PFNGLUNIFORM1IVPROC)                                                                               \
    X(glUniform2fv, PFNGLUNIFORM2FVPROC)                                                                               \
    X(glUniform2iv, PFNGLUNIFORM2IVPROC)                                                                               \
    X(glUniform3fv, PFNGLUNIFORM3FVPROC)                                                                               \
    X(glUniform3iv, PFNGLUNIFORM3IVPROC)                                                                               \
    X(glUniform4fv, PFNGLUNIFORM4FVPROC)                                                                               \
    X(glUniform4iv, PFNGLUNIFORM4IVPROC)                                                                               \
    X(glUniformMatrix3fv, PFNGLUNIFORMMATRIX3FVPROC)                                                                   \
    X(glUniformMatrix4fv, PFNGLUNIFORMMATRIX4FVPROC)                                                                   \
    X(glProgramUniform1fv, PFNGLPROGRAMUNIFORM1FVPROC)                                                                 \
    X(glProgramUniform1iv, PFNGLPROGRAMUNIFORM1IVPROC)                                                                 \
    X(glProgramUniform2fv, PFNGLPROGRAMUNIFORM2FVPROC)                                                                 \
    X(glProgramUniform2iv, PFNGLPROGRAMUNIFORM2IVPROC)                                                                 \
    X(glProgramUniform3fv, PFNGLPROGRAMUNIFORM3FVPROC)                                                                 \
    X(glProgramUniform3iv, PFNGLPROGRAMUNIFORM3IVPROC)                                                                 \
    X(glProgramUniform4fv, PFNGLPROGRAMUNIFORM4FVPROC)                                                                 \
    X(glProgramUniform4iv, PFNGLPROGRAMUNIFORM4IVPROC)                                                                 \
    X(glProgramUniformMatrix2fv, PFNGLPROGRAMUNIFORMMATRIX2FVPROC)                                                     \
    X(glProgramUniformMatrix3fv, PFNGLPROGRAMUNIFORMMATRIX3FVPROC)                                                     \
    X(glProgramUniformMatrix4fv, PFNGLPROGRAMUNIFORMMATRIX4FVPROC)                                                     \
    X(glProgramUniformMatrix2x3fv, PFNGLPROGRAMUNIFORMMATRIX2X3FVPROC)                                                 \
    X(glProgramUniformMatrix3x2fv, PFNGLPROGRAMUNIFORMMATRIX3X2FVPROC)                                                 \
    X(glProgramUniformMatrix2x4fv, PFNGLPROGRAMUNIFORMMATRIX2X4FVPROC)                                                 \
    X(glProgramUniformMatrix4x2fv, PFNGLPROGRAMUNIFORMMATRIX4X2FVPROC)                                                 \
    X(glProgramUniformMatrix3x4fv, PFNGLPROGRAMUNIFORMMATRIX3X4FVPROC)                                                 \
    X(glProgramUniformMatrix4x3fv, PFNGLPROGRAMUNIFORMMATRIX4X3FVPROC)                                                 \
    X(glProgramUniform1uiv, PFNGLPROGRAMUNIFORM1UIVPROC)                                                               \
    X(glProgramUniform2uiv, PFNGLPROGRAMUNIFORM2UIVPROC)                                                               \
    X(glProgramUniform3uiv, PFNGLPROGRAMUNIFORM3UIVPROC)                                                               \
    X(glProgramUniform4uiv, PFNGLPROGRAMUNIFORM4UIVPROC)                                                               \
    /* Vertex input */                                                                                                 \
    X(glVertexAttribPointer, PFNGLVERTEXATTRIBPOINTERPROC)                                                             \
    X(glVertexAttribIPointer, PFNGLVERTEXATTRIBIPOINTERPROC)                                                           \
    X(glVertexAttrib4f, PFNGLVERTEXATTRIB4FPROC)                                                                       \
    X(glEnableVertexAttribArray, PFNGLENABLEVERTEXATTRIBARRAYPROC)                                                     \
    X(glDisableVertexAttribArray, PFNGLDISABLEVERTEXATTRIBARRAYPROC)                                                   \
    X(glBindVertexArray, PFNGLBINDVERTEXARRAYPROC)                                                                     \
    X(glIsVertexArray, PFNGLISVERTEXARRAYPROC)                                                                         \
    X(glDeleteVertexArrays, PFNGLDELETEVERTEXARRAYSPROC)                                                               \
    X(glGenVertexArrays, PFNGLGENVERTEXARRAYSPROC)                                                                     \
    /* Buffers */                                                                                                      \
    X(glGenBuffers, PFNGLGENBUFFERSPROC)                                                                               \
    X(glDeleteBuffers, PFNGLDELETEBUFFERSPROC)                                                                         \
    X(glBindBuffer, PFNGLBINDBUFFERPROC)                                                                               \
    X(glBindBufferBase, PFNGLBINDBUFFERBASEPROC)                                                                       \
    X(glBufferData, PFNGLBUFFERDATAPROC)                                                                               \
    X(glBufferSubData, PFNGLBUFFERSUBDATAPROC)                                                                         \
    X(glMapBufferRange, PFNGLMAPBUFFERRANGEPROC)                                                                       \
    X(glUnmapBuffer, PFNGLUNMAPBUFFERPROC)                                                                             \
    X(glFlushMappedBufferRange, PFNGLFLUSHMAPPEDBUFFERRANGEPROC)                                                       \
    X(glCopyBufferSubData, PFNGLCOPYBUFFERSUBDATAPROC)                                                                 \
    X(glFenceSync, PFNGLFENCESYNCPROC)                                                                                 \
    X(glClientWaitSync, PFNGLCLIENTWAITSYNCPROC)                                                                       \
    X(glDeleteSync, PFNGLDELETESYNCPROC)                                                                               \
    /* Textures and samplers */                                                                                        \
    X(glGenTextures, PFNGLGENTEXTURESPROC)                                                                             \
    X(glDeleteTextures, PFNGLDELETETEXTURESPROC)                                                                       \
    X(glBindTexture, PFNGLBINDTEXTUREPROC)                                                                             \
    X(glActiveTexture, PFNGLACTIVETEXTUREPROC)                                                                         \
    X(glTexImage2D, PFNGLTEXIMAGE2DPROC)                                                                               \
    X(glTexSubImage2D, PFNGLTEXSUBIMAGE2DPROC)                                                                         \
    X(glTexImage3D, PFNGLTEXIMAGE3DPROC)                                                                               \
    X(glTexSubImage3D, PFNGLTEXSUBIMAGE3DPROC)                                                                         \
    X(glCompressedTexImage2D, PFNGLCOMPRESSEDTEXIMAGE2DPROC)                                                           \
    X(glCompressedTexSubImage2D, PFNGLCOMPRESSEDTEXSUBIMAGE2DPROC)                                                     \
    X(glCompressedTexSubImage3D, PFNGLCOMPRESSEDTEXSUBIMAGE3DPROC)                                                     \
    X(glTexStorage2D, PFNGLTEXSTORAGE2DPROC)                                                                           \
    X(glTexStorage3D, PFNGLTEXSTORAGE3DPROC)                                                                           \
    X(glCopyTexImage2D, PFNGLCOPYTEXIMAGE2DPROC)                                                                       \
    X(glCopyTexSubImage2D, PFNGLCOPYTEXSUBIMAGE2DPROC)                                                                 \
    X(glCopyImageSubData, PFNGLCOPYIMAGESUBDATAPROC)                                                                   \
    X(glTexParameteri, PFNGLTEXPARAMETERIPROC)                                                                         \
    X(glTexParameteriv, PFNGLTEXPARAMETERIVPROC)                                                                       \
    X(glTexParameterf, PFNGLTEXPARAMETERFPROC)                                                                         \
    X(glGenerateMipmap, PFNGLGENERATEMIPMAPPROC)                                                                       \
    X(glGenSamplers, PFNGLGENSAMPLERSPROC)                                                                             \
    X(glDeleteSamplers, PFNGLDELETESAMPLERSPROC)                                                                       \
    X(glBindSampler, PFNGLBINDSAMPLERPROC)                                                                             \
    X(glSamplerParameteri, PFNGLSAMPLERPARAMETERIPROC)                                                                 \
    X(glBindImageTexture, PFNGLBINDIMAGETEXTUREPROC)                                                                   \
    /* Framebuffers */                                                                                                 \
    X(glGenFramebuffers, PFNGLGENFRAMEBUFFERSPROC)                                                                     \
    X(glDeleteFramebuffers, PFNGLDELETEFRAMEBUFFERSPROC)                                                               \
    X(glBindFramebuffer, PFNGLBINDFRAMEBUFFERPROC)                                                                     \
    X(glCheckFramebufferStatus, PFNGLCHECKFRAMEBUFFERSTATUSPROC)                                                       \
    X(glFramebufferRenderbuffer, PFNGLFRAMEBUFFERRENDERBUFFERPROC)                                                     \
    X(glFramebufferTexture2D, PFNGLFRAMEBUFFERTEXTURE2DPROC)                                                           \
    X(glFramebufferTextureLayer, PFNGLFRAMEBUFFERTEXTURELAYERPROC)                                                     \
    X(glFramebufferTexture, PFNGLFRAMEBUFFERTEXTUREPROC)                                                               \
    X(glGetFramebufferAttachmentParameteriv, PFNGLGETFRAMEBUFFERATTACHMENTPARAMETERIVPROC)                             \
    X(glGenRenderbuffers, PFNGLGENRENDERBUFFERSPROC)                                                                   \
    X(glDeleteRenderbuffers, PFNGLDELETERENDERBUFFERSPROC)                                                             \
    X(glBindRenderbuffer, PFNGLBINDRENDERBUFFERPROC)                                                                   \
    X(glRenderbufferStorage, PFNGLRENDERBUFFERSTORAGEPROC)                                                             \
    X(glRenderbufferStorageMultisample, PFNGLRENDERBUFFERSTORAGEMULTISAMPLEPROC)                                       \
    X(glBlitFramebuffer, PFNGLBLITFRAMEBUFFERPROC)                                                                     \
    X(glInvalidateFramebuffer, PFNGLINVALIDATEFRAMEBUFFERPROC)                                                         \
    X(glDrawBuffers, PFNGLDRAWBUFFERSPROC)                                                                             \
    X(glDrawBuffer, PFNGLDRAWBUFFERPROC)                                                                               \
    X(glReadBuffer, PFNGLREADBUFFERPROC)                                                                               \
    X(glReadPixels, PFNGLREADPIXELSPROC)                                                                               \
    /* Transform feedback */                                                                                           \
    X(glBeginTransformFeedback, PFNGLBEGINTRANSFORMFEEDBACKPROC)                                                       \
    X(glEndTransformFeedback, PFNGLENDTRANSFORMFEEDBACKPROC)                                                           \
    X(glBindTransformFeedback, PFNGLBINDTRANSFORMFEEDBACKPROC)                                                         \
    X(glDeleteTransformFeedbacks, PFNGLDELETETRANSFORMFEEDBACKSPROC)                                                   \
    X(glGenTransformFeedbacks, PFNGLGENTRANSFORMFEEDBACKSPROC)

// These functions come from extensions or have an extension form, so a context may well lack them.
// Some names carry a vendor suffix and some do not: glMapBufferOES is spelled as its extension
// exports it, while glObjectLabel is a plain name beside the separate glLabelObjectEXT. A name may
// stand in just one of the two lists, because a second mention would declare the same member twice
// and fail to compile. Every line but the last must end in a backslash, and notes inside a list
// must use the block form, since a line comment would swallow the entries joined after it.
#define VANTO_GLES_EXTENSION_ENTRY_POINTS(X)                                                                           \
    X(glFramebufferTexture2DMultisample, PFNGLFRAMEBUFFERTEXTURE2DMULTISAMPLEPROC)                                     \
    X(glResolveMultisampleFramebufferAPPLE, PFNGLRESOLVEMULTISAMPLEFRAMEBUFFERAPPLEPROC)                               \
    X(glMapBufferOES, PFNGLMAPBUFFEROESPROC)                                                                           \
    X(glTexPageCommitment, PFNGLTEXPAGECOMMITMENTPROC)                                                                 \
    X(glBlendBarrier, PFNGLBLENDBARRIERPROC)                                                                           \
    X(glDebugMessageControl, PFNGLDEBUGMESSAGECONTROLPROC)                                                             \
    X(glDebugMessageCallback, PFNGLDEBUGMESSAGECALLBACKPROC)                                                           \
    X(glDebugMessageInsert, PFNGLDEBUGMESSAGEINSERTPROC)                                                               \
    X(glObjectLabel, PFNGLOBJECTLABELPROC)                                                                             \
    X(glGetObjectLabel, PFNGLGETOBJECTLABELPROC)                                                                       \
    X(glPushDebugGroup, PFNGLPUSHDEBUGGROUPPROC)                                                                       \
    X(glPopDebugGroup, PFNGLPOPDEBUGGROUPPROC)                                                                         \
    X(glPushGroupMarkerEXT, PFNGLPUSHGROUPMARKEREXTPROC)                                                               \
    X(glPopGroupMarkerEXT, PFNGLPOPGROUPMARKEREXTPROC)                                                                 \
    X(glLabelObjectEXT, PFNGLLABELOBJECTEXTPROC)                                                                       \
    X(glGetObjectLabelEXT, PFNGLGETOBJECTLABELEXTPROC)

// The full list, core names first. The table and the visitor both expand this macro, so a function
// added to either list gets its member and its visit with no other edit in this header. The core
// list is not a promise of availability: it also holds desktop functions such as glPolygonMode and
// glDrawBuffer, which an ES context need not offer.
#define VANTO_GLES_ENTRY_POINTS(X) VANTO_GLES_CORE_ENTRY_POINTS(X) VANTO_GLES_EXTENSION_ENTRY_POINTS(X)

// One function pointer per entry point, named after its GL function; null until loaded.
struct GLESEntryPoints
{
// Turns X(glEnable, PFNGLENABLEPROC) into the member PFNGLENABLEPROC glEnable = nullptr. The null
// initialiser makes a new table hold no wild pointers, and it lets callers tell a function that
// was not found from one that was.
#define VANTO_GLES_DECLARE_ENTRY(name, type) type name = nullptr;
    // Members are declared in list order, so moving an entry changes the layout of the struct, and
    // everything that includes this header must be rebuilt together. The helper macro is undefined
    // right after use to keep it out of including files.
    VANTO_GLES_ENTRY_POINTS(VANTO_GLES_DECLARE_ENTRY)
#undef VANTO_GLES_DECLARE_ENTRY
};

// Calls visit(name, entry) for every entry point, entry being a reference to the table's pointer.
template <typename Visit> void ForEachGLESEntryPoint(GLESEntryPoints& table, Visit&& visit)
{
// Turns X(glEnable, PFNGLENABLEPROC) into visit("glEnable", table.glEnable). The entry is passed
// as a reference to the member, so assigning to it fills the table. Its type differs from call to
// call, so the visitor needs a generic parameter such as auto&. The name is a string literal, so a
// visitor may keep the pointer for as long as the program runs.
#define VANTO_GLES_VISIT_ENTRY(name, type) visit(#name, table.name);
    // Expands to one plain call per function, in the order of the members, with no way to stop
    // early; what the visitor returns is ignored. The visitor is used by name each time and never
    // forwarded, as an object moved from in the first call could not serve the later ones.
    VANTO_GLES_ENTRY_POINTS(VANTO_GLES_VISIT_ENTRY)
#undef VANTO_GLES_VISIT_ENTRY
}

// Where the loader finds entry points: `symbol` resolves a name in the process image (null when it
// is absent); `extension` asks the driver, and is used only for extensions the context reports.
struct GLESSymbolLookup
{
    // Returns an untyped address, which the loader casts to the pointer type of the entry it
    // fills. That type comes from the macro list and is not checked against the function found, so
    // a wrong type in the list compiles and then fails when called.
    void* (*symbol)(const char* name, void* userData) = nullptr;
    // May be left null when there is no driver to ask, as the capability tests do. Some drivers
    // return an address even for a function they do not support, so a non-null answer alone does
    // not prove that the function can be used.
    void* (*extension)(const char* name, void* userData) = nullptr;
    // Passed as the second argument of the callbacks, so that a lookup can carry state without
    // globals. The struct does not own it: whoever fills it in must keep the object alive while
    // the lookup is in use. The process-wide lookup leaves it null, as its two functions ignore
    // it. Callers also initialise this struct by position, so the order of the three fields
    // matters.
    void* userData = nullptr;
};

// dlsym over the running process (opened once) and the driver's extension lookup.
GLESSymbolLookup GetProcessGLESSymbolLookup();

// Every entry point resolved by name in the process image, once: for code outside the device (the
// shell's surfaces and window) that calls GL on a context it made itself.
const GLESEntryPoints& GetProcessGLESEntryPoints();
