// The stand-in borrower load "389"; see 389BorrowerLoad.h.
#include "outside/389BorrowerLoad.h"

#include "KELCPNT/MenuComponents.h"
#include "QORDB32/Date.h"
#include "QORDB32/QorControl.h"
#include "QORDB32/QorException.h"
#include "QORDB32/RecordLock.h"
#include "QORDB32/SystemParameters.h"
#include "QORDB32/Progress.h"
#include "VUMAX32/LAdvbook.h"
#include "VUMAX32/LBooking.h"
#include "VUMAX32/BorrowerDelete.h"
#include "VUMAX32/LBorrow.h"
#include "VUMAX32/LLoan.h"
#include "VUMAX32/LReserve.h"

#include <algorithm>
#include <cstring>
#include <unordered_set>

namespace {

// Turns a load file into borrower writes and, on a refresh, borrower removals. Parse has to run
// first: it reads tab-separated lines by the header's columns, or FIELD=value blocks, into
// m_aBorrowers, and for a refresh has FindRemovals fill m_aRemovals. WriteRecord then treats the
// two lists as one numbered run, adding or updating from the first and removing from the second.
// What a batch removes or keeps is counted apart until OnBatchCommitted adds it to the totals, so
// a batch that is not committed leaves them as they were. OnApplied reports the totals.
struct C389BorrowerLoadRegistration
{
    C389BorrowerLoadRegistration() { CBorrowerLoad389::Register(); }
} s_registration389BorrowerLoad;

// A loan limit that limits nothing.
constexpr long kUnlimited = 9999;

// The names a classification may give, with the borrower field of each.
struct SColumnName
{
    const char* pszName;
    const char* pszField;
    bool bDate;
};
// The list is searched both ways: CheckHeader looks for the header's name and FindColumn for the
// table field, so both must be unique. MEMBERSTRT in a header, for example, is kept as MEMBSTART
// from then on.
constexpr SColumnName kColumns[] = {
    {"BARCODE", "BARCODE", false},      {"SEX", "SEX", false},
    {"SURNAME", "SURNAME", false},      {"GIVENNAME", "GIVENNAME", false},
    {"MEMBERSTRT", "MEMBSTART", true},  {"MEMBERCURR", "MEMSINCE", true},
    {"EXPIRY", "EXPIRY", true},
};

// ReadBorrower uses the result without testing it for null. That holds because CheckHeader fills
// m_aColumns from kColumns alone; a column from elsewhere would break it.
const SColumnName* FindColumn(const std::string& strField)
{
    for (const SColumnName& c : kColumns)
        if (strField == c.pszField)
            return &c;
    return nullptr;
}

// The borrower table's type of a field; '\0' for a name it does not have.
char FieldType(const std::string& strField)
{
    for (const SFieldDef& field : CLBorrow::Definition().aFields)
        if (strField == field.pszName)
            return field.cType;
    return '\0';
}

bool IsDateField(const std::string& strField)
{
    return FieldType(strField) == 'D';
}

// "M" or "F" for what a file may give; empty for anything else.
CText Sex(const CText& str)
{
    const CText s = str.AllTrim();
    if (s == "M" || s == "m" || s == "男")
        return "M";
    if (s == "F" || s == "f" || s == "女")
        return "F";
    return CText();
}

}  // namespace

CBorrowerLoad389::CBorrowerLoad389() : CLoadFileApply("389") {}
CBorrowerLoad389::~CBorrowerLoad389() = default;

void CBorrowerLoad389::Register()
{
    CMenuComponents::RegisterFactory("389", [] { return new CBorrowerLoad389; });
}

