/*
 * Finds records and quoted values in a text by plain substring searches. Records gives the offsets
 * of the records, and GetText and GetNumber look up a key within such offsets. ReadFile loads the
 * text and passes it to the virtual Parse, where a derived list does its own reading.
 */
#include "IniRecordFile.h"

#include "win/Ftp.h"

#include <cstring>

void CIniRecordFile::ReadFile(CInternetFile* pFile)
{
    const std::uint64_t nLength = pFile->GetLength();
    std::string strBytes(static_cast<size_t>(nLength), '\0');
    const unsigned nRead = strBytes.empty() ? 0 : pFile->Read(strBytes.data(), static_cast<unsigned>(nLength));
    // After a short read the buffer shrinks to the bytes received, so Parse doesn't see the zero
    // filling.
    strBytes.resize(nRead);
    Parse(CText(std::move(strBytes)));
}

CText CIniRecordFile::GetText(const CText& strText, int nStart, int nEnd, const char* pszKey)
{
    const std::string& str = strText.str();
    const size_t nKeyLength = std::strlen(pszKey);
    if (nStart < 0 || nKeyLength == 0)
        return CText();
    const size_t nKey = str.find(pszKey, static_cast<size_t>(nStart));
    // The whole key must fit: a key of 4 characters found at 10 counts when nEnd is 14, but not
    // when it is 13.
    if (nKey == std::string::npos || nKey + nKeyLength > static_cast<size_t>(nEnd))
        return CText();
    const size_t nOpen = str.find('"', nKey + nKeyLength);
    if (nOpen == std::string::npos)
        return CText();
    const size_t nClose = str.find('"', nOpen + 1);
    if (nClose == std::string::npos)
        return CText();
    CText strValue(str.substr(nOpen + 1, nClose - nOpen - 1));
    strValue.MakeAllTrim();
    return strValue;
}

int CIniRecordFile::GetNumber(const CText& strText, int nStart, int nEnd, const char* pszKey)
{
    return GetText(strText, nStart, nEnd, pszKey).AsInt();
}

std::vector<CIniRecordFile::SRecord> CIniRecordFile::Records(const CText& strText, const char* pszStartWord)
{
    std::vector<SRecord> vec;
    const std::string& str = strText.str();
    size_t nFrom = 0;
    for (;;)
    {
        const size_t nStart = str.find(pszStartWord, nFrom);
        if (nStart == std::string::npos)
            break;
        // The search goes on one character later, not behind the record, so two start words before
        // the same brace give two records with one body.
        nFrom = nStart + 1;
        const size_t nOpen = str.find('{', nStart);
        if (nOpen == std::string::npos)
            continue;
        size_t nEnd = str.find('}', nOpen);
        if (nEnd == std::string::npos)
            nEnd = str.size();
        vec.push_back({static_cast<int>(nStart), static_cast<int>(nOpen), static_cast<int>(nEnd)});
    }
    return vec;
}
