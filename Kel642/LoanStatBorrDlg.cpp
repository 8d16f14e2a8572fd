// The loan statistics by borrower dialog, its template and the collection
// of the events.
#include "LoanStatBorrDlg.h"

#include "Kel642Ids.h"
#include "BorrowerCodes.h"
#include "LTmp642.h"

#include "QORDB32/DBTransaction.h"
#include "QORDB32/IndexesAfterFill.h"
#include "QORDB32/QorControl.h"
#include "QORDB32/QorException.h"
#include "VUMAX32/LLoan.h"
#include "VUMAX32/LLoanhis.h"

#include <strings.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace
{

const CRangeReportTemplateReg s_reg8301(IDD_LOANSTATBORR, "Loan Statistics by Borrower: Reports: Kel", "Dates");

CText Text(UINT nID)
{
    return CText(nID, true);
}

} // namespace

CLoanStatBorrDlg::CLoanStatBorrDlg(CWnd* pParent, CPermission* pPermission)
    : CRangeScanRptDlg(IDD_LOANSTATBORR, pParent, kLoanStatBorrPrefix, pPermission,
                      {IDS_642_ROLLCLASS, IDS_642_DATE, IDS_642_BARCODE, IDS_642_NAME, IDS_642_FROM, IDS_642_TO},
                      KEL_THIS_MODULE_STRINGS)
{
    AddView("LLOAN", new CLLoan);
    AddView("LLOANHIS", new CLLoanhis);
}

CLoanStatBorrDlg::~CLoanStatBorrDlg()
{
    if (m_pTable)
    {
        m_pTable->Close();
        if (m_bTableMade)
            m_pTable->EraseTable(1);
    }
}

int CLoanStatBorrDlg::InitDialog()
{
    m_pTable = std::make_unique<CLTmp642>();
    m_bTableMade = m_pTable->CreateAndIndex() != 0;
    if (m_bTableMade)
        return CRangeScanRptDlg::InitDialog();
    MessageBoxA(Text(IDS_642_NOTEMPFILE), Text(IDS_642_FILEOPEN), MB_OK | MB_ICONEXCLAMATION);
    EndDialog(3);
    SetPrintIcon();
    return 0;
}

bool CLoanStatBorrDlg::IsIncluded(CDate date, const char* pszRollClass, const char* pszBorrowerCode,
                                  const char* pszBorrowerName)
{
    return m_ranges.Pass(date, pszRollClass, pszBorrowerCode, pszBorrowerName);
}

namespace
{

// The threads that read the history and do its records' work, a range of
// records each, while the dialog's thread looks up the borrowers they meet.
constexpr int kHistoryReaders = 4;

// The threads that make the event table's records: with one, the writing
// waits for them.
constexpr size_t kEventMakers = 2;

// The kinds of event, in the order the table's keys put them ("L " before
// "LO" before "R ").
const char* const s_apszTypes[] = {"L", "LO", "R"};
enum EType : uint64_t
{
    kLent,
    kLentOverdue,
    kReturned
};

// The date part of the ranges, judged once a day of the calendar rather
// than once a date read: a history of a million loans spans a few
// thousand days.
class CDateJudge
{
public:
    explicit CDateJudge(const CReportRanges::CBounds& bounds) : m_bounds(bounds), m_aKnown(kYears * 12 * 31, 0) {}

    bool Pass(const CDate& date)
    {
        const int nYear = date.GetYear() - kFirstYear, nMonth = date.GetMonth(), nDay = date.GetDay();
        if (nYear < 0 || nYear >= kYears || nMonth < 1 || nMonth > 12 || nDay < 1 || nDay > 31)
            return m_bounds.PassDate(date);  // the empty date among them
        char& c = m_aKnown[static_cast<size_t>((nYear * 12 + nMonth - 1) * 31 + nDay - 1)];
        if (c == 0)
            c = m_bounds.PassDate(date) ? 1 : 2;
        return c == 1;
    }

private:
    static constexpr int kFirstYear = 1900;
    static constexpr int kYears = 256;
    const CReportRanges::CBounds& m_bounds;
    std::vector<char> m_aKnown;  // by day: 0 not judged yet, 1 passes, 2 does not
};

// A text field without surrounding blanks, as GetString trims it.
std::string_view Trimmed(std::string_view str)
{
    size_t b = 0, e = str.size();
    while (b < e && (str[b] == ' ' || str[b] == '\t'))
        ++b;
    while (e > b && (str[e - 1] == ' ' || str[e - 1] == '\t' || str[e - 1] == '\0'))
        --e;
    return str.substr(b, e - b);
}

} // namespace

