/*
 * Looks up a series by name and adds one when none is found. GetSeriesCode searches the by-name
 * view first and turns to the by-code view, under a lock, just when a new code has to be
 * generated. Both views are opened when first needed and kept for later calls.
 */
#include "IssueSeriesView.h"

#include "QORDB32/Date.h"
#include "QORDB32/RecordLock.h"
#include "QORDB32/Tables.h"

#include <chrono>
#include <string>

namespace
{
// Another desk numbering a series holds the lock for a moment only.
constexpr std::chrono::milliseconds kLockWaitIssueSeriesView{1000};
} // namespace

CIssueSeriesView::CIssueSeriesView() = default;
CIssueSeriesView::~CIssueSeriesView() = default;

CDBViewOuter* CIssueSeriesView::NewView() { return CopyViewSettings(*this, new CIssueSeriesView); }

bool CIssueSeriesView::Hook(CSeries& view)
{
    if (view.IsOpen())
        return true;
    view.SetPath(GetPath().c_str());
    // Follows this view's open mode, or uses mode 1 when this view is not open itself.
    return view.UseIfOpen(IsOpen() ? GetOpenMode() : 1, 1) != 0;
}

bool CIssueSeriesView::HookSeriesName()
{
    if (!m_pName)
    {
        m_pName = std::make_unique<CSeriesName>();
        // Dropping a view that failed to open lets the next call try again.
        if (!Hook(*m_pName))
            m_pName.reset();
    }
    return m_pName != nullptr;
}

bool CIssueSeriesView::HookSeriesCode()
{
    if (!m_pCode)
    {
        m_pCode = std::make_unique<CSeriesCode>();
        if (!Hook(*m_pCode))
            m_pCode.reset();
    }
    return m_pCode != nullptr;
}

CText CIssueSeriesView::GetSeriesCode(const char* pszName)
{
    const CText strName(pszName ? pszName : "");
    CText strCode;
    if (HookSeriesName())
    {
        // The prefix narrows the walk, but longer names can share it, so each name is still
        // compared whole: "Garden" must not take the code of "Gardening".
        m_pName->SetKeyPrefix(1, strName.c_str());
        for (int bOn = m_pName->GoTop(); bOn && strCode.IsEmpty(); bOn = m_pName->Skip(1))
            if (m_pName->GetString("SUBNAME") == strName.AllTrim())
                strCode = m_pName->GetString("SUBCODE");
        // The view is kept between calls, so the prefix must not stay on it.
        m_pName->SetKeyPrefix(1, nullptr);
    }
    if (!strCode.IsEmpty() || !HookSeriesCode())
        return strCode;
    CHeldLogicalLock lock(*m_pCode, kLockWaitIssueSeriesView);
    // When the lock cannot be had in time, the code returned is empty and no series is added.
    if (!lock.IsHeld())
        return strCode;
    // "Gardening" gives "GAR", "Ox" gives "OX0" and an empty name gives "000".
    std::string strPrefix = strName.Left(3).Upper().AllTrim().str();
    strPrefix.resize(3, '0');
    const CText strNew = m_pCode->GenerateCode(strPrefix.c_str());
    const bool bAdded = AppendLogged(*m_pCode, strNew.c_str(), [&] {
        m_pCode->Replace("SUBCODE", strNew);
        m_pCode->Replace("SUBNAME", strName);
        m_pCode->Replace("SUBTYPE", "R");
        m_pCode->Replace("SOURCE", "L");
        m_pCode->Replace("DATE", CDate::GetSysDate());
    });
    // A refused append leaves the code empty, so the caller never gets a code without a record.
    if (bAdded)
        strCode = strNew;
    return strCode;
}
