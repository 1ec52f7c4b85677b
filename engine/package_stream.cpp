#include "engine/package_stream.h"

#include <windows.h>
#include <stdlib.h>
#include <string.h>

#include <atomic>
#include <new>

#include "LzmaDec.h"
#include "base/handles.h"

namespace {

// Big enough that large files go out in few writes, small beside the dictionary.
const size_t kDecodeBufferSize = 1 << 20;

void* AllocateBlock(void*, size_t size) { return size ? malloc(size) : nullptr; }
void FreeBlock(void*, void* address) { free(address); }
ISzAlloc g_allocator = {AllocateBlock, FreeBlock};

// A dictionary larger than the whole output is never reached back into, so the decoder gets
// one no larger than the decoded size: small packages stay small in memory, and properties
// that announce gigabytes cannot make the allocation fail for a stream that needs little.
// The dictionary size is the four bytes after the lc/lp/pb byte.
void CapDictionary(unsigned char* properties, uint32_t decodedSize) {
    uint32_t needed = decodedSize < 4096 ? 4096 : decodedSize;
    if (LoadLittleEndian(properties + 1) > needed) StoreLittleEndian(needed, properties + 1);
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

// Hands decoded pieces to the parser on a thread of its own, so that writing the files
// overlaps decoding: the decoder fills one buffer while the parser writes out the ones before.
// Pieces reach the parser whole and in order; once it stops, later pieces are dropped.
class CPieceWriter {
public:
    explicit CPieceWriter(CRecordParser* parser) : parser_(parser) {}
    ~CPieceWriter() {
        Finish();
        for (unsigned char* buffer : buffers_) delete[] buffer;
    }
    CPieceWriter(const CPieceWriter&) = delete;
    CPieceWriter& operator=(const CPieceWriter&) = delete;

    int Start(size_t bufferSize) {
        for (unsigned char*& buffer : buffers_) {
            buffer = new (std::nothrow) unsigned char[bufferSize ? bufferSize : 1];
            if (!buffer) return 0;
        }
        free_.attach(CreateSemaphoreW(nullptr, kPieces, kPieces, nullptr));
        filled_.attach(CreateSemaphoreW(nullptr, 0, kPieces, nullptr));
        if (!free_ || !filled_) return 0;
        thread_.attach(CreateThread(nullptr, 0, &CPieceWriter::Run, this, 0, nullptr));
        return thread_.valid();
    }

    // Waits until a buffer is free and lends it out until Submit.
    unsigned char* NextFree() {
        WaitForSingleObject(free_.get(), INFINITE);
        return buffers_[produce_];
    }
    void Submit(size_t count) {
        lengths_[produce_] = count;
        produce_ = (produce_ + 1) % kPieces;
        ReleaseSemaphore(filled_.get(), 1, nullptr);
    }
    // Lends back a buffer taken with NextFree without handing it on.
    void Return() { ReleaseSemaphore(free_.get(), 1, nullptr); }
    bool ParserStopped() const { return stopped_; }

    // Sends the end and waits until every piece has been handed on. 1 when the parser took all.
    int Finish() {
        if (thread_) {
            NextFree();
            Submit(0);
            WaitForSingleObject(thread_.get(), INFINITE);
            thread_.reset();
        }
        return !stopped_;
    }

private:
    static const int kPieces = 3;

    static DWORD WINAPI Run(void* self) {
        CPieceWriter* writer = static_cast<CPieceWriter*>(self);
        for (int consume = 0;; consume = (consume + 1) % kPieces) {
            WaitForSingleObject(writer->filled_.get(), INFINITE);
            size_t count = writer->lengths_[consume];
            if (count == 0) return 0;
            if (!writer->stopped_ && !writer->parser_->Feed(writer->buffers_[consume], count)) writer->stopped_ = true;
            ReleaseSemaphore(writer->free_.get(), 1, nullptr);
        }
    }

    CRecordParser* parser_;  // not owned; touched only by the thread while it runs
    unsigned char* buffers_[kPieces] = {};
    size_t lengths_[kPieces] = {};
    int produce_ = 0;
    std::atomic<bool> stopped_{false};
    KernelHandle free_, filled_, thread_;
};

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
    CPieceWriter pieces(parser);
    if (!pieces.Start(bufferSize)) {
        *fault = kDecodeNoMemory;
        return 0;
    }

    *fault = kDecodeOk;
    uint32_t produced = 0;
    while (produced < decodedSize && !pieces.ParserStopped()) {
        SizeT want = decodedSize - produced < bufferSize ? decodedSize - produced : bufferSize;
        SizeT outLength = want;
        SizeT inLength = streamSize;
        ELzmaStatus status;
        unsigned char* buffer = pieces.NextFree();
        result = LzmaDec_DecodeToBuf(decoder.get(), buffer, &outLength, stream, &inLength, LZMA_FINISH_ANY, &status);
        stream += inLength;
        streamSize -= inLength;
        produced += static_cast<uint32_t>(outLength);
        if (outLength)
            pieces.Submit(outLength);
        else
            pieces.Return();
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
    // A piece the parser refused counts before a fault the decoder met later, as if each
    // piece had been parsed the moment it was decoded.
    if (!pieces.Finish()) *fault = kDecodeRecords;
    if (*fault != kDecodeOk) return 0;
    if (!parser->Finish()) {
        *fault = kDecodeRecords;
        return 0;
    }
    return 1;
}
