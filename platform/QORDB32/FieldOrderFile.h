// CFieldOrderFile: the borrower field-order file ".\LZEMAR\UDBORROW.WEP",
// which says in which order the columns of a user-defined borrower file
// come. The borrower file load reads and rewrites it, the desk's live
// borrower load reads its first line.
//
// The file, byte for byte: line 1 the column codes, each followed by ";"
// ("BLANK" a column whose data is ignored); CR LF; line 2 the codes of the
// fields left out, each followed by ";"; no byte-order mark, no line end
// after line 2. Codes are 8-bit text and pass unconverted both ways.
//
// Failures throw CFileException* made with new (the catcher calls Delete),
// as the class library's files do.
#pragma once

#include "QORDB32/Text.h"

class CFieldOrderFile
{
public:
    // The file's name, relative to the library home.
    static constexpr const char* kPath = ".\\LZEMAR\\UDBORROW.WEP";

    // The whole file, both lines; the text ends at its first zero byte.
    static CText Read();
    // Line 1 of a text Read gave (all of it when it has no line end).
    static CText FirstLine(const CText& strFile);
    // Creates the file anew: strOrder, CR LF, strUnavailable.
    static void Write(const CText& strOrder, const CText& strUnavailable);
    static bool Exists();
};
