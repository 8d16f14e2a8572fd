// The library's ANSI code page (Windows-1252): single-byte text as it is
// stored in files and tables, turned into the UTF-8 that controls show and
// back. Bytes 0x81, 0x8D, 0x8F, 0x90 and 0x9D, which the code page leaves
// undefined, stand for the control characters of the same number, as the
// system's own conversion has them. Any thread.
#pragma once

#include <string>

namespace codepage
{

// True for the five bytes the code page leaves undefined.
bool IsUndefined(unsigned char c);
// The character of one byte.
std::string AnsiToUtf8(unsigned char c);
// A single-byte text; a zero byte ends it.
std::string AnsiToUtf8(const std::string& strAnsi);
// The single-byte form of a text; a character the code page lacks becomes '?'.
std::string Utf8ToAnsi(const std::string& strUtf8);
// The byte of the first character of strUtf8; -1 when the text is empty or
// its first character has no byte in the code page.
int FirstCharToAnsi(const std::string& strUtf8);
// The first character of strUtf8 (its UTF-8 bytes); empty when empty.
std::string FirstChar(const std::string& strUtf8);

} // namespace codepage
