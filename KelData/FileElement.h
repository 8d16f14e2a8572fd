// CFileElement: a file name with its last-modified time, ordered by that
// time.
#pragma once

#include "QORDB32/Text.h"
#include "win/Object.h"
#include "win/Time.h"

#include <cstddef>
#include <utility>

class CFileElement : public CObject
{
    DECLARE_DYNAMIC(CFileElement)
public:
    explicit CFileElement(const char* pszFileName = nullptr) : m_strFileName(pszFileName) {}

    CText GetFileName() const { return m_strFileName; }
    CText SetFileName(const char* psz) { return std::exchange(m_strFileName, CText(psz)); }
    CTime GetLastModified() const { return m_LastModified; }
    CTime SetLastModified(CTime time) { return std::exchange(m_LastModified, time); }
    int GetCompareMode() const { return m_nCompareMode; }
    int SetCompareMode(int n) { return std::exchange(m_nCompareMode, n); }

    // -1 when this file was modified before the other, 1 when after, 0 at
    // the same second. The whole 64-bit times are compared, so times any
    // distance apart keep their order. CompareMode takes no part.
    [[nodiscard]] int Compare(const CFileElement& other) const;

    static void* operator new(std::size_t nSize);
    static void operator delete(void* p) noexcept;

private:
    CText m_strFileName;
    CTime m_LastModified;
    int m_nCompareMode = 0;
};
