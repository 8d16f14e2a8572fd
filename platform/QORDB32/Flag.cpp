#include "QORDB32/Flag.h"

#include "QORDB32/DBView.h"
#include "QORDB32/QorException.h"
#include "QORDB32/RecordLock.h"

#include <chrono>

namespace {

const STableDef& FlagTable()
{
    static const STableDef def{"KELFLAGS", {{"NAME", 'C', 40}, {"VALUE", 'L', 1}}, {{"NAME"}}, {}};
    return def;
}

}  // namespace

CFlag::CFlag(const char* pszName) : m_strName(CText(pszName).Upper().Left(40)) {}

bool CFlag::Get() const
{
    CDBViewOuter view(FlagTable());
    view.MustUse(0, 1);
    view.SetOrderTo(1);
    return view.Seek(view.Key(m_strName)) && view.GetBool("VALUE");
}

void CFlag::Set(bool bValue)
{
    CDBViewOuter view(FlagTable());
    view.MustUse(1, 1);
    view.SetOrderTo(1);
    // The logical lock keeps two desks from adding the same name twice.
    // Another desk holds it only for the moment of its own Set.
    constexpr auto kLockWait = std::chrono::seconds(2);
    CHeldLogicalLock lock(view, kLockWait);
    if (!lock.IsHeld())
        throw CQorException(4, ("Flag " + m_strName.str() + ": the flag table stays locked").c_str(), "Database");
    if (!view.Seek(view.Key(m_strName)))
    {
        if (!view.AppendBlank())
            throw CQorException(4, ("Flag " + m_strName.str() + ": cannot be added").c_str(), "Database");
        view.Replace("NAME", m_strName);
    }
    view.Replace("VALUE", bValue);
    view.ReplaceRecord();
}