bool CBorrowerLoad389::CheckHeader(CText& strFault)
{
    const char cType = m_header.GetBorrowerType();
    // strchr also finds the terminating zero of the text it searches, so a type of '\0' would pass
    // without the second test.
    if (!std::strchr("DFEI", cType) || cType == '\0')
    {
        strFault.Format("its header gives the unknown borrower type '%c'", cType);
        return false;
    }
    m_aColumns.clear();
    std::string strNames = m_header.GetClassification().str();
    size_t nStart = 0;
    // Splits the classification at semicolons and skips empty pieces: "BARCODE;;SURNAME;" gives
    // two columns. After the last piece nStart lies past the end of the text, which ends the loop.
    while (nStart < strNames.size())
    {
        size_t nEnd = strNames.find(';', nStart);
        if (nEnd == std::string::npos)
            nEnd = strNames.size();
        const std::string strName = strNames.substr(nStart, nEnd - nStart);
        nStart = nEnd + 1;
        if (strName.empty())
            continue;
        const SColumnName* pColumn = nullptr;
        for (const SColumnName& c : kColumns)
            if (strName == c.pszName)
                pColumn = &c;
        if (!pColumn)
        {
            strFault = "its header names the unknown field " + CText(strName);
            return false;
        }
        m_aColumns.emplace_back(pColumn->pszField);
    }
    if (std::find(m_aColumns.begin(), m_aColumns.end(), "BARCODE") == m_aColumns.end())
    {
        strFault = "its header names no BARCODE field";
        return false;
    }
    return true;
}

bool CBorrowerLoad389::ReadBorrower(const std::vector<CText>& aValues, long nLine, SBorrower& borrower,
                                    CText& strFault) const
{
    // Values are matched to columns by position alone, so a line with one tab too many or too few
    // would put values into the wrong fields.
    if (aValues.size() != m_aColumns.size())
    {
        strFault.Format("the line has %zu fields where %zu are expected", aValues.size(), m_aColumns.size());
        return false;
    }
    borrower.nLine = nLine;
    for (size_t i = 0; i < m_aColumns.size(); ++i)
    {
        const SColumnName* pColumn = FindColumn(m_aColumns[i]);
        CText strValue = aValues[i].AllTrim();
        if (pColumn->bDate && !strValue.IsEmpty())
        {
            CDate date;
            // The form is tested before the import: "202451" fails on its length, and "2024-5-1",
            // though eight characters long, fails on its dashes.
            if (strValue.GetLength() != 8 || !strValue.IsDigit() || !date.Import(strValue, -1) || !date.IsValid())
            {
                strFault = CText(pColumn->pszName) + " \"" + strValue + "\" is not a date";
                return false;
            }
        }
        if (m_aColumns[i] == "BARCODE")
        {
            // The barcode is kept out of aFields, so an update in WriteRecord uses it to find the
            // borrower but does not write it.
            borrower.strBarcode = CQorControl::m_sParams.Rearrange(strValue);
            continue;
        }
        if (m_aColumns[i] == "SEX")
            strValue = Sex(strValue);
        // Leaving empty values out is what lets an update keep the stored value. A sex that Sex
        // does not know has become empty by now and is dropped the same way.
        if (!strValue.IsEmpty())
            borrower.aFields.emplace_back(m_aColumns[i], strValue);
    }
    if (borrower.strBarcode.IsEmpty())
    {
        strFault = "the line has no barcode";
        return false;
    }
    return true;
}

bool CBorrowerLoad389::ParseRecords(const std::vector<CText>& aLines, long& nLine, CText& strFault)
{
    SBorrower borrower;
    auto end = [&]() {
        if (borrower.nLine == 0)
            return true;
        if (borrower.strBarcode.IsEmpty())
        {
            nLine = borrower.nLine;
            strFault = "the borrower has no barcode";
            return false;
        }
        m_aBorrowers.push_back(std::move(borrower));
        borrower = SBorrower();
        return true;
    };
    for (const CText& strLine : aLines)
    {
        ++nLine;
        const std::string& s = strLine.str();
        if (CText(s).AllTrim().IsEmpty())
        {
            if (!end())
                return false;
            continue;
        }
        const size_t nEqual = s.find('=');
        // Only the first equals sign divides the line, so a value may contain others. A line
        // without one gives an empty field name and is refused below, before nEqual is used to cut
        // out the value.
        const std::string strField = nEqual == std::string::npos ? std::string() : CText(s.substr(0, nEqual)).AllTrim().str();
        if (strField.empty() || FieldType(strField) == '\0')
        {
            strFault = "the line names no borrower field";
            return false;
        }
        const CText strValue = CText(s.substr(nEqual + 1)).AllTrim();
        // The first field line opens the borrower; until then the closing step above has nothing
        // to store.
        if (borrower.nLine == 0)
            borrower.nLine = nLine;
        if (IsDateField(strField) && !strValue.IsEmpty())
        {
            CDate date;
            if (strValue.GetLength() != 8 || !strValue.IsDigit() || !date.Import(strValue, -1) || !date.IsValid())
            {
                strFault = CText(strField) + " \"" + strValue + "\" is not a date";
                return false;
            }
        }
        if (strField == "BARCODE")
            borrower.strBarcode = CQorControl::m_sParams.Rearrange(strValue);
        else
        {
            const CText strStored = strField == "SEX" ? Sex(strValue) : strValue;
            if (!strStored.IsEmpty())
                borrower.aFields.emplace_back(strField, strStored);
        }
    }
    // The last borrower needs no blank line after him, since the end of the file closes him here.
    return end();
}

