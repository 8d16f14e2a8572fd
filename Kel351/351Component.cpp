/*
 * Picks one directory below an archive root and keeps its path for the caller. Operation, root and
 * cycle size have to be set first, as Pre refuses a run while the operation is 0 or the cycle size
 * is not positive. Run lets Choose scan the root once, noting a directory without a backup, the
 * oldest archive and the newest; the operation then decides between them, and operation 3 may have
 * CreateArchive make a new one. Failures are thrown as CQorException inside RunCatching.
 */
#include "351Component.h"

#include "QORDB32/QorException.h"
#include "QORDB32/QorFile.h"
#include "win/FileFind.h"

#include <cstring>
#include <optional>

namespace
{
constexpr unsigned IDS_NO_ROOT = 35101;
constexpr unsigned IDS_ARCHIVE_ERROR = 35102;
constexpr unsigned IDS_NO_TIME = 35103;
constexpr unsigned IDS_FILE_ERROR = 35104;
constexpr unsigned IDS_NOT_CREATED = 35105;
constexpr unsigned IDS_CREATION_ERROR = 35106;

constexpr const char* kColours[] = {"RED",   "GREEN", "BLUE",  "YELLOW",  "ORANGE", "BROWN",
                                    "PURPLE", "PINK", "GREY",  "WHITE",   "BLACK",  "GOLD",
                                    "MAGENTA", "SILVER", "VIOLET", "INDIGO", "CRIMSON"};
constexpr int kColourCount = static_cast<int>(sizeof kColours / sizeof kColours[0]);

bool Is(const char* psz, const char* pszName)
{
    return psz && std::strcmp(psz, pszName) == 0;
}

struct SArchive
{
    CText strPath;
    std::uint64_t nTime;
};
} // namespace

C351Component::C351Component(int nFlags)
    : CQorComponent("351", nFlags, false)
{
}

C351Component::~C351Component() = default;

void* C351Component::ConvertTo(const char* pszName)
{
    if (Is(pszName, "IArchiveDirectory"))
        return static_cast<IArchiveDirectory*>(this);
    return CQorComponent::ConvertTo(pszName);
}

int C351Component::SetOperation(int nOperation)
{
    const int nPrevious = m_nOperation;
    m_nOperation = nOperation;
    return nPrevious;
}

CText C351Component::SetArchiveRoot(const char* pszRoot)
{
    CText strPrevious = m_strRoot;
    m_strRoot = pszRoot ? pszRoot : "";
    return strPrevious;
}

int C351Component::SetCycleSize(int nSize)
{
    const int nPrevious = m_nCycleSize;
    m_nCycleSize = nSize;
    return nPrevious;
}

bool C351Component::Pre()
{
    return CQorComponent::Pre() && m_nCycleSize > 0 && m_nOperation != 0;
}

void C351Component::Run()
{
    CQorComponent::Run();
    (void)RunCatching([this] {
        // The result is stored only once Choose has returned, so a run that throws keeps the
        // previous directory.
        CText strChosen = Choose();
        m_strArchiveDir = strChosen;
    });
}

// Indices 0 to 16 give the seventeen colours and a negative one gives RED. Beyond that the last
// colour gets a number: index 17 is 17 - 16 = 1, so CRIMSON1.
CText C351Component::ArchiveName(int nIndex)
{
    if (nIndex < kColourCount)
        return kColours[nIndex < 0 ? 0 : nIndex];
    CText strName = kColours[kColourCount - 1];
    CText strNumber;
    strNumber.FromInt(nIndex - (kColourCount - 1));
    return strName + strNumber;
}

CText C351Component::DirectoryPath(const char* pszName) const
{
    CText strPath = m_strRoot;
    if (strPath.IsEmpty() || (strPath.GetAt(strPath.GetLength() - 1) != '\\' && strPath.GetAt(strPath.GetLength() - 1) != '/'))
        strPath += "\\";
    return strPath + pszName;
}

CText C351Component::Choose()
{
    if (!CQorFile::Exists(m_strRoot))
    {
        if (m_nOperation != 3 || !CQorFile::CreateDirectory(m_strRoot))
            throw CQorException(4, CText(IDS_NO_ROOT, true), CText(IDS_ARCHIVE_ERROR, true));
    }
    int nCount = 0;
    std::optional<SArchive> oldest;
    std::optional<SArchive> newest;
    CText strFree;
    for (const SFoundFile& entry : CFileFind::Find(DirectoryPath("*.*")))
    {
        if (!entry.bDirectory)
            continue;
        // Every directory counts towards the cycle, whatever its name and with or without a
        // backup.
        ++nCount;
        const CText strPath = DirectoryPath(entry.strName.c_str());
        const CText strBackup = strPath + "\\BACKUP.DAT";
        if (!CQorFile::Exists(strBackup))
        {
            // A directory without a backup is free for the next one.
            if (strFree.IsEmpty())
                strFree = strPath;
            // Operation 3 needs nothing more once a free directory is found, so the archives after
            // it do not reach m_pDirInfo; other operations go on through the whole listing.
            if (m_nOperation == 3)
                break;
            continue;
        }
        std::uint64_t nTime = 0;
        // A time that cannot be read must end the run: left at 0 it would make this archive the
        // oldest and so the one reused.
        if (!CFileFind::GetLastWriteTime(strBackup, nTime))
            throw CQorException(4, CText(IDS_NO_TIME, true), CText(IDS_FILE_ERROR, true));
        if (m_pDirInfo)
            (void)m_pDirInfo->Insert(new CArcDirInfo(strPath, nTime, CQorFile::Exists(strPath + "\\LZEMAR\\LMARC.ZX1")), 0);
        if (!oldest || nTime < oldest->nTime)
            oldest = SArchive{strPath, nTime};
        if (!newest || nTime > newest->nTime)
            newest = SArchive{strPath, nTime};
    }
    switch (m_nOperation)
    {
    case 3:
        if (!strFree.IsEmpty())
            return strFree;
        if (nCount < m_nCycleSize)
            return CreateArchive(nCount);
        // Reached only when the cycle is full and every directory has a backup, so oldest is set:
        // hours 5, 3 and 4 in a cycle of 3 give the second.
        return oldest ? oldest->strPath : CText();
    case 2:
        return oldest ? oldest->strPath : CText();
    case 1:
        return newest ? newest->strPath : CText();
    default:
        return m_strArchiveDir;
    }
}

CText C351Component::CreateArchive(int nIndex)
{
    // The name for the count is taken when a directory of the rotation was
    // removed (RED and BLUE left, GREEN gone): the next free name after it
    // keeps the rotation growing instead of failing on every run.
    int nName = nIndex;
    // With RED and BLUE left the count is 2, BLUE is taken and index 3 gives YELLOW; GREEN is not
    // filled again, as the search only goes up.
    while (CQorFile::Exists(DirectoryPath(ArchiveName(nName))))
        ++nName;
    const CText strPath = DirectoryPath(ArchiveName(nName));
    if (!CQorFile::CreateDirectory(strPath))
        throw CQorException(4, CText(IDS_NOT_CREATED, true), CText(IDS_CREATION_ERROR, true));
    return strPath;
}
