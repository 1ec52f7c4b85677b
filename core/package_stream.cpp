#include "core/package_stream.h"

#include <stdlib.h>
#include <string.h>

#include <atomic>
#include <memory>
#include <new>

#include "LzmaDec.h"
#include "core/core_thread.h"

namespace {

// The decoder's output per call, and the usual piece: big enough that large files go out in
// few writes, small beside the dictionary.
const size_t kDecodeStep = 1 << 20;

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
// Without a thread, each piece is parsed the moment it is submitted.
class CPieceWriter {
public:
    explicit CPieceWriter(CRecordParser* parser) : parser_(parser) {}
    ~CPieceWriter() {
        Finish();
        for (unsigned char* buffer : buffers_) delete[] buffer;
    }
    CPieceWriter(const CPieceWriter&) = delete;
    CPieceWriter& operator=(const CPieceWriter&) = delete;

    int Start(size_t bufferSize, bool ownThread) {
        threaded_ = ownThread;
        for (unsigned char*& buffer : buffers_) {
            buffer = new (std::nothrow) unsigned char[bufferSize ? bufferSize : 1];
            if (!buffer) return 0;
        }
        if (!threaded_) return 1;
        if (!free_.Create(kPieces, kPieces) || !filled_.Create(0, kPieces)) return 0;
        return thread_.Start(&CPieceWriter::Run, this);
    }

    // Waits until a buffer is free and lends it out until Submit.
    unsigned char* NextFree() {
        if (threaded_) free_.Wait();
        return buffers_[produce_];
    }
    void Submit(size_t count) {
        if (!threaded_) {
            if (!stopped_ && !parser_->Feed(buffers_[produce_], count)) stopped_ = true;
            return;
        }
        lengths_[produce_] = count;
        produce_ = (produce_ + 1) % kPieces;
        filled_.Release();
    }
    // Lends back a buffer taken with NextFree without handing it on.
    void Return() {
        if (threaded_) free_.Release();
    }
    bool ParserStopped() const { return stopped_; }

    // Sends the end and waits until every piece has been handed on. 1 when the parser took all.
    int Finish() {
        if (threaded_ && thread_.Started()) {
            NextFree();
            Submit(0);
            thread_.Join();
        }
        return !stopped_;
    }

private:
    static const int kPieces = 3;

    static void Run(void* self) {
        CPieceWriter* writer = static_cast<CPieceWriter*>(self);
        for (int consume = 0;; consume = (consume + 1) % kPieces) {
            writer->filled_.Wait();
            size_t count = writer->lengths_[consume];
            if (count == 0) return;
            if (!writer->stopped_ && !writer->parser_->Feed(writer->buffers_[consume], count)) writer->stopped_ = true;
            writer->free_.Release();
        }
    }

    CRecordParser* parser_;  // not owned; touched only by the thread while it runs
    unsigned char* buffers_[kPieces] = {};
    size_t lengths_[kPieces] = {};
    int produce_ = 0;
    bool threaded_ = true;
    std::atomic<bool> stopped_{false};
    CCoreSemaphore free_, filled_;
    CCoreThread thread_;  // last: joined before the semaphores and buffers go
};

// Cuts the decoder's output into the writer's pieces. Output for a step that fits in the
// current piece is decoded straight into it; otherwise it goes through a staging buffer and is
// copied across as many pieces as it covers.
class CPieceFiller {
public:
    // stagingSize: the most a decoder call yields.
    CPieceFiller(CPieceWriter* pieces, size_t pieceSize, size_t stagingSize)
        : pieces_(pieces), pieceSize_(pieceSize), stagingSize_(stagingSize) {}
    CPieceFiller(const CPieceFiller&) = delete;
    CPieceFiller& operator=(const CPieceFiller&) = delete;

