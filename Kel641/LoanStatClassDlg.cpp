// The loan statistics by classification dialog, its template and its counts.
#include "LoanStatClassDlg.h"

#include "Kel641Ids.h"

#include "VUMAX32/LBaritem.h"
#include "VUMAX32/LBibres.h"
#include "VUMAX32/LBorrow.h"
#include "VUMAX32/LLoan.h"
#include "VUMAX32/LLoanhis.h"

#include <cstring>
#include <numeric>
#include <string>
#include <unordered_map>
#include <utility>

namespace
{

// Length of the three count vectors. Gather indexes them directly with what LetterOf returns, so
// this number must cover every position in kLetters.
constexpr int kLetterCount = 22;

const CRangeReportTemplateReg s_reg8201(IDD_LOANSTATCLASS, "Loan Statistics (by Classification): Reports: Kel",
                                        "Dates");

CText Number(long n)
{
    CText str;
    return str.FromLong(n);
}

CText Decimal(double d)
{
    CText str;
    return str.FromDouble(d, -1, 0);
}

// A key of nothing but blanks names no record: it is looked up through the link.
bool IsBlank(const std::string& str)
{
    // An empty string counts as blank too, because the search then finds nothing.
    return str.find_first_not_of(' ') == std::string::npos;
}

bool StartsWith(const CText& strName, const char* pszPrefix)
{
    return strncmp(strName.c_str(), pszPrefix, strlen(pszPrefix)) == 0;
}

} // namespace

CLoanStatClassDlg::CLoanStatClassDlg(CWnd* pParent, CPermission* pPermission)
    : CRangeScanRptDlg(IDD_LOANSTATCLASS, pParent, kLoanStatClassPrefix, pPermission,
                      // This report's restrictions text has no word before a from-bound.
                      {IDS_641_ROLLCLASS, IDS_641_DATE, IDS_641_BARCODE, IDS_641_NAME, 0, IDS_641_TO},
                      KEL_THIS_MODULE_STRINGS)
{
    // Gather asks for the views by exactly these names and leaves out a walk whose view is null.
    AddView("COPYBARCODE", new CCopyBarcode);
    AddView("LLOAN", new CLLoan);
    AddView("LLOANHIS", new CLLoanhis);
    AddView("BORRBARC", new CBorrBarcode);
    // The titles, walked once a count for their classes.
    AddView("RESBRLK", new CResBRLK);
}

CLoanStatClassDlg::~CLoanStatClassDlg() = default;

bool CLoanStatClassDlg::PassCriteria(CDate date, const char* pszRollClass, const char* pszBorrowerCode,
                                     const char* pszBorrowerName)
{
    return m_ranges.Pass(date, pszRollClass, pszBorrowerCode, pszBorrowerName);
}

// Gives the position in kLetters of the class's first character in upper case, so "qa76" and
// "QA76" fall together; -1 when the class is empty or its letter is not in the list.
int CLoanStatClassDlg::LetterOf(const CText& strClass)
{
    if (strClass.IsEmpty())
        return -1;
    const char c = strClass.Left(1).Upper().c_str()[0];
    const char* p = strchr(kLetters, c);
    // The test for 0 matters: strchr would find the terminator of kLetters and give a position one
    // past the last letter.
    return c != 0 && p ? static_cast<int>(p - kLetters) : -1;
}

