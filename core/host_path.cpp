/*
 * Converts between the core's UTF-16 units and the host's UTF-8 bytes. ToUtf8 walks the units,
 * pairs surrogates into one code point, encodes each point with AppendUtf8, and can also turn "\"
 * into "/". CorePathFromHost decodes UTF-8 back into units and splits code points above 0xFFFF
 * into surrogate pairs. An unpaired surrogate goes out as its own three-byte sequence and is
 * accepted back, so a round trip keeps it.
 */
#include "core/host_path.h"

#include <stdint.h>

namespace {

// Chooses 1 to 4 bytes by the code point's size. For example, 0xE9 gives 0xC0|(0xE9>>6) = 0xC3,
// then 0x80|(0xE9&0x3F) = 0xA9.
void AppendUtf8(uint32_t c, std::string* out) {
    if (c < 0x80) {
        out->push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out->push_back(static_cast<char>(0xC0 | (c >> 6)));
        out->push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out->push_back(static_cast<char>(0xE0 | (c >> 12)));
        out->push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out->push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out->push_back(static_cast<char>(0xF0 | (c >> 18)));
        out->push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out->push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out->push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

bool IsHighSurrogate(uint32_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool IsLowSurrogate(uint32_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

}  // namespace

namespace {

std::string ToUtf8(const wchar_t* path, bool hostSeparators) {
    std::string out;
    for (size_t i = 0; path && path[i]; ++i) {
        // Masking to 16 bits keeps one UTF-16 unit per element where wchar_t is 32 bits wide.
        uint32_t unit = static_cast<uint32_t>(path[i]) & 0xFFFF;
        if (unit == L'\\' && hostSeparators) {
            out.push_back('/');
        } else if (IsHighSurrogate(unit) && IsLowSurrogate(static_cast<uint32_t>(path[i + 1]) & 0xFFFF)) {
            uint32_t low = static_cast<uint32_t>(path[++i]) & 0xFFFF;
            // For example, D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
            AppendUtf8(0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00), &out);
        } else {
            AppendUtf8(unit, &out);
        }
    }
    return out;
}

}  // namespace

std::string Utf8FromCore(const wchar_t* text) { return ToUtf8(text, false); }

std::string HostPathFromCore(const wchar_t* path) { return ToUtf8(path, true); }

int CorePathFromHost(const char* path, std::wstring* out) {
    out->clear();
    const unsigned char* p = reinterpret_cast<const unsigned char*>(path);
    while (*p) {
        uint32_t c = *p;
        // follow is the number of continuation bytes, read from the lead byte's top bits. A stray
        // continuation byte, or a lead byte of 0xF8 or above, gives -1.
        int follow = c < 0x80 ? 0 : (c & 0xE0) == 0xC0 ? 1 : (c & 0xF0) == 0xE0 ? 2 : (c & 0xF8) == 0xF0 ? 3 : -1;
        if (follow < 0) return 0;
        if (follow > 0) c &= 0x3F >> follow;
        for (int i = 1; i <= follow; ++i) {
            // A terminator also fails this test, so a sequence cut short at the end returns 0
            // without reading past it.
            if ((p[i] & 0xC0) != 0x80) return 0;
            c = (c << 6) | (p[i] & 0x3F);
        }
        static const uint32_t kSmallest[] = {0, 0x80, 0x800, 0x10000};
        // For example, C0 80 decodes to 0, which is below 0x80, so this overlong form is refused.
        if (c < kSmallest[follow] || c > 0x10FFFF) return 0;  // overlong or beyond Unicode
        p += follow + 1;
        if (c >= 0x10000) {
            // For example, 0x1F600 - 0x10000 = 0xF600 splits into 0xD800 + 0x3D and 0xDC00 +
            // 0x200.
            out->push_back(static_cast<wchar_t>(0xD800 + ((c - 0x10000) >> 10)));
            out->push_back(static_cast<wchar_t>(0xDC00 + ((c - 0x10000) & 0x3FF)));
        } else {
            out->push_back(static_cast<wchar_t>(c));
        }
    }
    return 1;
}
