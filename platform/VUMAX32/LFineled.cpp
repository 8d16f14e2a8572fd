/*
 * Keeps the fine ledger and mirrors its changes into the fines log. After a write, the hook
 * compares DEBIT and CREDIT with their earlier values and turns the differences into signed
 * entries; after a delete, it takes the balance that was left. WriteFinesLog appends the entries
 * through a log view of its own and throws when that fails. It reads account, receipt and event
 * from the current record, so the view must not move before it runs.
 */
#include "VUMAX32/LFineled.h"

#include "QORDB32/Clock.h"
#include "QORDB32/Date.h"
#include "QORDB32/QorControl.h"
#include "QORDB32/QorException.h"
#include "QORDB32/RecordLock.h"
#include "QORDB32/Tables.h"
#include "VUMAX32/LBorrow.h"
#include "VUMAX32/LFinelog.h"

#include <cmath>
#include <optional>
#include <strings.h>

namespace
{

// Amounts are money: a change smaller than half a cent is none.
constexpr double kLeastChange = 0.005;

// Subtracting doubles can leave a tiny remainder, which a plain test for inequality would take for
// a change.
bool Changed(double dBefore, double dAfter) { return std::fabs(dAfter - dBefore) >= kLeastChange; }

// The charges that come with their CONTEXT letter as their log event.
bool IsCharge(const CText& strContext) { return strContext == "O" || strContext == "M" || strContext == "R"; }

CText TimeOfDay()
{
    int nDay = 0;
    int nMonth = 0;
    int nYear = 0;
    int nHour = 0;
    int nMinute = 0;
    int nSecond = 0;
    CText str;
    // If the conversion to local time fails, the text stays empty and the entries are written
    // without a time.
    if (CClock::ToLocal(CClock::Now(), nDay, nMonth, nYear, nHour, nMinute, nSecond))
        str.Format("%02d:%02d:%02d", nHour, nMinute, nSecond);
    return str;
}

} // namespace

const STableDef& CLFineled::Definition()
{
    static const STableDef def{
        "LFineled",
        {
            {"BORRCODE", 'C', 14},
            {"MEMBER", 'C', 14},
            {"DATE", 'D', 8},
            {"DUEDATE", 'D', 8},
            {"DEBIT", 'N', 19, 2},
            {"CREDIT", 'N', 19, 2},
            {"DESC", 'C', 40},
            {"CONTEXT", 'C', 1},
            {"RECEIPT", 'C', 10},
            {"ITEM", 'C', 14},
            {"EVENT", 'C', 1},
        },
        {
            {"BORRCODE+DTOS(DATE)"},  // 1: CLFineled
        },
        {
            {"BorrBarcode", "BORRCODE", &NewLinkView<CBorrBarcode>},
            {"MemberBarcode", "MEMBER", &NewLinkView<CBorrBarcode>},
        },
    };
    return def;
}

CLFineled::CLFineled() : CDBViewOuter(Definition())
{
    SetOrderTo(1);
}

CDBViewOuter* CLFineled::NewView() { return CopyViewSettings(*this, new CLFineled); }

CText CLFineled::GetString(const char* pszName, int nTrim)
{
    // The name is matched without regard to case; a null name goes to the base class like any
    // other field.
    if (!pszName || strcasecmp(pszName, "BORR_FINES") != 0)
        return CDBViewOuter::GetString(pszName, nTrim);
    CText strAmount;
    strAmount.Format("%.2f", GetDouble("DEBIT") - GetDouble("CREDIT"));
    return GetDate("DATE").Export(-2) + "\t" + strAmount + "\t" + CDBViewOuter::GetString("DESC");
}