// Walks titles, copies, loans and history in that order, because each walk uses the maps filled
// before it. False means the count was aborted, and the vectors then hold partial figures.
bool CLoanStatClassDlg::Gather()
{
    CDBViewOuter* pTitles = GetView("RESBRLK");
    CDBViewOuter* pCopies = GetView("COPYBARCODE");
    CDBViewOuter* pLoans = GetView("LLOAN");
    CDBViewOuter* pHistory = GetView("LLOANHIS");
    // Reset on each run, otherwise a second report would add to the first one's figures.
    m_aLoans.assign(kLetterCount, 0);
    m_aCopies.assign(kLetterCount, 0);
    m_aReturns.assign(kLetterCount, 0);
    // The ranges do not change while the count runs: their fields are read
    // once, and a borrower's roll class, barcode and name are tested once.
    const CReportRanges::CBounds bounds = m_ranges.Bounds();
    long nRecords = 0;
    // A title's letter by its key, from one walk of the titles: a seek per
    // copy would read the same titles over and over.
    std::unordered_map<std::string, int> mapTitleLetter;
    // A title without a usable class is stored too, as -1, so its copies need no lookup through
    // the link. For a repeated key the first title stands.
    if (pTitles)
        for (int bOn = pTitles->GoTop(); bOn && KeepScanning(nRecords); bOn = pTitles->Skip(1))
            mapTitleLetter.emplace(pTitles->GetString("BRLK", 0).str(), LetterOf(pTitles->GetString("CLASSN", 1)));
    // A copy's letter by its barcode, taken from the walk of the copies;
    // a copy that walk did not meet is looked up through its link, once.
    std::unordered_map<std::string, int> mapCopyLetter;
    if (pCopies)
        for (int bOn = pCopies->GoTop(); bOn && KeepScanning(nRecords); bOn = pCopies->Skip(1))
        {
            const std::string strTitle = pCopies->GetString("BRLK", 0).str();
            const auto itTitle = IsBlank(strTitle) ? mapTitleLetter.end() : mapTitleLetter.find(strTitle);
            const int n = itTitle != mapTitleLetter.end() ? itTitle->second
                                                          : LetterOf(pCopies->GetString("ResBRLK->CLASSN", 1));
            // The ranges are not applied to copies, so a rate sets the restricted loans against
            // all copies of the letter.
            if (n >= 0)
                ++m_aCopies[n];
            // Stored even when n is -1, so that loans of this copy do not follow the link again.
            mapCopyLetter.emplace(pCopies->GetString("BARCODE", 0).str(), n);
        }
    auto copyLetter = [&](CDBViewOuter& view) {
        const std::string strCopy = view.GetString("BARCODE", 0).str();
        auto it = mapCopyLetter.find(strCopy);
        if (it == mapCopyLetter.end())
            it = mapCopyLetter.emplace(strCopy, LetterOf(view.GetString("CopyBarcode->ResBRLK->CLASSN", 1))).first;
        return it->second;
    };
    std::unordered_map<std::string, bool> mapBorrowerPasses;
    // Loans and history share the answers: a borrower tested in the loans walk is not tested again
    // in the history walk.
    auto borrowerPasses = [&](CDBViewOuter& view) {
        const std::string strCode = view.GetString("BORRCODE", 0).str();
        auto it = mapBorrowerPasses.find(strCode);
        if (it == mapBorrowerPasses.end())
            it = mapBorrowerPasses
                     .emplace(strCode, bounds.PassBorrower(view.GetString("BorrBarcode->LRoll->Desc", 0),
                                                           view.GetString("BORRCODE", 1),
                                                           view.GetString("BorrBarcode->BORROWER_NAME", 0)))
                     .first;
        return it->second;
    };
    auto datePasses = [&](CDBViewOuter& view, const char* pszField) {
        return bounds.PassDate(view.GetDate(pszField));
    };
    if (pLoans)
        for (int bOn = pLoans->GoTop(); bOn && KeepScanning(nRecords); bOn = pLoans->Skip(1))
        {
            if (!borrowerPasses(*pLoans) || !datePasses(*pLoans, "LENT"))
                continue;
            if (const int n = copyLetter(*pLoans); n >= 0)
                ++m_aLoans[n];
        }
    if (pHistory)
        for (int bOn = pHistory->GoTop(); bOn && KeepScanning(nRecords); bOn = pHistory->Skip(1))
        {
            if (!borrowerPasses(*pHistory))
                continue;
            // One history record can count twice, as a loan by SENT and as a return by DUEDATE.
            // With bounds for March, SENT 20 February and DUEDATE 5 March count as a return only.
            const bool bLoan = datePasses(*pHistory, "SENT");
            const bool bReturn = datePasses(*pHistory, "DUEDATE");
            if (!bLoan && !bReturn)
                continue;
            const int n = copyLetter(*pHistory);
            if (n < 0)
                continue;
            if (bLoan)
                ++m_aLoans[n];
            if (bReturn)
                ++m_aReturns[n];
        }
    return !m_bAbort;
}

double CLoanStatClassDlg::Rate(int nIndex) const
{
    if (nIndex < 0 || nIndex >= static_cast<int>(m_aLoans.size()))
        return 0;
    const int nCopies = m_aCopies[static_cast<size_t>(nIndex)];
    const int nLoans = m_aLoans[static_cast<size_t>(nIndex)];
    // 6 loans of 4 copies give 1.5; the cast keeps the fraction. With no copies the loan count
    // itself is the rate, so 5 loans give 5.
    return nCopies == 0 ? nLoans : static_cast<double>(nLoans) / nCopies;
}

// Answers from the figures of the last Gather and starts no count itself. Names it does not know,
// and null, go to the base.
CText CLoanStatClassDlg::Retrieve(const char* pszName)
{
    if (!pszName)
        return CRangeScanRptDlg::Retrieve(pszName);
    const CText strName(pszName);
    // Takes only the first character after the prefix, and as written: unlike LetterOf it does not
    // change case. A missing or unlisted letter gives 0.
    auto figure = [](const std::vector<int>& a, const char* pszLetter) -> long {
        const char* p = *pszLetter ? strchr(kLetters, *pszLetter) : nullptr;
        const size_t n = p ? static_cast<size_t>(p - kLetters) : a.size();
        return n < a.size() ? a[n] : 0;
    };
    auto index = [](const char* pszLetter) {
        const char* p = *pszLetter ? strchr(kLetters, *pszLetter) : nullptr;
        return p ? static_cast<int>(p - kLetters) : -1;
    };
    if (StartsWith(strName, "LTOTAL"))
        return Number(figure(m_aLoans, pszName + 6));
    if (StartsWith(strName, "LRATE"))
        return Decimal(Rate(index(pszName + 5)));
    if (StartsWith(strName, "RTOTAL"))
        return Number(figure(m_aReturns, pszName + 6));
    if (strName == "LOANTOTAL")
        return Number(std::accumulate(m_aLoans.begin(), m_aLoans.end(), 0L));
    if (strName == "RETURNTOTAL")
        return Number(std::accumulate(m_aReturns.begin(), m_aReturns.end(), 0L));
    // The sum of the letters' rates, not all loans over all copies: rates of 1.5 and 5 give 6.5.
    if (strName == "RATETOTAL")
    {
        double dTotal = 0;
        for (int i = 0; i < static_cast<int>(m_aLoans.size()); ++i)
            dTotal += Rate(i);
        return Decimal(dTotal);
    }
    // For "DESCQ" the text "Code Q" goes through MakeXLat, and the letter and two blanks are put
    // before the result. Without a letter the answer is empty.
    if (StartsWith(strName, "DESC"))
    {
        const CText strLetter = CText(pszName + 4).AllTrim();
        if (strLetter.IsEmpty())
            return CText();
        CText strCode = "Code " + strLetter;
        strCode.MakeXLat(0);
        return strLetter + "  " + strCode;
    }
    return CRangeScanRptDlg::Retrieve(pszName);
}
