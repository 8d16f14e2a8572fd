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

// True when the sample is UTF-8 text that a single-byte code page would
// misread: every sequence well formed (no overlong form, surrogate or
// character past U+10FFFF) and at least one byte over 127. With bCut, the
// sample is the start of a longer file and may end inside a character.
// A sample of ASCII alone reads alike in every locale: false.
bool IsTextUtf8(const void* pBytes, std::size_t nCount, bool bCut = false);

// The locale of the program's threads: US English (its code page is the
// one 8-bit text is read in when no other locale is chosen).
std::uint32_t GetThreadLocale();