bool CBorrowerLoad389::Parse(const std::vector<CText>& aLines, long& nLine, CText& strFault)
{
    m_aBorrowers.clear();
    m_aRemovals.clear();
    m_nRemoved = m_nKept = 0;
    nLine = 0;
    if (m_header.GetFormat() == "RECORDS")
    {
        const char cType = m_header.GetBorrowerType();
        // The records form does not pass through CheckHeader, so the borrower type is tested here
        // as well.
        if (!std::strchr("DFEI", cType) || cType == '\0')
        {
            strFault.Format("its header gives the unknown borrower type '%c'", cType);
            return false;
        }
        if (!ParseRecords(aLines, nLine, strFault))
            return false;
    }
    else
    {
        if (!CheckHeader(strFault))
            return false;
        for (const CText& strLine : aLines)
        {
            ++nLine;
            SBorrower borrower;
            if (!ReadBorrower(SplitTabs(strLine), nLine, borrower, strFault))
                return false;
            m_aBorrowers.push_back(std::move(borrower));
        }
    }
    // This has to wait until the whole file is read: a borrower not yet in m_aBorrowers would be
    // taken for one the file leaves out.
    if (m_header.GetOption(1))
        FindRemovals();
    return true;
}

void CBorrowerLoad389::FindRemovals()
{
    std::unordered_set<std::string> setInFile;
    setInFile.reserve(m_aBorrowers.size());
    for (const SBorrower& borrower : m_aBorrowers)
        setInFile.insert(borrower.strBarcode.AllTrim().str());
    const CText strType(std::string(1, m_header.GetBorrowerType()));
    std::unordered_set<std::string> setMasters;
    std::vector<CText> aCandidates;
    // Borrowers of each family: on file, and those the file puts in one.
    m_mapFamilies.clear();
    // Only the records form can give FAMCODE, as kColumns has no such column; for tab-separated
    // files this loop adds nothing.
    for (const SBorrower& borrower : m_aBorrowers)
        for (const auto& [strField, strValue] : borrower.aFields)
            if (strField == "FAMCODE")
                ++m_mapFamilies[strValue.AllTrim().str()];
    CBorrBarcode borrowers;
    borrowers.MustUse(0, 1);
    // One pass over the table counts the families, gathers the barcodes named as masters, and
    // picks the candidates: borrowers whose INTEXT is the header's type and whose barcode is not
    // in the file. A borrower with a blank barcode is not a candidate, though he still counts in
    // his family.
    for (int bOn = borrowers.GoTop(); bOn; bOn = borrowers.Skip(1))
    {
        const CText strFamCode = borrowers.GetString("FAMCODE").AllTrim();
        if (!strFamCode.IsEmpty())
            ++m_mapFamilies[strFamCode.str()];
        const CText strMaster = borrowers.GetString("MASTER").AllTrim();
        if (!strMaster.IsEmpty())
            setMasters.insert(strMaster.str());
        const CText strBarcode = borrowers.GetString("BARCODE").AllTrim();
        if (!strBarcode.IsEmpty() && borrowers.GetString("INTEXT").AllTrim() == strType &&
            setInFile.count(strBarcode.str()) == 0)
            aCandidates.push_back(strBarcode);
    }
    // This comes after the pass because a master may be read before the borrower who names him.
    // Candidates A, B, C with A a master become B, C, A, so B and C may be gone by the time
    // KeptBecause asks whether anyone still names A.
    std::stable_partition(aCandidates.begin(), aCandidates.end(),
                          [&](const CText& str) { return setMasters.count(str.str()) == 0; });
    m_aRemovals = std::move(aCandidates);
}

