/*
 * Offers the rebuild to a host under three interfaces and carries it out as a component job. What
 * was set before Run picks the work: with an empty file name the whole library is rebuilt,
 * otherwise the named table, and both paths use the same pack setting and progress object. Both go
 * through RunCatching, and only the whole rebuild throws its own failure reason and touches the
 * rebuilt flag.
 */
#include "330Component.h"

#include "QORDB32/Date.h"
#include "QORDB32/Flag.h"
#include "QORDB32/Locker.h"
#include "QORDB32/Progress.h"
#include "QORDB32/QorException.h"
#include "VUMAX32/LAscis.h"
#include "VUMAX32/TamselDB.h"

#include <cstring>
#include <memory>

namespace
{
constexpr unsigned IDS_REBUILD = 33001;
constexpr unsigned IDS_NOT_COMPLETED = 33002;
constexpr unsigned kShutdownPosition = 50;
constexpr unsigned kMaintenancePosition = 100;

bool Is(const char* psz, const char* pszName)
{
    return psz && std::strcmp(psz, pszName) == 0;
}
} // namespace

C330Component::C330Component(int nFlags)
    : CQorComponent("330", nFlags, false)
{
}

C330Component::~C330Component() = default;

void* C330Component::ConvertTo(const char* pszName)
{
    // Each cast moves the pointer to that interface's part of the object, so the caller has to
    // cast the void pointer back to exactly the interface it named.
    if (Is(pszName, "IRebuild"))
        return static_cast<IRebuild*>(this);
    if (Is(pszName, "IShutdown"))
        return static_cast<IShutdown*>(this);
    if (Is(pszName, "ISTAProcess"))
        return static_cast<ISTAProcess*>(this);
    return CQorComponent::ConvertTo(pszName);
}

CText C330Component::GetAliasPart(const char* pszAlias, unsigned nIndex, unsigned nPart)
{
    if ((Is(pszAlias, "IShutdown") || Is(pszAlias, "ISTAProcess")) && nIndex == 0 && nPart == 0)
        return CText(IDS_REBUILD, true);
    return CText();
}

unsigned C330Component::GetAliasPosition(const char* pszAlias, unsigned nIndex)
{
    if (nIndex == 0 && Is(pszAlias, "IShutdown"))
        return kShutdownPosition;
    if (nIndex == 0 && Is(pszAlias, "ISTAProcess"))
        return kMaintenancePosition;
    return 0xFFFFFFFF;
}

void C330Component::Default()
{
    m_bPack = true;
    // Default drops the progress object, so SetProgress has to come after it; the file name is
    // left as it was.
    m_pProgress = nullptr;
}

bool C330Component::SetPack(bool bPack)
{
    const bool bPrevious = m_bPack;
    m_bPack = bPack;
    return bPrevious;
}

CText C330Component::SetFileName(const char* pszFile)
{
    CText strPrevious = m_sFileName;
    m_sFileName = pszFile ? pszFile : "";
    return strPrevious;
}

bool C330Component::GetRunByDefault()
{
    return CDate::GetSysDate().GetDay() % 11 == 0;
}

void C330Component::Post()
{
    CLocker::Close();
    CQorComponent::Post();
}

void C330Component::Run()
{
    CQorComponent::Run();
    (void)RunCatching([this] {
        if (m_sFileName.IsEmpty())
            RebuildDatabase();
        else
            RebuildTable();
    });
}

void C330Component::RebuildDatabase()
{
    CFlag flag(kRebuiltFlag);
    // Cleared before any work, so that an exception on the way leaves it false too.
    flag.Set(false);
    {
        CLAscis ascis;
        ascis.SetNumberOfIndices(0);
        ascis.SetLogFile(0);
        if (ascis.Use(2, 1))
            ascis.Zap();
        ascis.Close();
    }
    // A rebuild that fails or is stopped leaves the flag false: the next
    // start sees that the library was not rebuilt.
    if (!CTamselDB::Rebuild(m_bPack, m_pProgress, static_cast<IAbortable*>(this)))
    {
        CText strReason = CTamselDB::GetLastError();
        if (strReason.IsEmpty())
            strReason = CText(IDS_NOT_COMPLETED, true);
        throw CQorException(4, strReason, CText(IDS_REBUILD, true));
    }
    flag.Set(true);
}

void C330Component::RebuildTable()
{
    (void)CTamselDB::Initialise();
    std::unique_ptr<CDBViewOuter> pTable(CTamselDB::CreateFile(m_sFileName));
    CTamselDB::RemoveFiles();
    // A table that cannot be made or opened ends the run quietly, without an exception.
    if (!pTable || !pTable->Use(2, 0))
        return;
    // One step per record and index plus one: 1000 records with 3 indices give 3001.
    if (m_pProgress)
        m_pProgress->SetRange(pTable->RecCount() * pTable->GetNumberOfIndices() + 1);
    // Packing needs both the table's own setting and m_bPack; either one can prevent it.
    pTable->SetPackTable(pTable->GetPackTable() && m_bPack ? 1 : 0);
    pTable->Rebuild(m_pProgress);
}
