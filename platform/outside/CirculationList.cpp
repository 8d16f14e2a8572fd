/*
 * Registers two components under their numbers: "820" works out who reads a copy next on a
 * circulation list, and "821" records the loan to that reader. The caller sets the inputs first; a
 * run then clears the success word, makes its checks and returns with a reason at the first that
 * fails, so success is set only on the last line. The two meet in the tables: the loan that "821"
 * writes carries the periodical and list by which a later run of "820" recognises the last reader.
 */
#include "outside/CirculationList.h"

#include "KELCPNT/MenuComponents.h"
#include "QORDB32/DBTransaction.h"
#include "QORDB32/LDueDate.h"
#include "QORDB32/QorControl.h"
#include "QORDB32/RecordLock.h"
#include "QORDB32/SystemParameters.h"
#include "VUMAX32/LBaritem.h"
#include "VUMAX32/LBorrCat.h"
#include "VUMAX32/LBorrow.h"
#include "VUMAX32/LCalendr.h"
#include "VUMAX32/LCirtrns.h"
#include "VUMAX32/LLoan.h"
#include "VUMAX32/LLoanhis.h"
#include "VUMAX32/LPercirc.h"
#include "VUMAX32/LPeriod.h"

#include <cstring>
#include <vector>

namespace {
// Platform texts of the reasons of a failed run.
constexpr unsigned IDS_NO_PERIODICAL = 9170;
constexpr unsigned IDS_NO_LIST = 9171;
constexpr unsigned IDS_NO_ITEM = 9172;
constexpr unsigned IDS_NO_BORROWER_GIVEN = 9173;
constexpr unsigned IDS_NO_BORROWER = 9174;
constexpr unsigned IDS_ON_LOAN = 9175;
constexpr unsigned IDS_NO_LOAN_RULE = 9176;
constexpr unsigned IDS_DUE_DATE_PASSED = 9177;
constexpr unsigned IDS_NOT_RECORDED = 9178;
constexpr unsigned IDS_NO_SATELLITE_RECORD = 9179;

CText Text(unsigned nId) { return CText(nId, true); }

// The program reaches both by number as soon as the platform is loaded.
struct CCirculationListRegistration
{
    CCirculationListRegistration()
    {
        CNextOnCircListStandIn::Register();
        CLoanIssueStandIn::Register();
    }
};
// Its constructor does the registering during static initialisation, so nothing needs to call it.
const CCirculationListRegistration g_registrationCirculationList;

// The borrowers of one list of a periodical, in SEQUENCE order.
std::vector<CText> ListBorrowers(const CText& strPerCode, long nList)
{
    std::vector<CText> aBorrowers;
    CLPercirc lists;
    lists.MustUse(0, 1);
    // The prefix narrows the walk to the periodical; its other lists still come by and are dropped
    // by the LIST test. Nothing is sorted here, so the order of the result is the order of the
    // key.
    lists.SetKeyPrefix(0, strPerCode.c_str());
    for (int bOn = lists.GoTop(); bOn; bOn = lists.Skip(1))
        if (lists.GetLong("LIST") == nList)
            aBorrowers.push_back(lists.GetString("BORRCODE"));
    return aBorrowers;
}

// Who last had the copy on that list: its loan, else the latest of its
// history records with that periodical and list; empty when none.
CText LastReader(const CText& strItem, const CText& strPerCode, long nList)
{
    CLoanBarcode loans;
    loans.MustUse(0, 1);
    // The barcode is compared again after the seek, so a hit on another record does not count. A
    // loan of this copy for another periodical or list is passed over, and the history decides.
    if (loans.Seek(loans.Key(strItem.c_str())) && loans.GetString("BARCODE") == strItem &&
        loans.GetString("PERCODE") == strPerCode && loans.GetLong("PERLIST") == nList)
        return loans.GetString("BORRCODE");

    CCopyBarcode copies;
    copies.MustUse(0, 1);
    // The copy's record supplies the BRLK that the history is keyed by. Without it the result is
    // empty, which Run treats like a copy never lent on the list.
    if (!copies.Seek(copies.Key(strItem.c_str())))
        return CText();
    CLoanHisRes history;
    history.MustUse(0, 1);
    history.SetKeyPrefix(0, copies.GetString("BRLK", 0).c_str());
    CText strReader;
    CDate dLent, dBack;
    for (int bOn = history.GoTop(); bOn; bOn = history.Skip(1))
    {
        // Records under one BRLK may belong to other copies or other lists, hence the three tests.
        if (history.GetString("BARCODE") != strItem || history.GetString("PERCODE") != strPerCode ||
            history.GetLong("PERLIST") != nList)
            continue;
        // In key order a later record wins a tie: it was written later.
        const CDate dSent = history.GetDate("SENT");
        const CDate dReturned = history.GetDate("DUEDATE");
        // The latest SENT wins, then the latest DUEDATE. With 3 May / 10 May held, a record of 3
        // May / 8 May loses, while another of 3 May / 10 May replaces it because equal dates pass
        // the negated test.
        if (strReader.IsEmpty() || dLent < dSent || (dLent == dSent && !(dReturned < dBack)))
        {
            strReader = history.GetString("BORRCODE");
            dLent = dSent;
            dBack = dReturned;
        }
    }
    return strReader;
}

bool IsName(const char* pszName, const char* pszInterface)
{
    return pszName && std::strcmp(pszName, pszInterface) == 0;
}

} // namespace