// The first reason found is the one reported. The fines are read from the record m_pRemove stands
// on, so RemoveBorrower has to have found the borrower before it calls this.
CText CBorrowerLoad389::KeptBecause(const CText& strBarcode)
{
    // Whether a view keyed by the barcode first holds a record of his.
    auto holds = [&](CDBViewOuter&& view, const char* pszField) {
        // Each check opens a view of its own, so m_pRemove stays on the borrower. The field is
        // compared after the seek so that landing on another borrower's record does not count.
        view.MustUse(0, 1);
        return view.Seek(view.Key(strBarcode.c_str())) && view.GetString(pszField).AllTrim() == strBarcode;
    };
    if (holds(CLoanBorrower(), "BORRCODE") || holds(CLoanMember(), "MEMBER"))
        return "he has items on loan";
    // The amount is a floating-point number, so a remainder such as 0.004 counts as nothing owed,
    // while 0.01 keeps the borrower.
    if (m_pRemove->GetDouble("FINES_OUTSTANDING") > 0.005)
        return "he owes fines";
    if (holds(CRsvBorrower(), "BORRCODE"))
        return "he has reservations";
    if (holds(CAdvBorrower(), "BORRCODE") || holds(CBookBorrower(), "BORRCODE"))
        return "he has bookings";
    if (holds(CBorrMaster(), "MASTER"))
        return "he is the master of a borrower who stays";
    return CText();
}

bool CBorrowerLoad389::RemoveBorrower(const CText& strBarcode)
{
    // The view is opened at the first removal and kept for the later ones, apart from the view
    // WriteRecord uses for updates.
    if (!m_pRemove)
    {
        m_pRemove = std::make_unique<CBorrBarcode>();
        m_pRemove->MustUse(1, 1);
    }
    CBorrBarcode& borrowers = *m_pRemove;
    if (!borrowers.Seek(borrowers.Key(strBarcode.c_str())) || borrowers.GetString("BARCODE").AllTrim() != strBarcode)
        return false;  // gone already: a run stopped after his removal
    const CText strWhy = KeptBecause(strBarcode);
    if (!strWhy.IsEmpty())
    {
        Note(0, "borrower " + strBarcode + " (" + borrowers.GetString("BORROWER_NAME").AllTrim() +
                    ") is not in the file and is kept: " + strWhy);
        ++m_nKeptInBatch;
        return false;
    }
    CRecordLock lock(borrowers, 1);
    // The record was found before it was locked, so it may have been deleted in between; the
    // deleted mark is therefore read again under the lock.
    if (!lock.IsLocked() || borrowers.IsDeleted())
        throw CQorException(4, ("borrower " + strBarcode + " is in use at a desk").c_str());
    // His family's address goes with him only when he is its last member;
    // the members were counted once, before the first removal.
    const std::string strFamCode = borrowers.GetString("FAMCODE").AllTrim().str();
    bool bShared = false;
    if (!strFamCode.empty())
    {
        const auto itGone = m_mapFamiliesGoneInBatch.find(strFamCode);
        // The borrower himself is still in the count, hence the comparison with 1. In a family of
        // 3 with 1 removed earlier in this batch, 2 are left and the address is shared; once 2 are
        // gone, 3 - 2 = 1 and it is not.
        bShared = m_mapFamilies[strFamCode] - (itGone == m_mapFamiliesGoneInBatch.end() ? 0 : itGone->second) > 1;
    }
    LogInBatch(borrowers);
    if (!DeleteBorrower(borrowers, bShared))
        throw CQorException(4, ("borrower " + strBarcode + " cannot be removed").c_str());
    // The removal is noted apart from m_mapFamilies, which changes only when the batch is
    // committed.
    if (!strFamCode.empty())
        ++m_mapFamiliesGoneInBatch[strFamCode];
    ++m_nRemovedInBatch;
    return true;
}

void CBorrowerLoad389::OnBatchBegin()
{
    // Starting from zero drops what a batch that was not committed had counted, so records tried
    // again are not counted twice.
    m_nRemovedInBatch = m_nKeptInBatch = 0;
    m_mapFamiliesGoneInBatch.clear();
}

