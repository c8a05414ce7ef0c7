#pragma once

// The virtual operations of GfxDevice in their slot order: the destructor pair is slots 0 and 1, the
// list below starts at 2. The interface declares itself from this list, and recording devices and the
// threaded client generate their overrides from it, so the order lives in one place.
//
// X(slot, Name, ReturnType, (parameters), (arguments), qualifier, kind)
//   kind PURE: every concrete device implements it; BASE: GfxDevice implements it in GfxDevice.cpp;
//   NOOP: GfxDevice returns at once (a value-initialised result: null, false, 0).

// clang-format off
#define VANTO_GFX_DEVICE_SLOTS(X) \
    X(2, InvalidateState, void, (), (), , BASE) \
    X(3, BeforePluginEvent, void, (), (), , BASE) \
    X(4, AfterPluginEvent, void, (), (), , BASE) \
    X(5, GetBackendLevel, int, (), (), const, NOOP) \
    X(6, SetActiveTier, void, (int tier), (tier), , BASE) \
    X(7, SetMaxBufferedFrames, void, (int count), (count), , BASE) \
    X(8, Clear, void, (unsigned clearFlags, const ColorRGBAf* color, float depth, int stencil), (clearFlags, color, depth, stencil), , PURE) \
    X(9, SetInvertProjectionMatrix, void, (bool invert), (invert), , BASE) \
    X(10, BlendBarrier, void, (), (), , NOOP) \
    X(11, CreateBlendState, const DeviceBlendState*, (const BlendStateDesc& desc), (desc), , PURE) \
    X(12, CreateDepthState, const DeviceDepthState*, (const DepthStateDesc& desc), (desc), , PURE) \
    X(13, CreateStencilState, const DeviceStencilState*, (const StencilStateDesc& desc), (desc), , PURE) \
    X(14, CreateRasterState, const DeviceRasterState*, (const RasterStateDesc& desc), (desc), , PURE) \
    X(15, SetBlendState, void, (const DeviceBlendState* state), (state), , PURE) \
    X(16, SetRasterState, void, (const DeviceRasterState* state), (state), , PURE) \
    X(17, SetDepthState, void, (const DeviceDepthState* state), (state), , PURE) \
    X(18, SetStencilState, void, (const DeviceStencilState* state, int stencilRef), (state, stencilRef), , PURE) \
    X(19, SetGlobalStencilRefBits, void, (int bits), (bits), , BASE) \
    X(20, SetSRGBWrite, void, (bool enable), (enable), , PURE) \
    X(21, GetSRGBWrite, bool, (), (), const, PURE) \
    X(22, SetUserBackfaceMode, void, (bool enable), (enable), , PURE) \
    X(23, SetForceCullMode, void, (int cullMode), (cullMode), , PURE) \
    X(24, SetWireframe, void, (bool wireframe), (wireframe), , PURE) \
    X(25, GetWireframe, bool, (), (), const, PURE) \
    X(26, SetWorldMatrixAndType, void, (const Matrix4x4f& matrix, unsigned transformType), (matrix, transformType), , BASE) \
    X(27, SetWorldMatrix, void, (const Matrix4x4f& matrix), (matrix), , BASE) \
    X(28, SetViewMatrix, void, (const Matrix4x4f& matrix), (matrix), , BASE) \
    X(29, SetProjectionMatrix, void, (const Matrix4x4f& matrix), (matrix), , BASE) \
    X(30, UpdateViewProjectionMatrix, void, (), (), , BASE) \
    X(31, GetWorldViewMatrix, const Matrix4x4f&, (), (), , BASE) \
    X(32, GetWorldMatrix, const Matrix4x4f&, (), (), const, BASE) \
    X(33, GetViewMatrix, const Matrix4x4f&, (), (), const, BASE) \
    X(34, GetProjectionMatrix, const Matrix4x4f&, (), (), const, BASE) \
    X(35, GetDeviceProjectionMatrix, const Matrix4x4f&, (), (), const, BASE) \
    X(36, CalculateDeviceProjectionMatrix, void, (Matrix4x4f& matrix, bool usesOpenGLDepthRange, bool invertY), (matrix, usesOpenGLDepthRange, invertY), const, BASE) \
    X(37, SetOddNegativeScale, void, (bool mirrored), (mirrored), , PURE) \
    X(38, SetViewport, void, (const RectInt& rect), (rect), , PURE) \
    X(39, GetViewport, RectInt, (), (), const, PURE) \
    X(40, SetScissorRect, void, (const RectInt& rect), (rect), , PURE) \
    X(41, DisableScissor, void, (), (), , PURE) \
    X(42, IsScissorEnabled, bool, (), (), const, PURE) \
    X(43, GetScissorRect, RectInt, (), (), const, PURE) \
    X(44, SetTextures, void, (int stage, int count, const GfxTextureBinding* bindings), (stage, count, bindings), , PURE) \
    X(45, SetTextureParams, void, (TextureID texture, int dimension, int filterMode, int wrapMode, int anisoLevel, bool hasMipMaps, bool sRGB, float mipBias, int compareMode), (texture, dimension, filterMode, wrapMode, anisoLevel, hasMipMaps, sRGB, mipBias, compareMode), , PURE) \
    X(46, SetShaderPropertiesCopied, void, (const ShaderPropertySheet& properties), (properties), , PURE) \
    X(47, SetShaderPropertiesShared, void, (const ShaderPropertySheet* properties), (properties), , BASE) \
    X(48, CreateGpuProgram, GpuProgram*, (int programType, const GpuProgramSource* source, CreateGpuProgramOutput* output), (programType, source, output), , NOOP) \
    X(49, SetShadersMainThread, void, (SubProgram* const* stages, const ShaderPropertySheet* localProperties, const ShaderPropertySheet* fallbackProperties), (stages, localProperties, fallbackProperties), , PURE) \
    X(50, IsShaderActive, bool, (int stage), (stage), const, PURE) \
    X(51, DestroySubProgram, void, (SubProgram* subProgram), (subProgram), , PURE) \
    X(52, DestroyGpuProgram, void, (GpuProgram* program), (program), , BASE) \
    X(53, UpdateConstantBuffer, void, (int bufferId, size_t size, const void* data), (bufferId, size, data), , NOOP) \
    X(54, CreateIndexBuffer, GfxBuffer*, (), (), , NOOP) \
    X(55, CreateVertexBuffer, GfxBuffer*, (), (), , NOOP) \
    X(56, UpdateBuffer, void, (GfxBuffer* buffer, int usage, int mode, size_t size, const void* data, bool keepData), (buffer, usage, mode, size, data, keepData), , NOOP) \
    X(57, BeginBufferWrite, void*, (GfxBuffer* buffer, size_t offset, size_t size), (buffer, offset, size), , NOOP) \
    X(58, EndBufferWrite, void, (GfxBuffer* buffer, size_t bytesWritten), (buffer, bytesWritten), , NOOP) \
    X(59, DeleteBuffer, void, (GfxBuffer* buffer), (buffer), , NOOP) \
    X(60, GetVertexDeclaration, VertexDeclaration*, (const ChannelInfoArray& layout), (layout), , NOOP) \
    X(61, DrawBuffers, void, (GfxBuffer* indexBuffer, const VertexStreamSource* streams, int streamCount, const DrawBuffersRange* ranges, int rangeCount, VertexDeclaration* declaration, const DrawBuffersExtra* extra), (indexBuffer, streams, streamCount, ranges, rangeCount, declaration, extra), , NOOP) \
    X(62, ScheduleGeometryJobs, void, (GeometryJobFunc jobFunction, const GeometryJobInstruction* instructions, int count), (jobFunction, instructions, count), , BASE) \
    X(63, ScheduleDynamicVBOGeometryJobs, void, (DynamicVBOGeometryJobFunc jobFunction, DynamicVBOCombineFunc combineFunction, void* jobData, int count, int topology, DynamicVBOChunkHandle* chunk), (jobFunction, combineFunction, jobData, count, topology, chunk), , BASE) \
    X(64, EndGeometryJob, void, (unsigned jobHandle), (jobHandle), , BASE) \
    X(65, EndGeometryJobFrame, void, (), (), , BASE) \
    X(66, SyncPendingJobs, void, (), (), , BASE) \
    X(67, BeginDynamicBatching, void, (const ChannelAssignments* channels, unsigned channelMask, unsigned stride, VertexDeclaration* declaration, unsigned maxVertices, unsigned maxIndices, int topology), (channels, channelMask, stride, declaration, maxVertices, maxIndices, topology), , BASE) \
    X(68, DynamicBatchAddMesh, void, (const Matrix4x4f& transform, const VertexDataSource& vertices, unsigned firstVertex, unsigned vertexCount, const uint16_t* indices, unsigned indexCount, int transformFlags), (transform, vertices, firstVertex, vertexCount, indices, indexCount, transformFlags), , BASE) \
    X(69, EndDynamicBatching, void, (unsigned transformType), (transformType), , BASE) \
    X(70, RecordSetPassCall, void, (), (), , BASE) \
    X(71, ReleaseSharedMeshData, void, (ThreadSharedObject* data), (data), , BASE) \
    X(72, ReleaseSharedTextureData, void, (ThreadSharedObject* data), (data), , BASE) \
    X(73, ReleaseSharedObject, void, (ThreadSharedObject* object), (object), , BASE) \
    X(74, CreateGPUSkinPoseBuffer, GPUSkinPoseBuffer*, (), (), , NOOP) \
    X(75, DeleteGPUSkinPoseBuffer, void, (GPUSkinPoseBuffer* poseBuffer), (poseBuffer), , NOOP) \
    X(76, UpdateSkinPoseBuffer, void, (GPUSkinPoseBuffer* poseBuffer, const Matrix4x4f* poses, int boneCount), (poseBuffer, poses, boneCount), , NOOP) \
    X(77, SkinOnGPU, void, (const VertexSkinSource& source, GfxBuffer* sourceVertices, GPUSkinPoseBuffer* poseBuffer, GfxBuffer* destination, const SkinMeshInfo& info), (source, sourceVertices, poseBuffer, destination, info), , NOOP) \
    X(78, CreateRenderColorSurface, RenderSurfaceBase*, (TextureID textureID, int width, int height, int samples, int depth, int dimension, int colorFormat, unsigned createFlags), (textureID, width, height, samples, depth, dimension, colorFormat, createFlags), , BASE) \
    X(79, CreateRenderDepthSurface, RenderSurfaceBase*, (TextureID textureID, int width, int height, int samples, int dimension, int depthFormat, unsigned createFlags), (textureID, width, height, samples, dimension, depthFormat, createFlags), , BASE) \
    X(80, DestroyRenderSurface, void, (RenderSurfaceBase*& surface), (surface), , BASE) \
    X(81, ResolveColorSurface, void, (RenderSurfaceBase* source, RenderSurfaceBase* destination), (source, destination), , PURE) \
    X(82, ResolveDepthIntoTexture, void, (RenderSurfaceBase* color, RenderSurfaceBase* depth), (color, depth), , NOOP) \
    X(83, DiscardContents, void, (RenderSurfaceBase*& surface), (surface), , PURE) \
    X(84, RenderTargetHint, void, (), (), , NOOP) \
    X(85, RenderTargetHint2, void, (RenderSurfaceBase* surface), (surface), , NOOP) \
    X(86, GetActiveRenderColorSurface, RenderSurfaceBase*, (int index), (index), const, PURE) \
    X(87, GetActiveRenderDepthSurface, RenderSurfaceBase*, (), (), const, PURE) \
    X(88, GetActiveRenderTargetCount, int, (), (), const, PURE) \
    X(89, GetActiveRenderTargetWidth, int, (), (), const, BASE) \
    X(90, GetActiveRenderTargetHeight, int, (), (), const, BASE) \
    X(91, GetBackBufferColorSurface, RenderSurfaceBase*, (), (), const, BASE) \
    X(92, GetBackBufferDepthSurface, RenderSurfaceBase*, (), (), const, BASE) \
    X(93, SetBackBufferSurfaces, void, (RenderSurfaceBase* color, RenderSurfaceBase* depth), (color, depth), , BASE) \
    X(94, GetRenderSurfaceStructSize, int, (bool color), (color), const, PURE) \
    X(95, AllocRenderSurface, RenderSurfaceBase*, (bool color), (color), , BASE) \
    X(96, DeallocRenderSurface, void, (RenderSurfaceBase* surface), (surface), , BASE) \
    X(97, CreateColorRenderSurfacePlatform, bool, (RenderSurfaceBase* surface, int colorFormat), (surface, colorFormat), , PURE) \
    X(98, CreateDepthRenderSurfacePlatform, bool, (RenderSurfaceBase* surface, int depthFormat), (surface, depthFormat), , PURE) \
    X(99, DestroyRenderSurfacePlatform, void, (RenderSurfaceBase* surface), (surface), , PURE) \
    X(100, AliasRenderSurface, void, (RenderSurfaceBase* destination, const RenderSurfaceBase* source), (destination, source), , BASE) \
    X(101, AliasRenderSurfaceTexture, void, (RenderSurfaceBase* clone, TextureID sourceTexture), (clone, sourceTexture), , NOOP) \
    X(102, IsValidRenderTargetCount, bool, (int colorCount, int otherCount), (colorCount, otherCount), const, BASE) \
    X(103, SetRenderTargetHintPlatform, void, (RenderSurfaceBase* surface, int hint, int value), (surface, hint, value), , PURE) \
    X(104, AllocTextureID, TextureID, (), (), , BASE) \
    X(105, FreeTextureID, void, (TextureID texture), (texture), , NOOP) \
    X(106, RegisterNativeTexture, void, (TextureID texture, void* nativeTexture, int nativeTarget), (texture, nativeTexture, nativeTarget), , BASE) \
    X(107, UnregisterNativeTexture, void, (TextureID texture), (texture), , BASE) \
    X(108, UploadTexture2D, void, (TextureID texture, int dimension, const void* data, size_t dataSize, int width, int height, int format, int mipCount, unsigned uploadFlags, int usageMode, int colorSpace), (texture, dimension, data, dataSize, width, height, format, mipCount, uploadFlags, usageMode, colorSpace), , PURE) \
    X(109, UploadTextureSubData2D, void, (TextureID texture, const void* data, size_t dataSize, int mipLevel, int x, int y, int width, int height, int format, unsigned uploadFlags, int usageMode, int colorSpace), (texture, data, dataSize, mipLevel, x, y, width, height, format, uploadFlags, usageMode, colorSpace), , PURE) \
    X(110, UploadTextureCube, void, (TextureID texture, const void* data, size_t dataSize, size_t faceDataSize, int size, int format, int mipCount, unsigned uploadFlags, int usageMode, int colorSpace), (texture, data, dataSize, faceDataSize, size, format, mipCount, uploadFlags, usageMode, colorSpace), , PURE) \
    X(111, UploadTexture3D, void, (TextureID texture, const void* data, size_t dataSize, int width, int height, int depth, int format, int mipCount, unsigned uploadFlags), (texture, data, dataSize, width, height, depth, format, mipCount, uploadFlags), , PURE) \
    X(112, DeleteTexture, void, (TextureID texture), (texture), , PURE) \
    X(113, UploadTexture2DArray, void, (TextureID texture, const void* data, size_t dataSize, size_t elementSize, int width, int height, int depth, int format, int mipCount, unsigned uploadFlags, int colorSpace), (texture, data, dataSize, elementSize, width, height, depth, format, mipCount, uploadFlags, colorSpace), , NOOP) \
    X(114, UploadTextureCubeArray, void, (TextureID texture, const void* data, size_t dataSize, size_t elementSize, int width, int height, int depth, int format, int mipCount, unsigned uploadFlags, int colorSpace), (texture, data, dataSize, elementSize, width, height, depth, format, mipCount, uploadFlags, colorSpace), , NOOP) \
    X(115, GenerateMips, void, (RenderSurfaceBase* surface), (surface), , NOOP) \
    X(116, CopyTexture, void, (TextureID source, TextureID destination), (source, destination), , NOOP) \
    X(117, CopyTextureElement, void, (TextureID source, int sourceElement, int sourceMip, TextureID destination, int destinationElement, int destinationMip), (source, sourceElement, sourceMip, destination, destinationElement, destinationMip), , NOOP) \
    X(118, CopyTextureRegion, void, (TextureID source, int sourceElement, int sourceMip, int sourceX, int sourceY, int width, int height, TextureID destination, int destinationElement, int destinationMip, int destinationX, int destinationY), (source, sourceElement, sourceMip, sourceX, sourceY, width, height, destination, destinationElement, destinationMip, destinationX, destinationY), , NOOP) \
    X(119, CreateSparseTexture, bool, (TextureID texture, int width, int height, int format, int mipCount, int colorSpace, int* tileWidth, int* tileHeight), (texture, width, height, format, mipCount, colorSpace, tileWidth, tileHeight), , BASE) \
    X(120, UploadSparseTextureTile, void, (TextureID texture, int tileX, int tileY, int mipLevel, const void* data, size_t dataSize, int dataStride), (texture, tileX, tileY, mipLevel, data, dataSize, dataStride), , NOOP) \
    X(121, IsValidState, bool, (), (), const, PURE) \
    X(122, EndOfFrameCleanup, void, (), (), , NOOP) \
    X(123, BeginFrame, void, (), (), , PURE) \
    X(124, EndFrame, void, (), (), , PURE) \
    X(125, PresentFrame, void, (), (), , PURE) \
    X(126, PresentToScreen, void, (const int* presentArgument), (presentArgument), , BASE) \
    X(127, EndDynamicVBOFrame, void, (unsigned frameStamp), (frameStamp), , BASE) \
    X(128, IsDeviceValid, bool, (), (), const, PURE) \
    X(129, RestoreDevice, bool, (), (), , BASE) \
    X(130, SetIsThreadable, void, (), (), , NOOP) \
    X(131, Flush, void, (), (), , NOOP) \
    X(132, Finish, void, (), (), , PURE) \
    X(133, InsertCPUFence, unsigned, (), (), , NOOP) \
    X(134, GetNextCPUFence, unsigned, (), (), const, NOOP) \
    X(135, WaitOnCPUFence, void, (unsigned fence), (fence), , NOOP) \
    X(136, AcquireThreadOwnership, void, (), (), , NOOP) \
    X(137, ReleaseThreadOwnership, void, (), (), , NOOP) \
    X(138, ImmediateShape, void, (int shape, float centerX, float centerY, float centerZ, float size), (shape, centerX, centerY, centerZ, size), , BASE) \
    X(139, ImmediateVertex, void, (float x, float y, float z), (x, y, z), , BASE) \
    X(140, ImmediateNormal, void, (float x, float y, float z), (x, y, z), , BASE) \
    X(141, ImmediateColor, void, (float r, float g, float b, float a), (r, g, b, a), , BASE) \
    X(142, ImmediateTexCoordAll, void, (float u, float v, float w), (u, v, w), , BASE) \
    X(143, ImmediateTexCoord, void, (int unit, float u, float v, float w), (unit, u, v, w), , BASE) \
    X(144, ImmediateBegin, void, (int topology, const unsigned* channelMask), (topology, channelMask), , BASE) \
    X(145, ImmediateEnd, void, (), (), , BASE) \
    X(146, CaptureScreenshot, bool, (int left, int bottom, int width, int height, uint8_t* rgba), (left, bottom, width, height, rgba), , PURE) \
    X(147, ReadbackImage, bool, (ImageReference& image, int left, int bottom, int width, int height, int destinationX, int destinationY), (image, left, bottom, width, height, destinationX, destinationY), , PURE) \
    X(148, GrabIntoRenderTexture, void, (RenderSurfaceBase* color, RenderSurfaceBase* depth, int x, int y, int width, int height), (color, depth, x, y, width, height), , PURE) \
    X(149, BeforeDrawCall, void, (), (), , PURE) \
    X(150, AfterDrawCall, void, (), (), , NOOP) \
    X(151, OnDeviceCreated, void, (bool callingFromRenderThread), (callingFromRenderThread), , NOOP) \
    X(152, ResetFrameStats, void, (), (), , BASE) \
    X(153, BeginFrameStats, void, (), (), , BASE) \
    X(154, EndFrameStats, void, (), (), , BASE) \
    X(155, SaveStats, void, (), (), , BASE) \
    X(156, RestoreStats, void, (), (), , BASE) \
    X(157, StatsHook, void, (), (), , NOOP) \
    X(158, SetGlobalDepthBias, void, (float bias, float slopeBias), (bias, slopeBias), , BASE) \
    X(159, SetTextureName, void, (TextureID texture, const char* name), (texture, name), , NOOP) \
    X(160, SetRenderSurfaceName, void, (RenderSurfaceBase* surface, const char* name), (surface, name), , NOOP) \
    X(161, SetBufferName, void, (GfxBuffer* buffer, const char* name), (buffer, name), , NOOP) \
    X(162, SetGpuProgramName, void, (GpuProgram* program, const char* name), (program, name), , NOOP) \
    X(163, SetBatchingHint, void, (int kind), (kind), , NOOP) \
    X(164, ReloadResources, void, (), (), , PURE) \
    X(165, SignalRenderThread, void, (), (), , NOOP) \
    X(166, GetDefaultRTFormat, int, (), (), const, NOOP) \
    X(167, GetDefaultHDRRTFormat, int, (), (), const, BASE) \
    X(168, GetNativeDevicePointer, void*, (), (), , NOOP) \
    X(169, GetNativeTextureHandle, void*, (TextureID texture), (texture), , NOOP) \
    X(170, GetNativeBufferPointer, void*, (GfxBuffer* buffer), (buffer), , NOOP) \
    X(171, GetNativeBufferPointer2, void*, (GfxBuffer* buffer), (buffer), , NOOP) \
    X(172, GetNativeComputeBufferPointer, void*, (ComputeBufferID buffer), (buffer), , NOOP) \
    X(173, GetRealRenderSurface, RenderSurfaceBase*, (RenderSurfaceBase* surface), (surface), , BASE) \
    X(174, InvokePluginDeviceEvent, void, (int eventType), (eventType), , BASE) \
    X(175, InvokePluginCallback, void, (GfxPluginRenderCallback callback, int eventId), (callback, eventId), , BASE) \
    X(176, CreateComputeBufferID, ComputeBufferID, (), (), , BASE) \
    X(177, FreeComputeBufferID, void, (ComputeBufferID buffer), (buffer), , NOOP) \
    X(178, SetComputeBufferData, void, (ComputeBufferID buffer, const void* data, size_t size), (buffer, data, size), , NOOP) \
    X(179, GetComputeBufferData, void, (ComputeBufferID buffer, void* destination, size_t size), (buffer, destination, size), , NOOP) \
    X(180, SetComputeBufferCounterValue, void, (ComputeBufferID buffer, unsigned value), (buffer, value), , NOOP) \
    X(181, CopyComputeBufferCount, void, (ComputeBufferID source, ComputeBufferID destination, unsigned destinationOffset), (source, destination, destinationOffset), , NOOP) \
    X(182, SetRandomWriteTargetTexture, void, (int index, TextureID texture), (index, texture), , NOOP) \
    X(183, SetRandomWriteTargetBuffer, void, (int index, ComputeBufferID buffer), (index, buffer), , NOOP) \
    X(184, ClearRandomWriteTargets, void, (), (), , NOOP) \
    X(185, HasRandomWriteTargets, bool, (), (), const, NOOP) \
    X(186, CreateComputeProgram, ComputeProgramHandle, (const uint8_t* code, size_t size), (code, size), , NOOP) \
    X(187, DestroyComputeProgram, void, (ComputeProgramHandle& program), (program), , NOOP) \
    X(188, ResolveComputeProgramResources, void, (ComputeProgramHandle program, ComputeKernelResources* kernel, ComputeConstantBufferList* constantBuffers, ComputeUniformList* uniforms, bool merge), (program, kernel, constantBuffers, uniforms, merge), , NOOP) \
    X(189, CreateComputeConstantBuffers, void, (int count, const unsigned* sizes, ComputeConstantBufferID* outIDs), (count, sizes, outIDs), , NOOP) \
    X(190, DestroyComputeConstantBuffers, void, (int count, const ComputeConstantBufferID* ids), (count, ids), , NOOP) \
    X(191, CreateComputeBuffer, void, (ComputeBufferID buffer, int count, int stride, unsigned flags), (buffer, count, stride, flags), , NOOP) \
    X(192, DestroyComputeBuffer, void, (ComputeBufferID buffer), (buffer), , NOOP) \
    X(193, SetComputeUniforms, void, (ComputeProgramHandle program, const ComputeUniformDesc* uniform, size_t size, const void* data), (program, uniform, size, data), , NOOP) \
    X(194, UpdateComputeConstantBuffers, void, (int count, const ComputeConstantBufferID* ids, unsigned bindMask, size_t dataSize, const uint8_t* data, const unsigned* offsets, const unsigned* sizes, const int* bindPoints), (count, ids, bindMask, dataSize, data, offsets, sizes, bindPoints), , NOOP) \
    X(195, UpdateComputeResources, void, (const ComputeResourceBindings& resources), (resources), , NOOP) \
    X(196, BeginComputeDispatch, void, (ComputeProgramHandle& program), (program), , NOOP) \
    X(197, DispatchComputeProgram, void, (ComputeProgramHandle program, unsigned groupsX, unsigned groupsY, unsigned groupsZ), (program, groupsX, groupsY, groupsZ), , NOOP) \
    X(198, DispatchComputeProgramIndirect, void, (ComputeProgramHandle program, ComputeBufferID arguments, unsigned argumentsOffset), (program, arguments, argumentsOffset), , NOOP) \
    X(199, DrawNullGeometry, void, (int topology, int vertexCount, int instanceCount), (topology, vertexCount, instanceCount), , NOOP) \
    X(200, DrawNullGeometryIndirect, void, (int topology, ComputeBufferID arguments, unsigned argumentsOffset), (topology, arguments, argumentsOffset), , NOOP) \
    X(201, DrawIndexedNullGeometry, void, (int topology, GfxBuffer* indexBuffer, int indexCount, int instanceCount, int baseVertex), (topology, indexBuffer, indexCount, instanceCount, baseVertex), , NOOP) \
    X(202, DrawIndexedNullGeometryIndirect, void, (int topology, GfxBuffer* indexBuffer, ComputeBufferID arguments, unsigned argumentsOffset), (topology, indexBuffer, arguments, argumentsOffset), , NOOP) \
    X(203, SetStereoTarget, void, (int eye), (eye), , NOOP) \
    X(204, SetStereoRenderingMode, void, (int mode), (mode), , NOOP) \
    X(205, ForwardVRDeviceEvent, void, (int eventId, int data), (eventId, data), , BASE) \
    X(206, SupportsFeature206, bool, (), (), const, BASE) \
    X(207, QueryFeature207, uint64_t, (), (), const, NOOP) \
    X(208, QueryFeature208, int, (), (), const, NOOP) \
    X(209, SetCurrentDisplay, void, (int displayIndex), (displayIndex), , NOOP) \
    X(210, AsyncResourceUpload, void, (int timeSliceMs, int bufferSizeMB, unsigned stopTextureID), (timeSliceMs, bufferSizeMB, stopTextureID), , NOOP) \
    X(211, SyncAsyncResourceUpload, void, (unsigned textureID, AsyncUploadCommand* command, int fence, int bufferSizeMB), (textureID, command, fence, bufferSizeMB), , NOOP) \
    X(212, ShouldSyncJobsAfterRender, bool, (), (), const, NOOP) \
    X(213, ShouldEndDynamicVBOFrameAfterRender, bool, (), (), const, BASE) \
    X(214, CopyMatrixState, void, (const GfxDevice& other), (other), , BASE) \
    X(215, ExecuteAsync, void, (int count, GfxDeviceAsyncFunc function, GfxDeviceAsyncCommandArg** commands, void* userData, const JobFence* fence), (count, function, commands, userData, fence), , BASE) \
    X(216, CreateDynamicVBO, DynamicVBO*, (), (), , PURE) \
    X(217, SetRenderTargetsImpl, void, (const RenderTargetSetup& setup), (setup), , PURE)

