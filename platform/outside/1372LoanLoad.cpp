// The stand-in loans load "1372"; see 1372LoanLoad.h.
#include "outside/1372LoanLoad.h"

#include "KELCPNT/MenuComponents.h"
#include "QORDB32/Date.h"
#include "QORDB32/LType.h"
#include "QORDB32/QorControl.h"
#include "QORDB32/QorException.h"
#include "QORDB32/RecordLock.h"
#include "QORDB32/SystemParameters.h"
#include "VUMAX32/LBaritem.h"
#include "VUMAX32/LBorrow.h"
#include "VUMAX32/LLoan.h"

#include <array>

namespace {

// Turns the lines of a loans file into entries of m_aLoans and writes them to the loan, borrower
// and copy tables one at a time. Parse has to come first, because WriteRecord takes an index into
// the list that Parse filled. A fault in Parse refuses the file, whereas WriteRecord passes over a
// single loan with a note and returns false. Building the static object registers the factory for
// "1372" as the program loads.
struct CRegistration
{
    CRegistration() { CLoanLoad1372::Register(); }
} s_registration;

// The most loans of a restrictive category a borrower's count holds.
constexpr long kMostRestricted = 999;

// The length and digit tests come before Import, so "2024-1-5" is refused although it has eight
// characters. A blank string is no date here either, so callers that allow a blank test for it
// first.
bool IsDate(const CText& str)
{
    CDate date;
    return str.GetLength() == 8 && str.IsDigit() && date.Import(str, -1) && date.IsValid();
}

}  // namespace

CLoanLoad1372::CLoanLoad1372() : CLoadFileApply("1372") {}
// Defined here because the header only declares the table classes, and the unique_ptr members need
// the complete types to delete them.
CLoanLoad1372::~CLoanLoad1372() = default;

void CLoanLoad1372::Register()
{
    CMenuComponents::RegisterFactory("1372", [] { return new CLoanLoad1372; });
}

bool CLoanLoad1372::Parse(const std::vector<CText>& aLines, long& nLine, CText& strFault)
{
    m_aLoans.clear();
    nLine = 0;
    if (aLines.empty())
        return true;
    // Where each column of the column line is: borrower, item, lent, due.
    static const std::array<const char*, 4> s_aNames = {"BORRCODE", "BARCODE", "LENT", "DUEDATE"};
    // Position of each name of s_aNames in the column line, -1 while not found. With "DUEDATE,
    // BARCODE, BORRCODE, LENT" it ends as 2, 1, 3, 0.
    std::array<int, 4> aAt = {-1, -1, -1, -1};
    nLine = 1;
    const std::vector<CText> aColumns = SplitTabs(aLines[0]);
    for (size_t i = 0; i < aColumns.size(); ++i)
    {
        const CText strName = aColumns[i].AllTrim();
        size_t k = 0;
        while (k < s_aNames.size() && strName != s_aNames[k])
            ++k;
        // An unknown name and a second use of a known one are refused alike.
        if (k == s_aNames.size() || aAt[k] >= 0)
        {
            strFault = "the column line names \"" + strName + "\"";
            return false;
        }
        aAt[k] = static_cast<int>(i);
    }
    // After this check the column line has exactly the four columns, so every aAt entry is a valid
    // index into a line with as many fields.
    for (size_t k = 0; k < s_aNames.size(); ++k)
        if (aAt[k] < 0)
        {
            strFault = CText("the column line has no ") + s_aNames[k];
            return false;
        }
    for (size_t i = 1; i < aLines.size(); ++i)
    {
        nLine = static_cast<long>(i) + 1;
        const std::vector<CText> aValues = SplitTabs(aLines[i]);
        // This has to precede the reads through aAt below, which would run past the end of a
        // shorter line.
        if (aValues.size() != aColumns.size())
        {
            strFault.Format("the line has %zu fields where %zu are expected", aValues.size(), aColumns.size());
            return false;
        }
        SLoan loan;
        loan.nLine = nLine;
        loan.strBorrower = CQorControl::m_sParams.Rearrange(aValues[static_cast<size_t>(aAt[0])]);
        loan.strItem = CQorControl::m_sParams.Rearrange(aValues[static_cast<size_t>(aAt[1])]);
        loan.strLent = aValues[static_cast<size_t>(aAt[2])].AllTrim();
        loan.strDue = aValues[static_cast<size_t>(aAt[3])].AllTrim();
        if (loan.strBorrower.IsEmpty() || loan.strItem.IsEmpty())
        {
            strFault = loan.strBorrower.IsEmpty() ? "the line has no borrower" : "the line has no item";
            return false;
        }
        // Blank dates pass: WriteRecord fills in a blank loan date, while a blank due date is
        // stored as it is.
        for (const CText* pDate : {&loan.strLent, &loan.strDue})
            if (!pDate->IsEmpty() && !IsDate(*pDate))
            {
                strFault = "\"" + *pDate + "\" is not a date";
                return false;
            }
        m_aLoans.push_back(std::move(loan));
    }
    // While reading, nLine is the line a fault would belong to, counted from 1 with the column
    // line as 1; zero means no line is at fault.
    nLine = 0;
    return true;
}