// The dates come read and checked (GetDate, CDate::FromStored): valid or empty.
CLoanStatBorrDlg::SLoanEvents::SDay::SDay(const CDate& date)
    : nYear(static_cast<uint16_t>(date.GetYear())),
      nMonth(static_cast<uint8_t>(date.GetMonth())),
      nDay(static_cast<uint8_t>(date.GetDay()))
{
}

void CLoanStatBorrDlg::SLoanEvents::SetBarcode(std::string_view str, std::vector<std::string>& aLong)
{
    static_assert(sizeof(SLoanEvents) <= 40, "a loan of a run is meant to take forty bytes");
    if (str.size() <= kShortBarcode)
    {
        str.copy(szBarcode, str.size());
        nBarcode = static_cast<uint8_t>(str.size());
        return;
    }
    const auto nPlace = static_cast<uint32_t>(aLong.size());
    aLong.emplace_back(str);
    std::memcpy(szBarcode, &nPlace, sizeof nPlace);
    nBarcode = kLongBarcode;
}

std::string_view CLoanStatBorrDlg::SLoanEvents::Barcode(const std::vector<std::string>& aLong) const
{
    if (nBarcode != kLongBarcode)
        return {szBarcode, nBarcode};
    uint32_t nPlace;
    std::memcpy(&nPlace, szBarcode, sizeof nPlace);
    return aLong[nPlace];
}

