// IArchiveDirectory: the interface of the archive-directory worker
// (component 351), which a caller binds by number and interface name to
// find the newest or the oldest backup below an archive root, or the
// directory the next backup goes into; CArcDirInfo: one archive directory
// found by a run, as the caller's array receives it.
#pragma once

#include "QORDB32/QorObArray.h"
#include "QORDB32/Text.h"

#include <cstdint>

class CArcDirInfo : public CQorObject
{
public:
    CArcDirInfo(const char* pszPath, std::uint64_t nTime, bool bHasMarc)
        : m_strPath(pszPath), m_nTime(nTime), m_bHasMarc(bHasMarc)
    {
    }

    // The archive directory's full path.
    [[nodiscard]] const CText& GetPath() const { return m_strPath; }
    // The last-write time of its BACKUP.DAT (100-nanosecond steps since
    // 1601), and its two 32-bit words.
    [[nodiscard]] std::uint64_t GetTime() const { return m_nTime; }
    [[nodiscard]] std::uint32_t GetTimeLow() const { return static_cast<std::uint32_t>(m_nTime); }
    [[nodiscard]] std::uint32_t GetTimeHigh() const { return static_cast<std::uint32_t>(m_nTime >> 32); }
    // Whether the archive holds the MARC file (LZEMAR\LMARC.ZX1).
    [[nodiscard]] bool HasMarcFile() const { return m_bHasMarc; }

    // The newer archive comes first: -1 when this one is later, 1 when
    // earlier, 0 at the same time.
    [[nodiscard]] int Compare(const CQorObject& other) const override
    {
        const auto* p = dynamic_cast<const CArcDirInfo*>(&other);
        if (!p)
            return 0;
        return m_nTime > p->m_nTime ? -1 : (m_nTime < p->m_nTime ? 1 : 0);
    }

private:
    CText m_strPath;
    std::uint64_t m_nTime;
    bool m_bHasMarc;
};

class IArchiveDirectory
{
public:
    // 1 the newest archive, 2 the oldest, 3 the directory for the next
    // backup; another non-zero value only lists the archives.
    virtual int GetOperation() const = 0;
    virtual int SetOperation(int nOperation) = 0;  // returns the previous one
    virtual CText GetArchiveRoot() const = 0;
    virtual CText SetArchiveRoot(const char* pszRoot) = 0;  // returns the previous one
    // How many archive directories the rotation uses.
    virtual int GetCycleSize() const = 0;
    virtual int SetCycleSize(int nSize) = 0;  // returns the previous one
    // The caller's array that a run fills with the archives it finds (null:
    // none); the array stays the caller's, its elements the array's.
    virtual void SetDirInfo(CQorObArray* pArray) = 0;
    // The directory chosen by the last run.
    virtual CText GetArchiveDir() const = 0;

protected:
    ~IArchiveDirectory() = default;
};