void CLoanLoad1372::Open()
{
    // The tables are opened at the first record and kept for the following ones, so a file without
    // loans opens none.
    if (m_pLoans)
        return;
    m_pBorrowers = std::make_unique<CBorrBarcode>();
    m_pBorrowers->MustUse(1, 1);
    m_pCopies = std::make_unique<CCopyBarcode>();
    m_pCopies->MustUse(1, 1);
    m_pLoans = std::make_unique<CLoanBarcode>();
    m_pLoans->MustUse(1, 1);
    m_pTypes = std::make_unique<CLType>();
    m_pTypes->MustUse(0, 1);
}

// The seeks leave the borrower and copy tables on this loan's records, and the reads and updates
// further down rely on those positions. All the checks that can pass a loan over come before the
// first write.
bool CLoanLoad1372::WriteRecord(long n)
{
    const SLoan& loan = m_aLoans[static_cast<size_t>(n)];
    Open();
    CBorrBarcode& borrowers = *m_pBorrowers;
    CCopyBarcode& copies = *m_pCopies;
    CLoanBarcode& loans = *m_pLoans;
    if (!borrowers.Seek(borrowers.Key(loan.strBorrower)))
    {
        Note(loan.nLine, "borrower " + loan.strBorrower + " is not on file");
        return false;
    }
    if (!copies.Seek(copies.Key(loan.strItem)))
    {
        Note(loan.nLine, "copy " + loan.strItem + " is not on file");
        return false;
    }
    // The barcode found is compared again, so a record of another item is not taken for a loan of
    // this copy.
    if (loans.Seek(loans.Key(loan.strItem)) && loans.GetString("BARCODE").AllTrim() == loan.strItem)
    {
        // Both fields are tested because a loan made out to a master has the master in BORRCODE
        // and the borrower in MEMBER. Returning here also keeps RLOANS from being raised again for
        // the same loan.
        if (loans.GetString("BORRCODE").AllTrim() == loan.strBorrower ||
            loans.GetString("MEMBER").AllTrim() == loan.strBorrower)
            return true;  // on file already
        Note(loan.nLine, "copy " + loan.strItem + " is on loan to " + loans.GetString("BORRCODE").AllTrim());
        return false;
    }

    const CText strLoanType = copies.GetString("LOANSTATUS");
    // Each loan type is looked up once for the object's lifetime; a type that is not on file is
    // remembered with an empty limit category.
    auto itLimit = m_mapLimitCats.find(strLoanType.str());
    if (itLimit == m_mapLimitCats.end())
        itLimit = m_mapLimitCats
                      .emplace(strLoanType.str(),
                               m_pTypes->Seek(m_pTypes->Key(strLoanType)) ? m_pTypes->GetString("LIMITCAT") : CText())
                      .first;
    const CText strLimitCat = itLimit->second;
    const CText strMaster = borrowers.GetString("MASTER").AllTrim();
    // If borrower B has master M and the parameter is on, the loan gets BORRCODE M and MEMBER B;
    // otherwise BORRCODE B and an empty MEMBER.
    const bool bToMaster = CQorControl::m_sParams.GetLoansToMaster() && !strMaster.IsEmpty();
    CDate lent;
    if (loan.strLent.IsEmpty())
        lent = CDate::GetSysDate();
    else
        (void)lent.Import(loan.strLent, -1);
    AppendInBatch(loans, {{"BARCODE", loan.strItem},
                          {"BORRCODE", bToMaster ? strMaster : loan.strBorrower},
                          {"MEMBER", bToMaster ? loan.strBorrower : CText()},
                          {"LENT", lent.DtoS()},
                          {"DUEDATE", loan.strDue},
                          {"LOANTYPE", strLoanType},
                          {"RLC", strLoanType},
                          {"BLC", borrowers.GetString("BORRCAT")},
                          {"LIMITCAT", strLimitCat},
                          {"GMDCODE", copies.GetString("ResBRLK->GMDCODE")},
                          {"SCHYEAR", borrowers.GetString("SCHYEAR")},
                          {"SEX", borrowers.GetString("SEX")},
                          {"UPDATED", "N"}});

    const CText strRestricted = borrowers.GetString("RCATEGORY").AllTrim();
    const long nRestricted = borrowers.GetLong("RLOANS");
    // The count belongs to the borrower named in the file, even when the loan went to the master.
    // A count of 998 becomes 999 and then stays there.
    if (!strRestricted.IsEmpty() && strRestricted == strLoanType.AllTrim() && nRestricted < kMostRestricted)
        UpdateInBatch(borrowers, ("borrower " + loan.strBorrower).c_str(),
                      {{"RLOANS", CText().FromLong(nRestricted + 1)}});
    const CText strStocktake = copies.GetString("STOCKTAKE").AllTrim();
    // Only the marks M and P are replaced by C; another value is left alone.
    if (strStocktake == "M" || strStocktake == "P")
        UpdateInBatch(copies, ("copy " + loan.strItem).c_str(), {{"STOCKTAKE", "C"}});
    return true;
}