// ---- "820" -------------------------------------------------------------------

CNextOnCircListStandIn::CNextOnCircListStandIn() : CQorComponent("820", 65, false) {}

void CNextOnCircListStandIn::Register()
{
    CMenuComponents::RegisterFactory("820", [] { return new CNextOnCircListStandIn; });
}

// The old text is copied before the field is overwritten, which lets the setters return it. Null
// is stored as empty text.
CText CNextOnCircListStandIn::Exchange(CText& strField, const char* psz)
{
    CText strOld = strField;
    strField = CText(psz ? psz : "");
    return strOld;
}

void* CNextOnCircListStandIn::ConvertTo(const char* pszName)
{
    // The cast must happen before the pointer becomes void*: with several bases the interface part
    // can lie at another address than the object. The caller has to cast back to exactly this
    // interface.
    if (IsName(pszName, "INextOnCircList"))
        return static_cast<INextOnCircList*>(this);
    return CQorComponent::ConvertTo(pszName);
}

void CNextOnCircListStandIn::Run()
{
    CQorComponent::Run();
    m_bSucceeded = 0;
    // Cleared at the start so that a failed run on a reused object does not leave the previous
    // answer standing.
    m_sBorrower = CText();
    const CText strPerCode = m_sPerCode.AllTrim();
    const CText strItem = m_sItem.AllTrim();
    CPeriodCode periodicals;
    periodicals.MustUse(0, 1);
    if (strPerCode.IsEmpty() || !periodicals.Seek(periodicals.Key(strPerCode.c_str())))
    {
        SetReason((Text(IDS_NO_PERIODICAL) + ": " + strPerCode).c_str());
        return;
    }
    const std::vector<CText> aBorrowers = ListBorrowers(strPerCode, m_nList);
    if (aBorrowers.empty())
    {
        // Lists count from 0 inside and from 1 in the message: m_nList 0 is reported as 1.
        SetReason((Text(IDS_NO_LIST) + ": " + strPerCode + " " + CText().FromLong(m_nList + 1)).c_str());
        return;
    }
    const CText strLast = LastReader(strItem, strPerCode, m_nList);
    // On a list A, B, C the last reader A gives B, while C, or a D who is no longer listed, leaves
    // the answer empty. Because of the break, a borrower listed twice counts at the first place.
    if (strLast.IsEmpty())
        m_sBorrower = aBorrowers.front();
    else
        for (size_t i = 0; i < aBorrowers.size(); ++i)
            if (aBorrowers[i] == strLast)
            {
                if (i + 1 < aBorrowers.size())
                    m_sBorrower = aBorrowers[i + 1];
                break;
            }
    // An empty answer is a success too, so callers must test the borrower as well as the success
    // word.
    m_bSucceeded = 1;
}

// ---- "821" -------------------------------------------------------------------

CLoanIssueStandIn::CLoanIssueStandIn() : CQorComponent("821", 65, false) {}

void CLoanIssueStandIn::Register()
{
    CMenuComponents::RegisterFactory("821", [] { return new CLoanIssueStandIn; });
}

CText CLoanIssueStandIn::Exchange(CText& strField, const char* psz)
{
    CText strOld = strField;
    strField = CText(psz ? psz : "");
    return strOld;
}

void* CLoanIssueStandIn::ConvertTo(const char* pszName)
{
    if (IsName(pszName, "ILoanIssue"))
        return static_cast<ILoanIssue*>(this);
    return CQorComponent::ConvertTo(pszName);
}

// Returns nothing, so that Run can refuse and leave in a single return statement.
void CLoanIssueStandIn::Refuse(const CText& strReason)
{
    m_bSucceeded = 0;
    SetReason(strReason.c_str());
}