bool CLoanStatBorrDlg::Gather()
{
    CDBViewOuter* pLoans = GetView("LLOAN");
    CDBViewOuter* pHistory = GetView("LLOANHIS");
    for (CEdit* pEdit : {&m_ranges.BarcodeFrom(), &m_ranges.BarcodeTo()})
    {
        CText str;
        pEdit->GetWindowText(str);
        if (!str.IsEmpty())
            pEdit->SetWindowText(CQorControl::m_sParams.Rearrange(str).AllTrim());
    }
    if (!m_bTableMade)
        return true;
    // The loans whose events pass are read first, with their borrowers, and
    // the events written after, in the order of the table's first key: the
    // printer walks that order, and reads the table's pages one after the
    // other rather than all over a file of a gigabyte. Events that tie keep
    // the order the walk found them in (the current loans, then the history
    // in record order), as the key's index gives ties in the order written.
    // What this holds is bounded by the loans read: 40 bytes a loan and 8
    // an event (16 while they are put in order).
    std::vector<SBorrower> aBorrowers;
    CLoans aLoans;
    std::vector<std::string> aLongBarcodes;  // none while the fields keep their width
    // An event: its kind (2 bits), its borrower's place (30 bits, filled
    // once every borrower is known) and its loan (32 bits).
    CEvents aEvents;
    const auto addEvent = [&](EType eType) {
        if (aLoans.size() > UINT32_MAX)
            throw CQorException(1, "too many loans for one run of the report");
        aEvents.push_back(eType << 62 | static_cast<uint64_t>(aLoans.size() - 1));
    };
    // Room for every record at once (address space: what no record fills
    // is never touched), so that a million loans are not copied again and
    // again as the lists grow.
    const size_t nMost = (pLoans ? static_cast<size_t>(std::max(pLoans->GetNextRecNo() - 1, 0L)) : 0) +
                         (pHistory ? static_cast<size_t>(std::max(pHistory->GetNextRecNo() - 1, 0L)) : 0);
    aLoans.reserve(pLoans ? static_cast<size_t>(std::max(pLoans->GetNextRecNo() - 1, 0L)) : 0);
    aEvents.reserve(2 * nMost);
    // The ranges as the fields hold them when the run begins: read once,
    // not for every record, and a borrower's part tested once a borrower.
    const CReportRanges::CBounds bounds = m_ranges.Bounds();
    const CDate today = CDate::GetSysDate();
    long nRecords = 0;
    if (pLoans)
        for (int bOn = pLoans->GoTop(); bOn && KeepScanning(nRecords); bOn = pLoans->Skip(1))
        {
            SBorrower borrower{pLoans->GetString("BORRCODE", 1), pLoans->GetString("BorrBarcode->LRoll->DESC", 0),
                               pLoans->GetString("BorrBarcode->BORROWER_NAME", 0), {}, 0};
            const CDate lent = pLoans->GetDate("LENT");
            const CDate due = pLoans->GetDate("DUEDATE");
            if (!bounds.Pass(lent, borrower.strRoll, borrower.strCode, borrower.strName))
                continue;
            SLoanEvents& loan = aLoans.emplace_back();
            loan.lent = SLoanEvents::SDay(lent);
            loan.due = SLoanEvents::SDay(due);
            loan.SetBarcode(pLoans->GetString("BARCODE", 1).str(), aLongBarcodes);
            loan.nRecNo = pLoans->RecNo();
            loan.nBorrower = static_cast<uint32_t>(aBorrowers.size());
            aBorrowers.push_back(std::move(borrower));
            addEvent(due < today ? kLentOverdue : kLent);
        }
    // The history, the bulk of the run, is read a batch of records a
    // statement, only the fields used, in ranges of record numbers on
    // threads of their own, which do the records' work too: each range
    // makes its own loans and events in record order and lists its
    // borrowers in the order it first meets them. A borrower has many
    // history records: his roll class and name are read once, on this
    // thread, through the links from his first record, in the order one
    // walk of the whole history meets the borrowers, from the one read of
    // the library the run holds. The first range's borrowers are met first
    // by that walk too: they are read while the ranges are read, the
    // others' after. Then the ranges' loans follow in range order, those of
    // a borrower the ranges leave out dropped with their events, so that
    // the run holds what one walk would have made.
    enum
    {
        kBorrCode,
        kSent,
        kBack,
        kDue,
        kBarcode
    };
    struct SHistoryPart
    {
        explicit SHistoryPart(const CReportRanges::CBounds& bounds) : dates(bounds) {}
        CDateJudge dates;
        CBorrowerCodes borrowers;  // the place in the order first met
        uint32_t nMet = 0;
        // The borrowers met since this thread last took them: the code as
        // stored and the first record.
        std::mutex mutexMet;
        std::vector<std::pair<std::string, long>> aMet;
        CLoans aLoans;  // each loan's borrower by his place in the order first met
        CEvents aEvents;  // each event's loan in aLoans
        std::vector<std::string> aLongBarcodes;
    };
    std::vector<std::unique_ptr<SHistoryPart>> aParts;
    // The table keeps the borrower's part of the ranges beside his place,
    // so that a loan of a borrower left out touches nothing more.
    CBorrowerCodes borrowers;
    std::vector<std::vector<CBorrowerCodes::SFound>> aPartBorrowers(kHistoryReaders);
    std::vector<std::pair<std::string, long>> aMet;
    const auto lookUp = [&](size_t nPart) {
        aMet.clear();
        {
            SHistoryPart& part = *aParts[nPart];
            const std::lock_guard<std::mutex> lock(part.mutexMet);
            aMet.swap(part.aMet);
        }
        for (const auto& [strCode, nFirst] : aMet)
        {
            const CBorrowerCodes::SFound* pFound = borrowers.Find(strCode);
            if (!pFound)
            {
                pHistory->GoTo(nFirst);
                SBorrower& borrower = aBorrowers.emplace_back();
                borrower.strCode = pHistory->GetString("BORRCODE", 1);
                borrower.strRoll = pHistory->GetString("BorrBarcode->LRoll->DESC", 1);
                borrower.strName = pHistory->GetString("BorrBarcode->BORROWER_NAME", 0);
                borrower.bPasses = bounds.PassBorrower(borrower.strRoll, borrower.strCode, borrower.strName);
                borrowers.Add(strCode, {static_cast<uint32_t>(aBorrowers.size() - 1), borrower.bPasses});
                pFound = borrowers.Find(strCode);
            }
            aPartBorrowers[nPart].push_back(*pFound);
        }
    };
    if (pHistory)
    {
        const size_t nHistory = static_cast<size_t>(std::max(pHistory->GetNextRecNo() - 1, 0L));
        for (int n = 0; n < kHistoryReaders; ++n)
        {
            aParts.push_back(std::make_unique<SHistoryPart>(bounds));
            aParts.back()->aLoans.reserve(nHistory);
            aParts.back()->aEvents.reserve(2 * nHistory);
        }
        const bool bRead = pHistory->ReadFieldsOfAllInParts(
            {"BORRCODE", "SENT", "DUEDATE", "ACTUAL", "BARCODE"}, kHistoryReaders,
            [&](int nPart, long nRecNo, const std::string_view* aValues) {
                SHistoryPart& part = *aParts[static_cast<size_t>(nPart)];
                uint32_t nBorrower;
                if (const CBorrowerCodes::SFound* pFound = part.borrowers.Find(aValues[kBorrCode]))
                    nBorrower = pFound->nPlace;
                else
                {
                    nBorrower = part.nMet++;
                    part.borrowers.Add(aValues[kBorrCode], {nBorrower, true});
                    const std::lock_guard<std::mutex> lock(part.mutexMet);
                    part.aMet.emplace_back(aValues[kBorrCode], nRecNo);
                }
                // A history record's ACTUAL is the date the loan was due, its
                // DUEDATE the day it came back.
                const CDate lent = CDate::FromStored(aValues[kSent]);
                const CDate returned = CDate::FromStored(aValues[kBack]);
                const bool bLent = part.dates.Pass(lent);
                const bool bReturned = part.dates.Pass(returned);
                if (!bLent && !bReturned)
                    return true;
                if (part.aLoans.size() >= UINT32_MAX)
                    throw CQorException(1, "too many loans for one run of the report");
                const auto nLoan = static_cast<uint64_t>(part.aLoans.size());
                SLoanEvents& loan = part.aLoans.emplace_back();
                loan.lent = SLoanEvents::SDay(lent);
                loan.returned = SLoanEvents::SDay(returned);
                loan.due = SLoanEvents::SDay(CDate::FromStored(aValues[kDue]));
                loan.SetBarcode(Trimmed(aValues[kBarcode]), part.aLongBarcodes);
                loan.nRecNo = nRecNo;
                loan.bHistory = true;
                loan.nBorrower = nBorrower;
                if (bLent)
                    part.aEvents.push_back(kLent << 62 | nLoan);
                if (bReturned)
                    part.aEvents.push_back(kReturned << 62 | nLoan);
                return true;
            },
            [&](size_t nCount) {
                for (size_t n = 0; n < nCount; ++n)
                    if (!KeepScanning(nRecords))
                        return false;
                lookUp(0);
                return true;
            });
        if (!bRead && m_bAbort)
            return false;
    }
    if (m_bAbort)
        return false;
    for (size_t nPart = 0; nPart < aParts.size(); ++nPart)
        lookUp(nPart);
    // Each range's loans keep their place in its list, numbered after the
    // lists before; a loan of a borrower left out stays there unused, his
    // events dropped.
    SLoanLists lists;
    size_t nFirst = aLoans.size();
    lists.aFirst.push_back(0);
    lists.aLists.push_back(std::move(aLoans));
    for (size_t nPart = 0; nPart < aParts.size(); ++nPart)
    {
        SHistoryPart& part = *aParts[nPart];
        if (nFirst + part.aLoans.size() > UINT32_MAX)
            throw CQorException(1, "too many loans for one run of the report");
        const std::vector<CBorrowerCodes::SFound>& aFound = aPartBorrowers[nPart];
        for (const uint64_t nEvent : part.aEvents)
            if (aFound[part.aLoans[static_cast<uint32_t>(nEvent)].nBorrower].bPasses)
                aEvents.push_back(nEvent + nFirst);
        for (SLoanEvents& loan : part.aLoans)
        {
            loan.nBorrower = aFound[loan.nBorrower].nPlace;
            if (loan.nBarcode == SLoanEvents::kLongBarcode)
                loan.SetBarcode(std::string(loan.Barcode(part.aLongBarcodes)), aLongBarcodes);
        }
        lists.aFirst.push_back(nFirst);
        nFirst += part.aLoans.size();
        lists.aLists.push_back(std::move(part.aLoans));
        part.aEvents = CEvents();
    }
    const bool bInOrder = PlaceInOrder(aBorrowers, lists, aEvents);
    // What the layout asks of each event's copy and borrower is sought on
    // threads of their own while the table fills, for the printing to find.
    CLTmp642::CAnswersAhead ahead(CLTmp642::NamesAnsweredAhead(GetLayoutPath()), [&](const auto& fnEvent) {
        for (const uint64_t nEvent : aEvents)
        {
            const SLoanEvents& loan = lists[static_cast<uint32_t>(nEvent)];
            fnEvent(loan.Barcode(aLongBarcodes), aBorrowers[loan.nBorrower].strCode.str(),
                    loan.bHistory ? 0 : loan.nRecNo);
        }
    });
    if (!Fill(aBorrowers, lists, aLongBarcodes, aEvents, bInOrder, nRecords))
        return false;
    m_pTable->TakeAnswers(ahead);
    return true;
}