void CLFineled::OnRecordWritten(bool bAppended)
{
    const CText strContext = CDBViewOuter::GetString("CONTEXT");
    const double dDebit = GetDouble("DEBIT");
    const double dCredit = GetDouble("CREDIT");
    // An appended record has no earlier values, so both amounts are counted from zero.
    double dDebitBefore = bAppended ? 0 : GetDoubleBeforeWrite("DEBIT");
    const double dCreditBefore = bAppended ? 0 : GetDoubleBeforeWrite("CREDIT");
    // One write fills at most two slots, one for the debit and one for the credit, since a charge
    // rules out a separate '+' entry.
    SLogEntry aEntries[3];
    int nCount = 0;
    // A charge: the fine gets its first debit under its charge's letter,
    // whether that came with the append or with the first write after it.
    if (IsCharge(strContext) && !Changed(0, dDebitBefore) && Changed(0, dDebit))
    {
        // A new fine under O with DEBIT 5.00 gives one O entry of 5.00. Moving the earlier value
        // up to the new debit keeps the next test from logging the same 5.00 again as '+'.
        aEntries[nCount++] = {strContext.c_str()[0], dDebit};
        dDebitBefore = dDebit;
    }
    if (Changed(dDebitBefore, dDebit))
        aEntries[nCount++] = {'+', dDebit - dDebitBefore};
    if (Changed(dCreditBefore, dCredit))
    {
        // CREDIT going from 2.00 to 5.00 gives a P entry of 3.00 under CONTEXT P, but a '-' entry
        // of -3.00 under any other: the signs are opposite.
        if (strContext == "P")
            aEntries[nCount++] = {'P', dCredit - dCreditBefore};
        else
            aEntries[nCount++] = {'-', dCreditBefore - dCredit};
    }
    WriteFinesLog(aEntries, nCount);
}

void CLFineled::OnRecordDeleted()
{
    const SLogEntry entry{'D', GetDouble("DEBIT") - GetDouble("CREDIT")};
    WriteFinesLog(&entry, 1);
}

void CLFineled::WriteFinesLog(const SLogEntry* pEntries, int nCount)
{
    // A write that left both amounts alone, such as a new description, does not open the log at
    // all.
    if (nCount == 0)
        return;
    const CText strAccount = CDBViewOuter::GetString("BORRCODE", 0);
    const CText strReceipt = CDBViewOuter::GetString("RECEIPT", 0);
    const CText strOrigin = CDBViewOuter::GetString("EVENT", 0);
    CLFinelog log;
    log.SetPath(GetPath().c_str());
    log.MustUse(1, 1);
    const CText strFailure = GetName() + ": the fines log could not be written, so the fine was not changed";
    CText strTitle;
    std::optional<CLogFileScope> changeLog;
    if (GetLogTitle(strTitle))
    {
        changeLog.emplace(log, strTitle.c_str());
        if (!changeLog->IsOpen())
            throw CQorException(4, strFailure.c_str(), "Database");
    }
    // Date, time and user are read once, before the loop, so the entries of one write carry the
    // same stamp.
    const CDate today = CDate::GetSysDate();
    const CText strTime = TimeOfDay();
    const CText strUser = CQorControl::GetOperatorInitials();
    for (int i = 0; i < nCount; ++i)
    {
        if (!log.AppendBlank())
            throw CQorException(4, strFailure.c_str(), "Database");
        const char szEvent[2] = {pEntries[i].cEvent, '\0'};
        log.Replace("BORRCODE", strAccount);
        log.Replace("EVENT", szEvent);
        // Rounds to whole cents: 0.30 - 0.10 comes out a hair under 0.20 in doubles and is stored
        // as 0.20.
        log.Replace("AMOUNT", std::round(pEntries[i].dAmount * 100) / 100);
        log.Replace("DATE", today);
        log.Replace("TIME", strTime);
        log.Replace("USER", strUser);
        log.Replace("RECEIPT", pEntries[i].cEvent == 'P' ? strReceipt : CText());
        log.Replace("ORIGEVENT", strOrigin);
        log.ReplaceRecord();
    }
    if (changeLog)
        changeLog->Close();
}
