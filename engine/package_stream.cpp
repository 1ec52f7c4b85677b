#include "engine/package_stream.h"

#include <stdlib.h>
#include <string.h>

#include <new>

#include "LzmaDec.h"

namespace {

// Big enough that large files go out in few writes, small beside the dictionary.
const size_t kDecodeBufferSize = 1 << 20;

void* AllocateBlock(void*, size_t size) { return size ? malloc(size) : nullptr; }
void FreeBlock(void*, void* address) { free(address); }
ISzAlloc g_allocator = {AllocateBlock, FreeBlock};

uint32_t DictionarySize(const unsigned char* properties) {
    return uint32_t(properties[1]) | (uint32_t(properties[2]) << 8) | (uint32_t(properties[3]) << 16) |
           (uint32_t(properties[4]) << 24);
}

// A dictionary larger than the whole output is never reached back into, so the decoder gets
// one no larger than the decoded size: small packages stay small in memory, and properties
// that announce gigabytes cannot make the allocation fail for a stream that needs little.
void CapDictionary(unsigned char* properties, uint32_t decodedSize) {
    uint32_t needed = decodedSize < 4096 ? 4096 : decodedSize;
    uint32_t size = DictionarySize(properties);
    if (size <= needed) return;
    for (int i = 0; i < 4; ++i) properties[1 + i] = static_cast<unsigned char>(needed >> (8 * i));
}

class CLzmaDecoder {
public:
    CLzmaDecoder() { LzmaDec_Construct(&state_); }
    ~CLzmaDecoder() { LzmaDec_Free(&state_, &g_allocator); }
    CLzmaDecoder(const CLzmaDecoder&) = delete;
    CLzmaDecoder& operator=(const CLzmaDecoder&) = delete;

    CLzmaDec* get() { return &state_; }

private:
    CLzmaDec state_;
};

DecodeFault FaultOfResult(SRes result) {
    switch (result) {
    case SZ_ERROR_MEM: return kDecodeNoMemory;
    case SZ_ERROR_UNSUPPORTED: return kDecodeBadProperties;
    default: return kDecodeCorrupt;
    }
}

}  // namespace

const char* DescribeDecodeFault(DecodeFault fault) {
    switch (fault) {
    case kDecodeOk: return "decoded";
    case kDecodeBadProperties: return "the LZMA properties are not valid";
    case kDecodeNoMemory: return "not enough memory to decode";
    case kDecodeCorrupt: return "the compressed data is corrupt";
    case kDecodeEndedEarly: return "the compressed data ends before the decoded size";
    case kDecodeRecords: return "the record area is not valid";
    }
    return "decoding failed";
}

int DecodeRecordArea(const unsigned char* properties, size_t propertiesSize, const unsigned char* stream,
                     size_t streamSize, uint32_t decodedSize, CRecordParser* parser, DecodeFault* fault) {
    DecodeFault ignored;
    if (!fault) fault = &ignored;
    *fault = kDecodeBadProperties;
    if (!properties || propertiesSize != kLzmaPropertiesSize || !parser) return 0;
    if (!stream) streamSize = 0;

    unsigned char capped[kLzmaPropertiesSize];
    memcpy(capped, properties, kLzmaPropertiesSize);
    CapDictionary(capped, decodedSize);
    CLzmaDecoder decoder;
    SRes result = LzmaDec_Allocate(decoder.get(), capped, kLzmaPropertiesSize, &g_allocator);
    if (result != SZ_OK) {
        *fault = FaultOfResult(result);
        return 0;
    }
    LzmaDec_Init(decoder.get());

    size_t bufferSize = decodedSize < kDecodeBufferSize ? decodedSize : kDecodeBufferSize;
    unsigned char* buffer = new (std::nothrow) unsigned char[bufferSize ? bufferSize : 1];
    if (!buffer) {
        *fault = kDecodeNoMemory;
        return 0;
    }

    *fault = kDecodeOk;
    uint32_t produced = 0;
    while (produced < decodedSize) {
        SizeT want = decodedSize - produced < bufferSize ? decodedSize - produced : bufferSize;
        SizeT outLength = want;
        SizeT inLength = streamSize;
        ELzmaStatus status;
        result = LzmaDec_DecodeToBuf(decoder.get(), buffer, &outLength, stream, &inLength, LZMA_FINISH_ANY, &status);
        stream += inLength;
        streamSize -= inLength;
        produced += static_cast<uint32_t>(outLength);
        if (outLength && !parser->Feed(buffer, outLength)) {
            *fault = kDecodeRecords;
            break;
        }
        if (result != SZ_OK) {
            *fault = FaultOfResult(result);
            break;
        }
        if (outLength < want) {
            // Out of input, or an end marker before the decoded size.
            *fault = kDecodeEndedEarly;
            break;
        }
    }
    delete[] buffer;
    if (*fault != kDecodeOk) return 0;
    if (!parser->Finish()) {
        *fault = kDecodeRecords;
        return 0;
    }
    return 1;
}