bool CLoanStatBorrDlg::Fill(const std::vector<SBorrower>& aBorrowers, const SLoanLists& aLoans,
                            const std::vector<std::string>& aLongBarcodes, const CEvents& aEvents, bool bInOrder,
                            long& nRecords)
{
    // The events go into the table in one transaction: one commit for the
    // run, not one an event; a run cancelled or failing leaves the table as
    // it was, and the next run empties it first. A gigabyte of events goes
    // into the file once, not through the WAL.
    CTempView::CFillApartFromLog apart(*m_pTable);
    CDBTransaction transaction(*m_pTable, "collect the loan events");
    m_pTable->ForgetLinked();
    m_pTable->Zap();
    m_pTable->ReIndex(-1, nullptr);
    // Two million events with long keys: neither index is kept in step
    // event by event. The report walks the second order only for the few
    // overdue loans, which the table puts in that order itself
    // (CLTmp642::GoTop). The events come in the first key's order, kind by
    // kind, so a walk of a kind in that order is a walk of its records by
    // number (CLTmp642::KnowKindRanges). Anything else that reads an order
    // has its index built then, once, sorted. Events left in the order
    // they were found keep the first index in step, as a walk needs it.
    CIndexesAfterFill indexes(*m_pTable, bInOrder ? 0 : 1);
    // Many events a statement, their fields found once: a record buffer,
    // fields by name and a statement for every event cost more than the
    // store's own work. The records are made on threads of their own, a
    // slice of events each in turn, while this one writes those made
    // before: one thread making them keeps the writing waiting. What they
    // are made of is only read until the pipe has ended.
    {
        constexpr size_t kSlice = 1024;
        const size_t nSlices = (aEvents.size() + kSlice - 1) / kSlice;
        CTempView::CAppendPipe pipe(*m_pTable);
        pipe.Start(nSlices, kEventMakers, [&]() -> CTempView::CAppendPipe::FSlice {
            auto pWriter = std::make_shared<CLTmp642::CEventWriter>(*m_pTable, kSlice);
            return [&, pWriter](size_t nSlice) {
                const size_t nEnd = std::min(aEvents.size(), (nSlice + 1) * kSlice);
                for (size_t n = nSlice * kSlice; n < nEnd; ++n)
                {
                    // The loans are read in the key's order, here and there in memory.
                    if (n + 8 < nEnd)
                        __builtin_prefetch(&aLoans[static_cast<uint32_t>(aEvents[n + 8])]);
                    const uint64_t nEvent = aEvents[n];
                    const SLoanEvents& loan = aLoans[static_cast<uint32_t>(nEvent)];
                    const SBorrower& borrower = aBorrowers[loan.nBorrower];
                    pWriter->Add({s_apszTypes[nEvent >> 62], loan.Barcode(aLongBarcodes), borrower.strCode.str(),
                                  loan.nRecNo, loan.bHistory, borrower.strName.str(), borrower.strRoll.str(),
                                  loan.lent.Date(), loan.due.Date(), loan.returned.Date()});
                }
                pWriter->Flush();
            };
        });
        const bool bWritten = pipe.Write([&](size_t nCount) {
            for (size_t n = 0; n < nCount; ++n)
                if (!KeepScanning(nRecords))
                    return false;
            return true;
        });
        if (!bWritten)
            return false;
    }
    indexes.LeaveToBuildApart();
    transaction.Commit();
    if (bInOrder)
    {
        long anKinds[3] = {0, 0, 0};
        for (const uint64_t nEvent : aEvents)
            ++anKinds[nEvent >> 62];
        m_pTable->KnowKindRanges(anKinds[kLent], anKinds[kLentOverdue], anKinds[kReturned]);
    }
    return true;
}