    // Room for want bytes of output; null when no staging buffer could be had.
    unsigned char* Target(size_t want) {
        if (!piece_) {
            piece_ = pieces_->NextFree();
            used_ = 0;
        }
        if (want <= pieceSize_ - used_) {
            staged_ = false;
            return piece_ + used_;
        }
        if (!staging_) {
            staging_.reset(new (std::nothrow) unsigned char[stagingSize_]);
            if (!staging_) return nullptr;
        }
        staged_ = true;
        return staging_.get();
    }

    // The decoder wrote count bytes where Target pointed.
    void Filled(size_t count) {
        if (!staged_) {
            used_ += count;
            SubmitIfFull();
            return;
        }
        for (size_t done = 0; done < count;) {
            if (!piece_) {
                piece_ = pieces_->NextFree();
                used_ = 0;
            }
            size_t take = count - done < pieceSize_ - used_ ? count - done : pieceSize_ - used_;
            memcpy(piece_ + used_, staging_.get() + done, take);
            used_ += take;
            done += take;
            SubmitIfFull();
        }
    }

    // Hands on a partly filled piece, or lends back an empty one.
    void Flush() {
        if (!piece_) return;
        if (used_)
            pieces_->Submit(used_);
        else
            pieces_->Return();
        piece_ = nullptr;
    }

private:
    void SubmitIfFull() {
        if (piece_ && used_ == pieceSize_) {
            pieces_->Submit(used_);
            piece_ = nullptr;
        }
    }

    CPieceWriter* pieces_;  // not owned
    size_t pieceSize_;
    size_t stagingSize_;
    unsigned char* piece_ = nullptr;  // lent by pieces_ until submitted
    size_t used_ = 0;
    std::unique_ptr<unsigned char[]> staging_;
    bool staged_ = false;
};

}  // namespace

const char* DescribeDecodeFault(DecodeFault fault) {
    switch (fault) {
    case kDecodeOk: return "decoded";
    case kDecodeNoHeader: return "the package is shorter than its header";
    case kDecodeBadProperties: return "the LZMA properties are not valid";
    case kDecodeNoMemory: return "not enough memory to decode";
    case kDecodeCorrupt: return "the compressed data is corrupt";
    case kDecodeEndedEarly: return "the compressed data ends before the decoded size";
    case kDecodeRecords: return "the record area is not valid";
    }
    return "decoding failed";
}

int DecodeRecordArea(const unsigned char* properties, size_t propertiesSize, const unsigned char* stream,
                     size_t streamSize, uint32_t decodedSize, CRecordParser* parser, DecodeFault* fault,
                     size_t pieceSize, bool parserThread) {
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

    if (pieceSize == 0) pieceSize = kDecodeStep;
    size_t bufferSize = decodedSize < pieceSize ? decodedSize : pieceSize;
    CPieceWriter pieces(parser);
    if (!pieces.Start(bufferSize, parserThread)) {
        *fault = kDecodeNoMemory;
        return 0;
    }
    CPieceFiller filler(&pieces, bufferSize, decodedSize < kDecodeStep ? decodedSize : kDecodeStep);

    *fault = kDecodeOk;
    uint32_t produced = 0;
    while (produced < decodedSize && !pieces.ParserStopped()) {
        // Each call ends at the next step boundary of the area, whatever the piece size: where
        // the calls end decides how much a stream that turns out corrupt yields before the
        // error, and that must not depend on how the area is handed on.
        SizeT want = kDecodeStep - produced % kDecodeStep;
        if (want > decodedSize - produced) want = decodedSize - produced;
        unsigned char* target = filler.Target(want);
        if (!target) {
            *fault = kDecodeNoMemory;
            break;
        }
        SizeT outLength = want;
        SizeT inLength = streamSize;
        ELzmaStatus status;
        result = LzmaDec_DecodeToBuf(decoder.get(), target, &outLength, stream, &inLength, LZMA_FINISH_ANY, &status);
        stream += inLength;
        streamSize -= inLength;
        produced += static_cast<uint32_t>(outLength);
        filler.Filled(outLength);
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
    filler.Flush();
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
