/*
 * Filters the fines log down to payments, optionally within a range of days and a daily time
 * window, and answers "Receipt->" names from the receipt of the current entry. PassFilter decides
 * which entries show, and SetRange together with SetRangeOn supplies its limits. GetString and
 * GetDouble split off the prefixed names and send them through FindReceipt, which looks the
 * receipt up afresh at each call; other names go to the base class.
 */
#include "circfiles/FineLogByUser.h"

#include "QORDB32/Tables.h"
#include "VUMAX32/LReceipt.h"

#include <strings.h>

namespace
{
constexpr const char* kReceiptLink = "Receipt->";
constexpr size_t kReceiptLinkLength = 9;

// The field of a "Receipt->" name, or null for another name.
const char* ReceiptField(const char* pszName)
{
    // The prefix is matched without regard to case: "receipt->DATE" gives "DATE", and the bare
    // prefix gives an empty name.
    if (!pszName || strncasecmp(pszName, kReceiptLink, kReceiptLinkLength) != 0)
        return nullptr;
    return pszName + kReceiptLinkLength;
}
} // namespace

CFineLogByUser::CFineLogByUser() = default;

CFineLogByUser::~CFineLogByUser() = default;

void CFineLogByUser::SetRange(const CDate& dateFrom, const char* pszTimeFrom, const CDate& dateTo,
                              const char* pszTimeTo)
{
    m_dateFrom = dateFrom;
    m_dateTo = dateTo;
    m_strTimeFrom = pszTimeFrom ? pszTimeFrom : "";
    m_strTimeTo = pszTimeTo ? pszTimeTo : "";
}

int CFineLogByUser::PassFilter()
{
    if (IsAborting())
        return 0;
    if (CDBViewOuter::GetString("RECEIPT").IsEmpty() || CDBViewOuter::GetDouble("AMOUNT") <= 0)
        return 0;
    // Without a first day there is no limit on days or times, even with the range on.
    if (!m_bOn || m_dateFrom.IsEmpty())
        return 1;
    const CDate date = CDBViewOuter::GetDate("DATE");
    if (date < m_dateFrom || date > m_dateTo)
        return 0;
    if (m_strTimeFrom.IsEmpty())
        return 1;
    const CText strTime = CDBViewOuter::GetString("TIME");
    return strTime >= m_strTimeFrom && strTime <= m_strTimeTo ? 1 : 0;
}

CReceiptNo* CFineLogByUser::FindReceipt()
{
    if (!m_pReceipts)
    {
        auto pReceipts = std::make_unique<CReceiptNo>();
        const int nMode = GetOpenMode();
        // The view is kept only once it has opened, so a failed open is tried again at the next
        // call.
        if (!pReceipts->Use(nMode < 0 ? 0 : nMode, 1))
            return nullptr;
        m_pReceipts = std::move(pReceipts);
    }
    const CText strReceipt = CDBViewOuter::GetString("RECEIPT", 0);
    if (CDBViewOuter::GetString("RECEIPT").IsEmpty() || !m_pReceipts->Seek(m_pReceipts->Key(strReceipt.c_str()).c_str()))
        return nullptr;
    return m_pReceipts.get();
}

CText CFineLogByUser::GetString(const char* pszName, int nTrim)
{
    if (const char* pszField = ReceiptField(pszName))
    {
        CReceiptNo* pReceipt = FindReceipt();
        return pReceipt ? pReceipt->GetString(pszField, nTrim) : CText();
    }
    return CFineLogUser::GetString(pszName, nTrim);
}

double CFineLogByUser::GetDouble(const char* pszName)
{
    if (const char* pszField = ReceiptField(pszName))
    {
        CReceiptNo* pReceipt = FindReceipt();
        return pReceipt ? pReceipt->GetDouble(pszField) : 0;
    }
    return CFineLogUser::GetDouble(pszName);
}

CDBViewOuter* CFineLogByUser::NewView()
{
    auto* pView = new CFineLogByUser;
    // m_pReceipts is not handed over: the copy opens a view of its own on first need.
    pView->SetRange(m_dateFrom, m_strTimeFrom.c_str(), m_dateTo, m_strTimeTo.c_str());
    pView->SetRangeOn(m_bOn);
    return CopyViewSettings(*this, pView);
}