bool CLoanStatBorrDlg::PlaceInOrder(std::vector<SBorrower>& aBorrowers, const SLoanLists& aLoans, CEvents& aEvents)
{
    // Beyond this count the events stay in the order they were found:
    // still right, as the index orders them; only the printer's reads wander.
    if (aBorrowers.size() >= (1u << 30))
        return false;
    std::vector<uint32_t> aByText(aBorrowers.size());
    for (uint32_t n = 0; n < aByText.size(); ++n)
    {
        SBorrower& borrower = aBorrowers[n];
        borrower.strOrderText = m_pTable->FieldText("ROLLDESC", borrower.strRoll.str()) +
                                m_pTable->FieldText("BORRNAME", borrower.strName.str());
        aByText[n] = n;
    }
    std::sort(aByText.begin(), aByText.end(), [&](uint32_t n1, uint32_t n2) {
        return aBorrowers[n1].strOrderText < aBorrowers[n2].strOrderText;
    });
    uint32_t nPlace = 0;
    for (size_t n = 0; n < aByText.size(); ++n)
    {
        if (n > 0 && aBorrowers[aByText[n]].strOrderText != aBorrowers[aByText[n - 1]].strOrderText)
            ++nPlace;
        aBorrowers[aByText[n]].nPlace = nPlace;
    }
    // Kind, place, then loan: the loan's number keeps ties in walk order.
    // The events were made loan by loan, so a stable count of them into
    // their kind and place gives that order: two passes over two million
    // events rather than a comparison sort of them.
    const size_t nPlaces = static_cast<size_t>(nPlace) + 1;
    const auto slot = [&](uint64_t nEvent) {
        return static_cast<size_t>(nEvent >> 62) * nPlaces + static_cast<size_t>(nEvent >> 32 & 0x3FFFFFFF);
    };
    std::vector<size_t> aNext(3 * nPlaces + 1, 0);
    for (uint64_t& nEvent : aEvents)
    {
        nEvent |= static_cast<uint64_t>(aBorrowers[aLoans[static_cast<uint32_t>(nEvent)].nBorrower].nPlace) << 32;
        ++aNext[slot(nEvent) + 1];
    }
    for (size_t n = 1; n < aNext.size(); ++n)
        aNext[n] += aNext[n - 1];
    CEvents aSorted(aEvents.size());
    for (const uint64_t nEvent : aEvents)
        aSorted[aNext[slot(nEvent)]++] = nEvent;
    aEvents.swap(aSorted);
    return true;
}

