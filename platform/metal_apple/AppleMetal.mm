// The Metal interface on the Metal framework: each call is the framework's call of the same name. Compiled without
// ARC; a handle owns one reference, taken with retain and given back with release.
#import <Foundation/Foundation.h>
#import <Metal/Metal.h>

#include "platform/Metal.h"

namespace vl::mtl {
namespace {

template <class T>
T objectOf(const Handle& handle) {
    return (__bridge T)handle.get();
}

MTLSize sizeOf(Size3 size) { return MTLSizeMake(size.width, size.height, size.depth); }
MTLOrigin originOf(Origin3 origin) { return MTLOriginMake(origin.x, origin.y, origin.z); }

std::string describe(NSError* error) { return error ? std::string(error.localizedDescription.UTF8String) : ""; }

}  // namespace

Handle::Handle(const Handle& other) : _object(other._object) {
    if (_object) [(__bridge id)_object retain];
}

Handle::~Handle() {
    if (_object) [(__bridge id)_object release];
}

Handle Handle::retain(void* object) {
    if (object) [(__bridge id)object retain];
    return adopt(object);
}

void* Buffer::contents() const {
    id<MTLBuffer> buffer = objectOf<id<MTLBuffer>>(*this);
    return buffer.storageMode == MTLStorageModeShared ? buffer.contents : nullptr;
}
size_t Buffer::length() const { return objectOf<id<MTLBuffer>>(*this).length; }

int Texture::width() const { return static_cast<int>(objectOf<id<MTLTexture>>(*this).width); }
int Texture::height() const { return static_cast<int>(objectOf<id<MTLTexture>>(*this).height); }
int Texture::mipmapLevelCount() const { return static_cast<int>(objectOf<id<MTLTexture>>(*this).mipmapLevelCount); }

Texture Texture::newTextureView(int firstLevel, int levelCount) const {
    id<MTLTexture> texture = objectOf<id<MTLTexture>>(*this);
    return adopting((__bridge void*)[texture newTextureViewWithPixelFormat:texture.pixelFormat
                                                               textureType:texture.textureType
                                                                    levels:NSMakeRange(firstLevel, levelCount)
                                                                    slices:NSMakeRange(0, 1)]);
}

Function Library::newFunction(const char* name) const {
    NSString* text = [[NSString alloc] initWithUTF8String:name];
    id<MTLFunction> function = [objectOf<id<MTLLibrary>>(*this) newFunctionWithName:text];
    [text release];
    return Function::adopting((__bridge void*)function);
}

int ComputePipelineState::threadExecutionWidth() const {
    return static_cast<int>(objectOf<id<MTLComputePipelineState>>(*this).threadExecutionWidth);
}
int ComputePipelineState::maxTotalThreadsPerThreadgroup() const {
    return static_cast<int>(objectOf<id<MTLComputePipelineState>>(*this).maxTotalThreadsPerThreadgroup);
}

void ComputeCommandEncoder::setComputePipelineState(const ComputePipelineState& pipeline) {
    [objectOf<id<MTLComputeCommandEncoder>>(*this)
        setComputePipelineState:objectOf<id<MTLComputePipelineState>>(pipeline)];
}
void ComputeCommandEncoder::setBuffer(const Buffer& buffer, size_t offset, int index) {
    [objectOf<id<MTLComputeCommandEncoder>>(*this) setBuffer:objectOf<id<MTLBuffer>>(buffer) offset:offset atIndex:index];
}
void ComputeCommandEncoder::setTexture(const Texture& texture, int index) {
    [objectOf<id<MTLComputeCommandEncoder>>(*this) setTexture:objectOf<id<MTLTexture>>(texture) atIndex:index];
}
void ComputeCommandEncoder::setBytes(const void* bytes, size_t length, int index) {
    [objectOf<id<MTLComputeCommandEncoder>>(*this) setBytes:bytes length:length atIndex:index];
}
void ComputeCommandEncoder::dispatchThreadgroups(Size3 threadgroups, Size3 threadsPerThreadgroup) {
    [objectOf<id<MTLComputeCommandEncoder>>(*this) dispatchThreadgroups:sizeOf(threadgroups)
                                                  threadsPerThreadgroup:sizeOf(threadsPerThreadgroup)];
}
void ComputeCommandEncoder::endEncoding() { [objectOf<id<MTLComputeCommandEncoder>>(*this) endEncoding]; }

void BlitCommandEncoder::copyBuffer(const Buffer& source, size_t sourceOffset, const Buffer& destination,
                                    size_t destinationOffset, size_t size) {
    [objectOf<id<MTLBlitCommandEncoder>>(*this) copyFromBuffer:objectOf<id<MTLBuffer>>(source)
                                                  sourceOffset:sourceOffset
                                                      toBuffer:objectOf<id<MTLBuffer>>(destination)
                                             destinationOffset:destinationOffset
                                                          size:size];
}
void BlitCommandEncoder::copyBufferToTexture(const Buffer& source, size_t sourceOffset, size_t bytesPerRow,
                                             size_t bytesPerImage, Size3 size, const Texture& destination, int slice,
                                             int level, Origin3 origin) {
    [objectOf<id<MTLBlitCommandEncoder>>(*this) copyFromBuffer:objectOf<id<MTLBuffer>>(source)
                                                  sourceOffset:sourceOffset
                                             sourceBytesPerRow:bytesPerRow
                                           sourceBytesPerImage:bytesPerImage
                                                    sourceSize:sizeOf(size)
                                                     toTexture:objectOf<id<MTLTexture>>(destination)
                                              destinationSlice:slice
                                              destinationLevel:level
                                             destinationOrigin:originOf(origin)];
}
void BlitCommandEncoder::copyTextureToBuffer(const Texture& source, int slice, int level, Origin3 origin, Size3 size,
                                             const Buffer& destination, size_t destinationOffset, size_t bytesPerRow,
                                             size_t bytesPerImage) {
    [objectOf<id<MTLBlitCommandEncoder>>(*this) copyFromTexture:objectOf<id<MTLTexture>>(source)
                                                    sourceSlice:slice
                                                    sourceLevel:level
                                                   sourceOrigin:originOf(origin)
                                                     sourceSize:sizeOf(size)
                                                       toBuffer:objectOf<id<MTLBuffer>>(destination)
                                              destinationOffset:destinationOffset
                                         destinationBytesPerRow:bytesPerRow
                                       destinationBytesPerImage:bytesPerImage];
}
void BlitCommandEncoder::generateMipmaps(const Texture& texture) {
    [objectOf<id<MTLBlitCommandEncoder>>(*this) generateMipmapsForTexture:objectOf<id<MTLTexture>>(texture)];
}
void BlitCommandEncoder::endEncoding() { [objectOf<id<MTLBlitCommandEncoder>>(*this) endEncoding]; }

void CommandBuffer::setLabel(const char* label) {
    NSString* text = [[NSString alloc] initWithUTF8String:label];
    objectOf<id<MTLCommandBuffer>>(*this).label = text;
    [text release];
}
// Encoders and command buffers that the framework hands out are autoreleased: the reference retains its own.
ComputeCommandEncoder CommandBuffer::computeCommandEncoder() {
    return ComputeCommandEncoder::retained((__bridge void*)[objectOf<id<MTLCommandBuffer>>(*this) computeCommandEncoder]);
}
BlitCommandEncoder CommandBuffer::blitCommandEncoder() {
    return BlitCommandEncoder::retained((__bridge void*)[objectOf<id<MTLCommandBuffer>>(*this) blitCommandEncoder]);
}
void CommandBuffer::commit() { [objectOf<id<MTLCommandBuffer>>(*this) commit]; }
void CommandBuffer::waitUntilCompleted() { [objectOf<id<MTLCommandBuffer>>(*this) waitUntilCompleted]; }
CommandBufferStatus CommandBuffer::status() const {
    switch (objectOf<id<MTLCommandBuffer>>(*this).status) {
        case MTLCommandBufferStatusNotEnqueued: return CommandBufferStatus::NotEnqueued;
        case MTLCommandBufferStatusEnqueued: return CommandBufferStatus::Enqueued;
        case MTLCommandBufferStatusCommitted: return CommandBufferStatus::Committed;
        case MTLCommandBufferStatusScheduled: return CommandBufferStatus::Scheduled;
        case MTLCommandBufferStatusCompleted: return CommandBufferStatus::Completed;
        case MTLCommandBufferStatusError: return CommandBufferStatus::Error;
    }
    return CommandBufferStatus::Error;
}
std::string CommandBuffer::errorDescription() const { return describe(objectOf<id<MTLCommandBuffer>>(*this).error); }

Device CommandQueue::device() const {
    return Device::retained((__bridge void*)objectOf<id<MTLCommandQueue>>(*this).device);
}
CommandBuffer CommandQueue::commandBuffer() const {
    return CommandBuffer::retained((__bridge void*)[objectOf<id<MTLCommandQueue>>(*this) commandBuffer]);
}

Device Device::createSystemDefault() { return adopting((__bridge void*)MTLCreateSystemDefaultDevice()); }

CommandQueue Device::newCommandQueue() const {
    return CommandQueue::adopting((__bridge void*)[objectOf<id<MTLDevice>>(*this) newCommandQueue]);
}

Buffer Device::newBuffer(size_t length, StorageMode storage) const {
    const MTLResourceOptions options =
        storage == StorageMode::Shared ? MTLResourceStorageModeShared : MTLResourceStorageModePrivate;
    return Buffer::adopting((__bridge void*)[objectOf<id<MTLDevice>>(*this) newBufferWithLength:length options:options]);
}

Texture Device::newTexture(const TextureDescriptor& descriptor) const {
    MTLTextureDescriptor* d = [[MTLTextureDescriptor alloc] init];
    d.textureType = MTLTextureType2D;
    d.pixelFormat = MTLPixelFormatRGBA32Float;
    d.width = descriptor.width;
    d.height = descriptor.height;
    d.mipmapLevelCount = descriptor.mipmapLevelCount;
    d.usage = (descriptor.shaderRead ? MTLTextureUsageShaderRead : 0) |
              (descriptor.shaderWrite ? MTLTextureUsageShaderWrite : 0);
    d.storageMode = descriptor.storage == StorageMode::Shared ? MTLStorageModeShared : MTLStorageModePrivate;
    id<MTLTexture> texture = [objectOf<id<MTLDevice>>(*this) newTextureWithDescriptor:d];
    [d release];
    return Texture::adopting((__bridge void*)texture);
}

Library Device::newLibrary(const char* source, const CompileOptions& options, std::string& error) const {
    MTLCompileOptions* compileOptions = [[MTLCompileOptions alloc] init];
    if (@available(macOS 15.0, *)) {
        if (options.fastMathMode) compileOptions.mathMode = MTLMathModeFast;
    }
    NSString* text = [[NSString alloc] initWithUTF8String:source];
    NSError* failure = nil;
    id<MTLLibrary> library = [objectOf<id<MTLDevice>>(*this) newLibraryWithSource:text
                                                                          options:compileOptions
                                                                            error:&failure];
    [text release];
    [compileOptions release];
    if (!library) error = describe(failure);
    return Library::adopting((__bridge void*)library);
}

ComputePipelineState Device::newComputePipelineState(const Function& function, std::string& error) const {
    NSError* failure = nil;
    id<MTLComputePipelineState> pipeline =
        [objectOf<id<MTLDevice>>(*this) newComputePipelineStateWithFunction:objectOf<id<MTLFunction>>(function)
                                                                      error:&failure];
    if (!pipeline) error = describe(failure);
    return ComputePipelineState::adopting((__bridge void*)pipeline);
}

}  // namespace vl::mtl