void CLoanIssueStandIn::Run()
{
    CQorComponent::Run();
    m_bSucceeded = 0;
    const CText strItem = m_sItem.AllTrim();
    const CText strBorrower = m_sBorrower.AllTrim();
    // Read once, so the lending date, the period and the check for a passed date agree even when a
    // run crosses midnight.
    const CDate dToday = CDate::GetSysDate();

    CCopyBarcode copies;
    copies.MustUse(0, 1);
    if (strItem.IsEmpty() || !copies.Seek(copies.Key(strItem.c_str())))
        return Refuse(Text(IDS_NO_ITEM) + ": " + strItem);
    if (strBorrower.IsEmpty())
        return Refuse(Text(IDS_NO_BORROWER_GIVEN));
    CBorrBarcode borrowers;
    borrowers.MustUse(0, 1);
    if (!borrowers.Seek(borrowers.Key(strBorrower.c_str())))
        return Refuse(Text(IDS_NO_BORROWER) + ": " + strBorrower);
    CLoanBarcode loans;
    loans.MustUse(1, 1);
    // Unlike the search for the last reader, any loan of the copy counts here, whatever its
    // periodical or list. The same view later takes the new record.
    if (loans.Seek(loans.Key(strItem.c_str())) && loans.GetString("BARCODE") == strItem)
        return Refuse(Text(IDS_ON_LOAN) + ": " + strItem);

    const CText strBorrCat = borrowers.GetString("BORRCAT");
    const CText strLoanType = copies.GetString("LOANSTATUS");
    CLDueDate rules;
    rules.MustUse(0, 1);
    // Both fields are compared after the seek, so only a rule for exactly this pair is used.
    if (!rules.Seek(rules.Key(strBorrCat.c_str(), strLoanType.c_str())) || rules.GetString("BORRCAT") != strBorrCat ||
        rules.GetString("LOANTYPE") != strLoanType)
        return Refuse(Text(IDS_NO_LOAN_RULE) + ": " + strBorrCat + " " + strLoanType);

    // As the desk's due dates: a period counts from today to the next open
    // day, cut back to the category's master due date; else the fixed date.
    CDate dDue = rules.GetDate("DUEDATE");
    // The fixed date stands only when it is set and PERIODDAYS is not above 0. Otherwise 14 days
    // from 1 March give 15 March, moved on if closed; a master date of 10 March then cuts that to
    // 10 March. The cut comes last, so the master date is not moved to an open day.
    if (dDue.IsEmpty() || rules.GetLong("PERIODDAYS") > 0)
    {
        CLCalendr calendar;
        calendar.MustUse(0, 1);
        dDue = dToday + rules.GetLong("PERIODDAYS_FROM_TODAY");
        dDue.NextWorkDay(&calendar);
        CLBorrCat categories;
        categories.MustUse(0, 1);
        if (categories.Seek(categories.Key(strBorrCat.c_str())))
        {
            const CDate dMaster = categories.GetDate("MASTERDUE");
            if (!dMaster.IsEmpty() && dMaster < dDue)
                dDue = dMaster;
        }
    }
    // Due today is still accepted. The test catches a passed master date as well as a passed fixed
    // date.
    if (dDue < dToday)
        return Refuse(Text(IDS_DUE_DATE_PASSED) + ": " + dDue.Export(-2));

    // Opened after the checks, so a refusal above has written nothing. Both refusals below return
    // before Commit, which keeps the loan and the satellite record together.
    CDBTransaction transaction("lend the issue");
    const bool bAppended = AppendLogged(loans, (strItem + strBorrower).c_str(), [&] {
        loans.Replace("BARCODE", strItem);
        loans.Replace("BORRCODE", strBorrower);
        loans.Replace("LENT", dToday);
        loans.Replace("DUEDATE", dDue);
        loans.Replace("LOANTYPE", strLoanType);
        loans.Replace("RLC", strLoanType);
        loans.Replace("BLC", strBorrCat);
        loans.Replace("LIMITCAT", copies.GetString("LType->LIMITCAT"));
        loans.Replace("GMDCODE", copies.GetString("ResBRLK->GMDCODE"));
        loans.Replace("SCHYEAR", borrowers.GetString("SCHYEAR"));
        loans.Replace("SEX", borrowers.GetString("SEX"));
        loans.Replace("ODNOTICE", 0L);
        loans.Replace("UPDATED", "N");
        // LastReader compares these two fields with its own inputs. The code is trimmed here as it
        // is in the other component; an untrimmed one could fail to match.
        loans.Replace("PERCODE", m_sPerCode.AllTrim());
        loans.Replace("PERLIST", m_nList);
    });
    if (!bAppended)
        return Refuse(Text(IDS_NOT_RECORDED));
    if (CQorControl::m_sParams.GetMCMobile() && !CLCirtrns::AppendLoan(strBorrower.c_str(), strItem.c_str()))
        return Refuse(Text(IDS_NO_SATELLITE_RECORD));
    transaction.Commit();
    m_bSucceeded = 1;
}
