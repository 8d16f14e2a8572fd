// IsTextUnicode: whether a sample of a file's bytes is UTF-16 text, as the
// loaders decide before they read a file in a chosen locale; and the locale
// the program's threads read 8-bit text in.
#pragma once

#include <cstddef>
#include <cstdint>

// True when the sample starts with the byte-order mark FF FE, or has an
// even length and more than half of its odd bytes are zero (Latin text in
// UTF-16LE). An empty or one-byte sample is not UTF-16 text.
bool IsTextUnicode(const void* pBytes, std::size_t nCount);

// The locale of the program's threads: US English (its code page is the
// one 8-bit text is read in when no other locale is chosen).
std::uint32_t GetThreadLocale();
