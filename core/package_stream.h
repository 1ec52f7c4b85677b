#pragma once
// Streaming decode of a payload package: the LZMA stream is decoded piece by piece into a
// bounded buffer and each piece goes straight to a record parser, so memory stays near the
// dictionary size and the first files exist long before the last byte is decoded.
#include <stddef.h>
#include <stdint.h>

#include "core/package_format.h"

enum DecodeFault {
    kDecodeOk,
    kDecodeNoHeader,       // the package is shorter than its header
    kDecodeBadProperties,  // the properties are not LZMA properties
    kDecodeNoMemory,       // the dictionary or the buffer could not be allocated
    kDecodeCorrupt,        // the decoder met data it cannot decode
    kDecodeEndedEarly,     // the stream ended before the decoded size was reached
    kDecodeRecords,        // the record parser stopped; its fault() says why
};

const char* DescribeDecodeFault(DecodeFault fault);

// Decodes decodedSize bytes from stream (the bytes after the package header) with the given
// properties and hands them to parser, then finishes the parser. Returns 1 when the decoder
// produced the whole decoded size and the parser took every record and ended cleanly.
// Bytes after the point where the decoded size is reached are not looked at. The parser gets
// the area in pieces of at most pieceSize bytes (0: a size that suits large files); the
// outcome never depends on it. The parser runs on a thread of its own, so that writing
// overlaps decoding; with parserThread false it runs on the caller's, piece for piece the
// same (the fuzzer, whose sink writes nothing, would spend its time switching threads).
int DecodeRecordArea(const unsigned char* properties, size_t propertiesSize, const unsigned char* stream,
                     size_t streamSize, uint32_t decodedSize, CRecordParser* parser, DecodeFault* fault,
                     size_t pieceSize = 0, bool parserThread = true);
