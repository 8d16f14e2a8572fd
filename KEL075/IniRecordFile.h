// CIniRecordFile: the reader of the record syntax that the plug-in update's
// lists share (the site list "ftp2.ini", the plug-in list "Plugins.ini" and
// the cached-site text). A record begins at each occurrence of its start
// word (case-sensitive); its body runs from the first "{" at or after that
// start to the first "}" after it. A value is written KEY = "value". The
// text comes from servers: any bytes give records or none, never a crash.
#pragma once

#include "QORDB32/Text.h"
#include "win/Object.h"

#include <vector>

class CInternetFile;

class CIniRecordFile : public CObject
{
public:
    CIniRecordFile() = default;
    ~CIniRecordFile() override = default;

    // Reads the whole file (its length, then that many bytes) and parses it
    // as one text.
    void ReadFile(CInternetFile* pFile);
    // The base accepts any text and keeps nothing.
    virtual void Parse(const CText& strText) {}

    // The value of the first occurrence of pszKey that lies within [nStart,
    // nEnd): the characters between the first double quote after the key
    // and the next one, blanks trimmed at both ends. Empty when the key does
    // not occur there or no such quotes follow.
    [[nodiscard]] static CText GetText(const CText& strText, int nStart, int nEnd, const char* pszKey);
    // The leading number of that value (0 when empty).
    [[nodiscard]] static int GetNumber(const CText& strText, int nStart, int nEnd, const char* pszKey);

protected:
    struct SRecord
    {
        int nStart; // the start word
        int nOpen;  // the "{"
        int nEnd;   // the "}" (or the end of the text when there is none)
    };
    // The records of pszStartWord in text order; an occurrence with no "{"
    // after it has no body and gives no record.
    [[nodiscard]] static std::vector<SRecord> Records(const CText& strText, const char* pszStartWord);
};