void CBorrowerLoad389::OnBatchCommitted()
{
    m_nRemoved += m_nRemovedInBatch;
    m_nKept += m_nKeptInBatch;
    // Lowers the family counts by what is now really gone: a family of 3 that lost 2 in this batch
    // stands at 1 for the next. The batch's map is then emptied, or RemoveBorrower would subtract
    // the same removals again.
    for (const auto& [strFamCode, nGone] : m_mapFamiliesGoneInBatch)
        m_mapFamilies[strFamCode] -= nGone;
    m_mapFamiliesGoneInBatch.clear();
}

void CBorrowerLoad389::OnApplied()
{
    // Without a refresh nothing was looked up for removal, so there are no counts to report.
    if (!m_header.GetOption(1))
        return;
    CText strSummary;
    strSummary.Format("refreshed: %ld borrowers not in the file removed, %ld kept", m_nRemoved, m_nKept);
    Note(0, strSummary);
    if (IProgress* pProgress = GetProgress())
        pProgress->SetCaption(m_strFileName + ": " + strSummary, 0);
}

bool CBorrowerLoad389::WriteRecord(long n)
{
    // Numbers past the file's borrowers stand for removals: with 100 borrowers in the file, 0 to
    // 99 are written and 100 is the first entry of m_aRemovals.
    if (static_cast<size_t>(n) >= m_aBorrowers.size())
        return RemoveBorrower(m_aRemovals[static_cast<size_t>(n) - m_aBorrowers.size()]);
    const SBorrower& borrower = m_aBorrowers[static_cast<size_t>(n)];
    if (!m_pBorrowers)
    {
        m_pBorrowers = std::make_unique<CBorrBarcode>();
        m_pBorrowers->MustUse(1, 1);
        m_pNew = std::make_unique<CBorrFull>();
        m_pNew->MustUse(1, 1);
    }
    CBorrBarcode& borrowers = *m_pBorrowers;
    if (borrowers.Seek(borrowers.Key(borrower.strBarcode)))
    {
        bool bSame = true;
        for (const auto& [strField, strValue] : borrower.aFields)
        {
            // A stored date is turned into YYYYMMDD text, the form Parse let through, so that it
            // can be compared with the file's value as text.
            const CText strStored = IsDateField(strField) ? borrowers.GetDate(strField.c_str()).DtoS()
                                                           : borrowers.GetString(strField.c_str()).AllTrim();
            bSame = bSame && strStored == strValue;
        }
        // Skipping an unchanged borrower is what makes a second run over the same file write
        // nothing for him. If even one field differs, all the fields the file gave are passed to
        // the update.
        if (bSame)
            return true;  // as the file has him already
        std::vector<std::pair<const char*, CText>> aChanged;
        // The pairs point into the field names held by m_aBorrowers, so that list must not change
        // until UpdateInBatch has returned.
        for (const auto& [strField, strValue] : borrower.aFields)
            aChanged.emplace_back(strField.c_str(), strValue);
        UpdateInBatch(borrowers, ("borrower " + borrower.strBarcode).c_str(), aChanged);
        return true;
    }
    CBorrFull& full = *m_pNew;
    LogInBatch(full);
    const char szType[2] = {m_header.GetBorrowerType(), '\0'};
    if (!full.AppendBlank(szType, borrower.strBarcode))
        throw CQorException(4, ("borrower " + borrower.strBarcode + " cannot be added").c_str());
    // The loan category, the date added and the limits are set only for a new borrower; the update
    // path above does not touch them unless the file names those fields.
    full.Replace("BORRCAT", m_header.GetLoanCat());
    full.Replace("DATEADDED", CDate::GetSysDate());
    // The file carries no loan limits: the borrower may borrow as he could
    // in the system he comes from, until the library sets his limits.
    for (const char* pszLimit : {"LIMITCAT1", "LIMITCAT2", "LIMITCAT3", "LIMITCAT4", "LIMITCAT5"})
        full.Replace(pszLimit, kUnlimited);
    // The file's fields are written after the defaults, so a records form line such as LIMITCAT1=5
    // replaces the 9999 just set.
    for (const auto& [strField, strValue] : borrower.aFields)
        full.Replace(strField.c_str(), strValue);
    full.ReplaceRecord();
    return true;
}