// The operations GfxThreadableDevice adds after slot 217.
#define VANTO_GFX_THREADABLE_DEVICE_SLOTS(X) \
    X(218, ThreadAttached, void, (bool isRenderThread), (isRenderThread), , NOOP) \
    X(219, SetShadersThreadable, void, (GpuProgram* const* programs, const GpuProgramParameters* const* parameters, const uint8_t* const* parameterData), (programs, parameters, parameterData), , PURE) \
    X(220, InitBackend, bool, (int level), (level), , PURE) \
    X(221, BackendSlot221, void, (), (), , PURE) \
    X(222, BackendSlot222, void, (bool value), (value), , PURE)
// clang-format on

// Slot numbers by name, for tables and recorded call logs.
enum GfxDeviceSlot : int
{
    kGfxSlotDestructor = 0,
    kGfxSlotDeletingDestructor = 1,
#define VANTO_GFX_SLOT_ENUM(slot, Name, Ret, Params, Args, Qual, Kind) kGfxSlot##Name = slot,
    VANTO_GFX_DEVICE_SLOTS(VANTO_GFX_SLOT_ENUM) VANTO_GFX_THREADABLE_DEVICE_SLOTS(VANTO_GFX_SLOT_ENUM)
#undef VANTO_GFX_SLOT_ENUM
        kGfxDeviceSlotCount = 218,
    kGfxThreadableDeviceSlotCount = 223,
};

// The slot's operation name ("Clear"), or "" for a number outside 2-222.
const char* GetGfxDeviceSlotName(int slot);
