// The one decoding of report layout files (.ZMT). Layouts are UTF-8 text:
// the system's texts are UTF-8 from the database to the printed page, the
// shipped layouts are plain ASCII (which UTF-8 reads unchanged), and any
// editor on this system writes UTF-8. Both readers of a layout go through
// LayoutText: the format list for the title line and the layout processor
// for every token, so a title and the text it prints never disagree.
// Any thread.
#pragma once

#include "QORDB32/Text.h"

#include <cstddef>
#include <string>

// The text of nLength bytes of a layout: valid UTF-8 as it stands; every
// byte that does not belong to a well-formed sequence (a stray Latin-1
// byte, a cut-off, overlong or surrogate sequence) becomes U+FFFD, so what
// follows never runs on a broken text.
CText LayoutText(const char* pBytes, std::size_t nLength);
inline CText LayoutText(const std::string& strBytes)
{
    return LayoutText(strBytes.data(), strBytes.size());
}