bool CLoanStatBorrDlg::PreReport()
{
    if (!CRangeScanRptDlg::PreReport())
        return false;
    FixRunAnswers({"CRITERIA"});
    return true;
}

void CLoanStatBorrDlg::PostReport()
{
    CRangeScanRptDlg::PostReport();
}

CText CLoanStatBorrDlg::Retrieve(const char* pszName)
{
    if (!InRun())
        return CRangeScanRptDlg::Retrieve(pszName);
    // The answers as the report base fixed them for the run.
    return CReportDlg::Retrieve(pszName);
}

CDBViewOuter* CLoanStatBorrDlg::GetDBFile(const char* pszName)
{
    if (CDBViewOuter* pView = CRangeScanRptDlg::GetDBFile(pszName))
        return pView;
    if (!pszName || !m_pTable)
        return nullptr;
    const struct
    {
        const char* pszAlias;
        int nType;
        int nOrder;
    } aAliases[] = {{"LOANS", 0, 1}, {"OVERDUELOANS", 1, 2}, {"RETURNS", 2, 1}};
    for (const auto& alias : aAliases)
        if (strcasecmp(pszName, alias.pszAlias) == 0)
        {
            m_pTable->SetType(alias.nType);
            m_pTable->SetOrderTo(alias.nOrder);
            return m_pTable.get();
        }
    return nullptr;
}
