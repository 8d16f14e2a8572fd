// The loan statistics by classification dialog, its template and its counts.
#include "LoanStatClassDlg.h"

#include "Kel641Ids.h"

#include "VUMAX32/LBaritem.h"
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
    AddView("COPYBARCODE", new CCopyBarcode);
    AddView("LLOAN", new CLLoan);
    AddView("LLOANHIS", new CLLoanhis);
    AddView("BORRBARC", new CBorrBarcode);
}

CLoanStatClassDlg::~CLoanStatClassDlg() = default;

bool CLoanStatClassDlg::PassCriteria(CDate date, const char* pszRollClass, const char* pszBorrowerCode,
                                     const char* pszBorrowerName)
{
    return m_ranges.Pass(date, pszRollClass, pszBorrowerCode, pszBorrowerName);
}

int CLoanStatClassDlg::LetterOf(const CText& strClass)
{
    if (strClass.IsEmpty())
        return -1;
    const char c = strClass.Left(1).Upper().c_str()[0];
    const char* p = strchr(kLetters, c);
    return c != 0 && p ? static_cast<int>(p - kLetters) : -1;
}

bool CLoanStatClassDlg::Gather()
{
    CDBViewOuter* pCopies = GetView("COPYBARCODE");
    CDBViewOuter* pLoans = GetView("LLOAN");
    CDBViewOuter* pHistory = GetView("LLOANHIS");
    m_aLoans.assign(kLetterCount, 0);
    m_aCopies.assign(kLetterCount, 0);
    m_aReturns.assign(kLetterCount, 0);
    // What the links answer for a copy or a borrower does not change during
    // the run: each is read once, not once a loan.
    std::unordered_map<std::string, int> mapCopyLetter;
    std::unordered_map<std::string, std::pair<CText, CText>> mapBorrower;  // roll class, name
    auto copyLetter = [&](CDBViewOuter& view) {
        const std::string strCopy = view.GetString("BARCODE", 0).str();
        auto it = mapCopyLetter.find(strCopy);
        if (it == mapCopyLetter.end())
            it = mapCopyLetter.emplace(strCopy, LetterOf(view.GetString("CopyBarcode->ResBRLK->CLASSN", 1))).first;
        return it->second;
    };
    auto borrower = [&](CDBViewOuter& view) -> const std::pair<CText, CText>& {
        const std::string strCode = view.GetString("BORRCODE", 0).str();
        auto it = mapBorrower.find(strCode);
        if (it == mapBorrower.end())
            it = mapBorrower
                     .emplace(strCode, std::pair{view.GetString("BorrBarcode->LRoll->Desc", 0),
                                                 view.GetString("BorrBarcode->BORROWER_NAME", 0)})
                     .first;
        return it->second;
    };
    long nRecords = 0;
    if (pCopies)
        for (int bOn = pCopies->GoTop(); bOn && KeepScanning(nRecords); bOn = pCopies->Skip(1))
            if (const int n = LetterOf(pCopies->GetString("ResBRLK->CLASSN", 1)); n >= 0)
                ++m_aCopies[n];
    if (pLoans)
        for (int bOn = pLoans->GoTop(); bOn && KeepScanning(nRecords); bOn = pLoans->Skip(1))
        {
            const auto& [strRoll, strName] = borrower(*pLoans);
            if (!PassCriteria(pLoans->GetDate("LENT"), strRoll, pLoans->GetString("BORRCODE", 1), strName))
                continue;
            if (const int n = copyLetter(*pLoans); n >= 0)
                ++m_aLoans[n];
        }
    if (pHistory)
        for (int bOn = pHistory->GoTop(); bOn && KeepScanning(nRecords); bOn = pHistory->Skip(1))
        {
            const auto& [strRoll, strName] = borrower(*pHistory);
            const CText strCode = pHistory->GetString("BORRCODE", 1);
            const bool bLoan = PassCriteria(pHistory->GetDate("SENT"), strRoll, strCode, strName);
            const bool bReturn = PassCriteria(pHistory->GetDate("DUEDATE"), strRoll, strCode, strName);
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
    return nCopies == 0 ? nLoans : static_cast<double>(nLoans) / nCopies;
}

CText CLoanStatClassDlg::Retrieve(const char* pszName)
{
    if (!pszName)
        return CRangeScanRptDlg::Retrieve(pszName);
    const CText strName(pszName);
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
    if (strName == "RATETOTAL")
    {
        double dTotal = 0;
        for (int i = 0; i < static_cast<int>(m_aLoans.size()); ++i)
            dTotal += Rate(i);
        return Decimal(dTotal);
    }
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
