#include "LTmp642.h"

#include "Kel642Ids.h"
#include "OpenLinkView.h"

#include "KelRept/LayoutText.h"
#include "KelRept/Processors.h"
#include "QORDB32/DBWalk.h"
#include "QORDB32/Date.h"
#include "QORDB32/QorException.h"
#include "VUMAX32/LBaritem.h"
#include "VUMAX32/LBorrow.h"
#include "VUMAX32/LLoan.h"
#include "VUMAX32/LLoanhis.h"
#include "win/Path.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <mutex>
#include <strings.h>
#include <unordered_set>

namespace
{

// The first "->" of pszName, null when there is none (or no name). The
// names a layout asks on every line have no dash at all.
const char* LinkArrow(const char* pszName)
{
    const char* p = pszName ? std::strchr(pszName, '-') : nullptr;
    while (p && p[1] != '>')
        p = std::strchr(p + 1, '-');
    return p;
}

// The link part and the field of "Link->FIELD"; false without "->".
bool SplitLink(const CText& strName, CText& strLink, CText& strField)
{
    const int nArrow = strName.Find("->");
    if (nArrow < 0)
        return false;
    strLink = strName.Left(nArrow);
    strField = strName.Mid(nArrow + 2);
    return true;
}

// Opens pView as a TView on first use, read only: the copies and borrowers
// are only sought and read, once for each barcode of a report, and a view
// opened to write reads every field of every record it seeks where one
// opened to read learns the few it is asked.
template <class TView>
bool OpenReadOnly(std::unique_ptr<CDBViewOuter>& pView)
{
    if (!pView)
    {
        pView = std::make_unique<TView>();
        if (!pView->UseIfOpen(0, 1))
            pView.reset();
    }
    return pView != nullptr;
}

} // namespace

CLTmp642::CLTmp642()
{
    SetNumberOfIndices(0);
    SetName(kLoanStatBorrFile);
    SetViewIndex(0);
    SetLogFile(0);
    // A run writes two events a loan of the history.
    SetLargeFill();
}

CLTmp642::~CLTmp642() = default;

CText CLTmp642::Key(const char* pszPart1, const char* pszPart2, const char*, const char*)
{
    if (pszPart1 && !pszPart2)
        return GetNumKeyPrefix() == 0 ? CText(pszPart1) : CText();
    if (!pszPart1)
        return GetNumKeyPrefix() == 1 ? CTempView::Key() : CText();
    return CText();
}

CLTmp642::CEventWriter::CEventWriter(CLTmp642& table, size_t nBatch)
    : m_batch(table, nBatch), m_nType(m_batch.Field("TYPE")), m_nBarcode(m_batch.Field("BARCODE")),
      m_nBorrCode(m_batch.Field("BORRCODE")), m_nLoanRec(m_batch.Field("LOANREC")),
      m_nHisRec(m_batch.Field("HISREC")), m_nBorrName(m_batch.Field("BORRNAME")),
      m_nRollDesc(m_batch.Field("ROLLDESC")), m_nLent(m_batch.Field("LENT")), m_nDue(m_batch.Field("DUEDATE")),
      m_nReturned(m_batch.Field("RETURNED"))
{
}

void CLTmp642::CEventWriter::Add(const SEvent& event)
{
    m_batch.Begin();
    m_batch.SetText(m_nType, event.pszType);
    m_batch.SetText(m_nBarcode, event.strBarcode);
    m_batch.SetText(m_nBorrCode, event.strBorrCode);
    m_batch.SetNumber(event.bHistory ? m_nHisRec : m_nLoanRec, static_cast<double>(event.nRecNo));
    m_batch.SetText(m_nBorrName, event.strBorrName);
    m_batch.SetText(m_nRollDesc, event.strRollDesc);
    m_batch.SetDate(m_nLent, event.lent);
    m_batch.SetDate(m_nDue, event.due);
    m_batch.SetDate(m_nReturned, event.returned);
    m_batch.Add();
}

bool CLTmp642::OpenCopyView()
{
    return OpenReadOnly<CCopyBarcode>(m_pCopies);
}

bool CLTmp642::OpenBorrView()
{
    return OpenReadOnly<CBorrBarcode>(m_pBorrowers);
}

bool CLTmp642::OpenLoanView()
{
    return OpenLinkViewAs<CLLoan>(m_pLoans);
}

bool CLTmp642::OpenLoanHisView()
{
    return OpenLinkViewAs<CLLoanhis>(m_pHistory);
}

int CLTmp642::CreateAndIndex()
{
    const std::vector<CDBField> aFields = {
        CDBField("TYPE", 'C', 2),       CDBField("BORRCODE", 'C', 14), CDBField("BARCODE", 'C', 14),
        CDBField("LOANREC", 'N', 10, 0), CDBField("HISREC", 'N', 10, 0), CDBField("BORRNAME", 'C', 196),
        CDBField("ROLLDESC", 'C', 30),  CDBField("LENT", 'D', 8),      CDBField("DUEDATE", 'D', 8),
        CDBField("RETURNED", 'D', 8),
    };
    // The engine throws where it fails; the dialog wants a plain answer, so
    // that a failure always shows its message and closes it.
    try
    {
        if (!CreateTable(aFields))
            return 0;
        Close();
        if (!Use(1, 1))
            return 0;
        if (!CreateIndex(GetPath() + "LTMP_642.X1", 'C', "TYPE+ROLLDESC+BORRNAME", 228))
            return 0;
        if (!CreateIndex(GetPath() + "LTMP_642.X2", 'C', "TYPE+BORRCODE", 16))
            return 0;
        ReIndex(-1, nullptr);
        SetOrderTo(0);
        return 1;
    }
    catch (const CException&)
    {
        return 0;
    }
    catch (CException* pEx)
    {
        pEx->Delete();
        return 0;
    }
}

CDBViewOuter* CLTmp642::LoanRecord()
{
    const long nRecNo = CTempView::GetLong("LOANREC");
    if (RecNo() == -1 || nRecNo == 0 || !OpenLoanView())
        return nullptr;
    return m_pLoans->GoTo(nRecNo) ? m_pLoans.get() : nullptr;
}

CDBViewOuter* CLTmp642::HistoryRecord()
{
    const long nRecNo = CTempView::GetLong("HISREC");
    if (RecNo() == -1 || nRecNo == 0 || !OpenLoanHisView())
        return nullptr;
    return m_pHistory->GoTo(nRecNo) ? m_pHistory.get() : nullptr;
}

size_t CLTmp642::CAnswers::SlotOf(std::string_view strKey) const
{
    const size_t nMask = m_vecSlots.size() - 1;
    size_t i = std::hash<std::string_view>()(strKey) & nMask;
    for (;; i = (i + 1) & nMask)
    {
        const SSlot& slot = m_vecSlots[i];
        if (slot.nKeyLength == 0 ||
            (slot.nKeyLength == strKey.size() && std::memcmp(slot.aKey, strKey.data(), strKey.size()) == 0))
            return i;
    }
}

void CLTmp642::CAnswers::Prefetch(std::string_view strKey) const
{
    if (strKey.empty() || strKey.size() > kSlotKey || m_vecSlots.empty())
        return;
    const size_t nMask = m_vecSlots.size() - 1;
    __builtin_prefetch(&m_vecSlots[std::hash<std::string_view>()(strKey) & nMask]);
}

bool CLTmp642::CAnswers::Find(std::string_view strKey, CText& strAnswer) const
{
    if (strKey.empty() || strKey.size() > kSlotKey)
    {
        auto it = m_mapOthers.find(std::string(strKey));
        if (it == m_mapOthers.end())
            return false;
        strAnswer = it->second;
        return true;
    }
    if (m_vecSlots.empty())
        return false;
    const SSlot& slot = m_vecSlots[SlotOf(strKey)];
    if (slot.nKeyLength == 0)
        return false;
    const char* pText = slot.nLength <= kSlotText ? slot.aText : m_strTexts.data() + slot.nOffset;
    strAnswer.str().assign(pText, slot.nLength);
    return true;
}

void CLTmp642::CAnswers::Add(std::string_view strKey, const CText& strAnswer)
{
    const std::string& strText = strAnswer.str();
    const bool bInSlot = strText.size() <= kSlotText;
    if (strKey.empty() || strKey.size() > kSlotKey ||
        (!bInSlot && m_strTexts.size() + strText.size() > std::numeric_limits<std::uint32_t>::max()))
    {
        m_mapOthers.insert_or_assign(std::string(strKey), strAnswer);
        return;
    }
    if ((m_nUsed + 1) * 2 > m_vecSlots.size())
    {
        std::vector<SSlot, CLargeAllocator<SSlot>> vecOld(std::max<size_t>(m_vecSlots.size() * 2, 1024));
        vecOld.swap(m_vecSlots);
        for (const SSlot& old : vecOld)
            if (old.nKeyLength != 0)
                m_vecSlots[SlotOf(std::string_view(old.aKey, old.nKeyLength))] = old;
    }
    SSlot& slot = m_vecSlots[SlotOf(strKey)];
    if (slot.nKeyLength == 0)
        ++m_nUsed;
    std::memcpy(slot.aKey, strKey.data(), strKey.size());
    slot.nKeyLength = static_cast<std::uint8_t>(strKey.size());
    slot.nLength = static_cast<std::uint32_t>(strText.size());
    if (bInSlot)
        std::memcpy(slot.aText, strText.data(), strText.size());
    else
    {
        slot.nOffset = static_cast<std::uint32_t>(m_strTexts.size());
        m_strTexts += strText;
    }
}

CLTmp642::SLinked& CLTmp642::Linked(const char* pszName, const char* pszArrow)
{
    for (const auto& pLinked : m_vecLinked)
        if (pLinked->strName == pszName)
            return *pLinked;
    auto pLinked = std::make_unique<SLinked>();
    pLinked->strName = pszName;
    const CText strLink(pszName, static_cast<int>(pszArrow - pszName));
    pLinked->strField = pszArrow + 2;
    if (strLink.CompareNoCase("CopyBarcode") == 0)
        pLinked->nLink = 1;
    else if (strLink.CompareNoCase("BorrBarcode") == 0)
        pLinked->nLink = 2;
    {
        const std::unique_lock<std::shared_mutex> lock(m_pShared->mutex);
        auto& vecByName = m_pShared->vecByName;
        auto it = std::find_if(vecByName.begin(), vecByName.end(),
                               [pszName](const auto& byName) { return byName.first == pszName; });
        if (it == vecByName.end())
            it = vecByName.insert(vecByName.end(), {pszName, std::make_unique<CAnswers>()});
        pLinked->pAnswers = it->second.get();
    }
    for (const auto& [strName, pAnswers] : m_pShared->vecAhead)
        if (strName == pszName)
            pLinked->pAhead = pAnswers.get();
    return *m_vecLinked.emplace_back(std::move(pLinked));
}

CText CLTmp642::GetString(const char* pszName, int nTrim)
{
    const char* pszArrow = LinkArrow(pszName);
    if (!pszArrow)
        return CTempView::GetString(pszName, nTrim);
    if (RecNo() == -1)
        return CText();
    SLinked& linked = Linked(pszName, pszArrow);
    CDBViewOuter* pView = nullptr;
    if (linked.nLink == 1 && OpenCopyView())
        pView = m_pCopies.get();
    else if (linked.nLink == 2 && OpenBorrView())
        pView = m_pBorrowers.get();
    if (!pView)
        return CText();
    const CText strValue = KeyOfLink(linked.nLink);
    if (strValue.IsEmpty())
        return CText();
    CText strAnswer;
    if (linked.pAhead && linked.pAhead->Find(strValue.str(), strAnswer))
        return strAnswer;
    bool bFound;
    {
        const std::shared_lock<std::shared_mutex> lock(m_pShared->mutex);
        bFound = linked.pAnswers->Find(strValue.str(), strAnswer);
    }
    if (!bFound)
    {
        // Sought outside the lock: another reader may seek the same barcode
        // meanwhile, and finds the same answer.
        if (pView->Seek(pView->Key(strValue)))
            strAnswer = pView->GetString(linked.strField, 1);
        const std::unique_lock<std::shared_mutex> lock(m_pShared->mutex);
        linked.pAnswers->Add(strValue.str(), strAnswer);
    }
    return strAnswer;
}

CDate CLTmp642::GetDate(const char* pszName)
{
    // The event's own dates, asked on every line, are fields of the table.
    if (!LinkArrow(pszName))
        return CTempView::GetDate(pszName);
    CText strLink;
    CText strField;
    const CText strName(pszName);
    if (SplitLink(strName, strLink, strField))
    {
        CDBViewOuter* pView = nullptr;
        if (strLink.CompareNoCase("LLoan") == 0)
            pView = LoanRecord();
        else if (strLink.CompareNoCase("LLoanHis") == 0)
            pView = HistoryRecord();
        return pView ? pView->GetDate(strField) : CDate();
    }
    return CTempView::GetDate(pszName);
}

long CLTmp642::GetLong(const char* pszName)
{
    if (!pszName || std::strcmp(pszName, "OVERDUEDAYS") != 0)
        return CTempView::GetLong(pszName);
    if (RecNo() == -1)
        return 0;
    const CDate dDue = CTempView::GetDate("DUEDATE");
    const CDate dBack = IsCurrentLoan() ? CDate::GetSysDate() : CTempView::GetDate("RETURNED");
    if (dDue.IsEmpty() || dBack.IsEmpty() || !(dBack > dDue))
        return 0;
    return dBack - dDue;
}

double CLTmp642::GetDouble(const char* pszName)
{
    if (!pszName || std::strcmp(pszName, "FINEAMOUNT") != 0)
        return CTempView::GetDouble(pszName);
    if (!IsCurrentLoan())
        return 0;
    const auto it = m_pShared->mapFines.find(CTempView::GetLong("LOANREC"));
    if (it != m_pShared->mapFines.end())
        return it->second;
    auto* pLoan = static_cast<CLLoan*>(LoanRecord());
    return pLoan ? pLoan->CalculateFine(CDate::GetSysDate(), nullptr) : 0;
}

int CLTmp642::GoTop()
{
    // Both orders begin with the type: the events of a type lie together,
    // and the walk reads only those. The filter refuses every record
    // outside the range, so a walk finds the same records either way.
    const char* pszType = nullptr;
    const int nOrder = GetOrder();
    if (nOrder == 1 || nOrder == 2)
        switch (m_nType)
        {
        case 0:
            pszType = "L";
            break;
        case 1:
            pszType = "LO";
            break;
        case 2:
            pszType = "R";
            break;
        default:
            break;
        }
    if (pszType)
        SetRestrictTo(pszType, pszType);
    else
        SetRestrictTo("", nullptr);
    // Within the type's range every record passes the filter: a walk that
    // asked it would stand on a copy of each record first, to no purpose.
    // The report's loop watches the abort flag itself.
    m_nRangeOrder = pszType ? nOrder : -1;
    m_nRangeType = pszType ? m_nType : -1;
    SetFilterActive(!pszType);
    m_bOverdueWalk = false;
    // A run's records of the type lie in the first order's sequence: the
    // walk goes through them by number, and the first index is not read.
    long nFirst = 0;
    long nLast = 0;
    if ((nOrder == 1 || (nOrder == 0 && m_bReaderOfFirstOrder)) && TypeRange(m_nType, nFirst, nLast))
    {
        const int bOn = CTempView::GoTopOverRecords(nFirst, nLast);
        if (bOn && m_bReader)
            PrefetchLinked();
        return bOn;
    }
    if (nOrder == 2 && m_nType == 1 && OverdueInSecondOrder(m_vecOverdue))
    {
        m_bOverdueWalk = !m_vecOverdue.empty();
        m_nOverdue = 0;
        return CTempView::GoTo(m_bOverdueWalk ? m_vecOverdue.front() : 0);
    }
    return CTempView::GoTop();
}

bool CLTmp642::OverdueInSecondOrder(std::vector<long>& vecRecNos)
{
    vecRecNos.clear();
    if (!IsOpen())
        return false;
    // A view of its own walks the first order's range of the type, whose
    // index is there: the type's events lie together in it.
    CTempView view;
    view.SetPath(GetPath().c_str());
    view.SetName(GetName().c_str());
    view.SetExtension(GetExtension().c_str());
    if (!view.Use(0, 1))
        return false;
    long nFirst = 0;
    long nLast = 0;
    if (TypeRange(1, nFirst, nLast))
    {
        // Their records by number, with no index.
        for (long nRecNo = nFirst; nRecNo <= nLast; ++nRecNo)
            vecRecNos.push_back(nRecNo);
    }
    else
    {
        view.SetOrderTo(1);
        view.SetRestrictTo("LO", "LO");
        for (int bOn = view.GoTop(); bOn; bOn = view.Skip(1))
            vecRecNos.push_back(view.RecNo());
    }
    // Each with its key of the second order as the table stores it, put in
    // the order of its index: keys byte by byte, padded alike, ties by
    // record number.
    view.SetRestrictTo("", nullptr);
    view.SetOrderTo(2);
    const size_t nKeyLength = static_cast<size_t>(view.GetKeyLength());
    std::vector<std::pair<std::string, long>> vecKeys;
    vecKeys.reserve(vecRecNos.size());
    for (const long nRecNo : vecRecNos)
    {
        if (!view.GoTo(nRecNo))
            return false;
        std::string strKey = view.GetKey().str();
        if (strKey.size() < nKeyLength)
            strKey.resize(nKeyLength, ' ');
        vecKeys.emplace_back(std::move(strKey), nRecNo);
    }
    std::sort(vecKeys.begin(), vecKeys.end());
    for (size_t n = 0; n < vecKeys.size(); ++n)
        vecRecNos[n] = vecKeys[n].second;
    return true;
}

bool CLTmp642::TypeRange(int nType, long& nFirst, long& nLast)
{
    if (m_bKindRanges && (!IsOpen() || GetNextRecNo() - 1 != m_anLast[2]))
        m_bKindRanges = false;
    if (!m_bKindRanges)
        return false;
    switch (nType)
    {
    case 0:
        // Order 1's key begins with TYPE padded: every "L " comes before
        // every "LO", so the loans are the "L" range and then the "LO" one.
        nFirst = m_anFirst[0];
        nLast = m_anLast[1];
        return true;
    case 1:
    case 2:
        nFirst = m_anFirst[nType];
        nLast = m_anLast[nType];
        return true;
    default:
        return false;
    }
}

void CLTmp642::KnowKindRanges(long nLent, long nOverdue, long nReturned)
{
    m_bKindRanges = false;
    if (nLent < 0 || nOverdue < 0 || nReturned < 0 || !IsOpen() ||
        GetNextRecNo() - 1 != nLent + nOverdue + nReturned)
        return;
    m_anFirst[0] = 1;
    m_anLast[0] = nLent;
    m_anFirst[1] = nLent + 1;
    m_anLast[1] = nLent + nOverdue;
    m_anFirst[2] = nLent + nOverdue + 1;
    m_anLast[2] = nLent + nOverdue + nReturned;
    m_bKindRanges = true;
}

void CLTmp642::Zap()
{
    m_bKindRanges = false;
    CTempView::Zap();
}

void CLTmp642::OnRecordWritten(bool bAppended)
{
    m_bKindRanges = false;
    CTempView::OnRecordWritten(bAppended);
}

void CLTmp642::OnRecordDeleted()
{
    m_bKindRanges = false;
    CTempView::OnRecordDeleted();
}

int CLTmp642::Skip(long nCount)
{
    if (m_bOverdueWalk)
    {
        // Only forward from where the walk left the view: anything else is
        // the table's own walk from here.
        if (nCount > 0 && GetOrder() == 2 && m_nType == 1 && m_nOverdue < m_vecOverdue.size() &&
            RecNo() == m_vecOverdue[m_nOverdue])
        {
            m_nOverdue += static_cast<size_t>(nCount);
            if (m_nOverdue >= m_vecOverdue.size())
            {
                m_bOverdueWalk = false;
                CTempView::GoTo(0);
                return 0;
            }
            return CTempView::GoTo(m_vecOverdue[m_nOverdue]);
        }
        m_bOverdueWalk = false;
    }
    // Another order or type than the range was set for: the filter again.
    if (m_nRangeOrder >= 0 && (GetOrder() != m_nRangeOrder || m_nType != m_nRangeType))
    {
        m_nRangeOrder = m_nRangeType = -1;
        SetFilterActive(true);
    }
    const int nSkipped = CTempView::Skip(nCount);
    if (nSkipped && m_bReader)
        PrefetchLinked();
    return nSkipped;
}

void CLTmp642::PrefetchLinked()
{
    m_nKeysRecNo = -1;
    const long nRecNo = RecNo();
    if (nRecNo == -1)
        return;
    bool abRead[2] = {false, false};
    for (const auto& pLinked : m_vecLinked)
        if (pLinked->pAhead && pLinked->nLink != 0)
        {
            // Read once for every name of the link: GetString finds it here.
            const size_t nKey = static_cast<size_t>(pLinked->nLink - 1);
            if (!abRead[nKey])
                m_aKeys[nKey] = CTempView::GetString(nKey == 0 ? "BARCODE" : "BORRCODE", 1);
            abRead[nKey] = true;
            pLinked->pAhead->Prefetch(m_aKeys[nKey].str());
        }
    m_abKeys[0] = abRead[0];
    m_abKeys[1] = abRead[1];
    m_nKeysRecNo = nRecNo;
}

CText CLTmp642::KeyOfLink(int nLink)
{
    const size_t nKey = static_cast<size_t>(nLink - 1);
    if (m_nKeysRecNo != -1 && m_abKeys[nKey] && m_nKeysRecNo == RecNo())
        return m_aKeys[nKey];
    return CTempView::GetString(nLink == 1 ? "BARCODE" : "BORRCODE", 1);
}

int CLTmp642::PassFilter()
{
    if (IsAborting())
        return 0;
    const CText strType = CTempView::GetString("TYPE", 1);
    switch (m_nType)
    {
    case 0:
        return strType.Left(1) == "L" ? 1 : 0;
    case 1:
        return strType == "LO" ? 1 : 0;
    case 2:
        return strType == "R" ? 1 : 0;
    default:
        return 0;
    }
}

CDBViewOuter* CLTmp642::NewView()
{
    return new CLTmp642;
}

CDBViewOuter* CLTmp642::NewReader()
{
    auto pReader = std::make_unique<CLTmp642>();
    CopyViewSettingsTo(*pReader);
    // Rows in the order of record numbers are the first order's rows in
    // its order: the next record is the next row, not a seek from the
    // index into the table. The order stands nowhere else in a reader's
    // answers. A reader of the overdue loans' walk by record numbers
    // goes to each record it is given by its number, with no index.
    if (GetOrder() == 1 || m_bOverdueWalk)
        pReader->SetOrderTo(0);
    pReader->m_bReaderOfFirstOrder = GetOrder() == 1;
    pReader->m_bKindRanges = m_bKindRanges;
    std::copy(std::begin(m_anFirst), std::end(m_anFirst), pReader->m_anFirst);
    std::copy(std::begin(m_anLast), std::end(m_anLast), pReader->m_anLast);
    pReader->m_nType = m_nType;
    pReader->m_pShared = m_pShared;
    pReader->m_bReader = true;
    return pReader.release();
}

void CLTmp642::ForgetLinked()
{
    m_bKindRanges = false;
    m_vecLinked.clear();
    m_pShared = std::make_shared<SSharedAnswers>();
}

std::vector<std::string> CLTmp642::NamesAnsweredAhead(const CText& strLayoutPath)
{
    std::vector<std::string> vecNames;
    if (strLayoutPath.IsEmpty())
        return vecNames;
    std::ifstream in(CPath::MapPath(strLayoutPath), std::ios::binary);
    // Decoded as the layout processor decodes it, so that a name read here
    // is the name it asks.
    const std::string strLayout =
        LayoutText(std::string{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()}).str();
    // Every word that names such a link: a name the layout does not ask
    // (in a caption, say) costs a look-up of each barcode, nothing more.
    const auto isBlank = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    for (auto it = strLayout.begin(); it != strLayout.end();)
    {
        it = std::find_if_not(it, strLayout.end(), isBlank);
        const auto itEnd = std::find_if(it, strLayout.end(), isBlank);
        const std::string strWord(it, itEnd);
        it = itEnd;
        if (strWord == "FINEAMOUNT" && std::find(vecNames.begin(), vecNames.end(), strWord) == vecNames.end())
            vecNames.push_back(strWord);
        const char* pszArrow = LinkArrow(strWord.c_str());
        if (!pszArrow || pszArrow[2] == '\0')
            continue;
        const std::string strLink(strWord.c_str(), pszArrow);
        if ((strcasecmp(strLink.c_str(), "CopyBarcode") == 0 || strcasecmp(strLink.c_str(), "BorrBarcode") == 0) &&
            std::find(vecNames.begin(), vecNames.end(), strWord) == vecNames.end())
            vecNames.push_back(strWord);
    }
    return vecNames;
}

CLTmp642::CAnswersAhead::CAnswersAhead(std::vector<std::string> vecNames, FEvents fnEvents, int nThreads)
    : m_vecNames(std::move(vecNames)), m_fnEvents(std::move(fnEvents))
{
    for (size_t nName = 0; nName < m_vecNames.size(); ++nName)
    {
        const char* pszName = m_vecNames[nName].c_str();
        m_bFines = m_bFines || std::strcmp(pszName, "FINEAMOUNT") == 0;
        const char* pszArrow = LinkArrow(pszName);
        if (!pszArrow)
            continue;
        const CText strLink(pszName, static_cast<int>(pszArrow - pszName));
        const int nLink = strLink.CompareNoCase("CopyBarcode") == 0   ? 1
                          : strLink.CompareNoCase("BorrBarcode") == 0 ? 2
                                                                      : 0;
        if (nLink == 0)
            continue;
        auto it = std::find_if(m_vecLinks.begin(), m_vecLinks.end(),
                               [nLink](const SLink& link) { return link.nLink == nLink; });
        if (it == m_vecLinks.end())
            it = m_vecLinks.insert(m_vecLinks.end(), SLink{nLink, {}, {}});
        it->vecNames.push_back(nName);
        it->vecFields.emplace_back(pszArrow + 2);
    }
    if (m_vecLinks.empty() && !m_bFines)
        return;
    // The fill keeps two processors busy: its writer and the maker of its
    // records.
    if (nThreads <= 0)
        nThreads = std::clamp(UsableProcessors() - 2, 1, 4);
    m_vecFound.resize(static_cast<size_t>(nThreads), std::vector<SFound>(m_vecLinks.size()));
    m_vecFines.resize(static_cast<size_t>(nThreads));
    m_nRunning = static_cast<size_t>(nThreads);
    for (size_t n = 0; n < static_cast<size_t>(nThreads); ++n)
        m_vecThreads.emplace_back([this, n] { Work(n); });
}

CLTmp642::CAnswersAhead::~CAnswersAhead()
{
    m_bStop = true;
    Join();
}

void CLTmp642::CAnswersAhead::Join()
{
    for (std::thread& thread : m_vecThreads)
        thread.join();
    m_vecThreads.clear();
}

void CLTmp642::CAnswersAhead::Work(size_t nThread)
{
    // Each thread seeks its own share of the barcodes, those its number
    // picks out, each once and in the order of the views' keys.
    const size_t nThreads = m_vecFound.size();
    std::vector<SFound>& vecFound = m_vecFound[nThread];
    try
    {
        std::vector<std::unordered_set<std::string_view>> vecShares(m_vecLinks.size());
        std::unordered_set<long> setLoans;
        const std::hash<std::string_view> hash;
        m_fnEvents([&](std::string_view strBarcode, std::string_view strBorrCode, long nLoanRec) {
            for (size_t nLink = 0; nLink < m_vecLinks.size(); ++nLink)
            {
                const std::string_view str = m_vecLinks[nLink].nLink == 1 ? strBarcode : strBorrCode;
                if (!str.empty() && hash(str) % nThreads == nThread)
                    vecShares[nLink].insert(str);
            }
            if (m_bFines && nLoanRec > 0 && static_cast<size_t>(nLoanRec) % nThreads == nThread)
                setLoans.insert(nLoanRec);
        });
        std::vector<std::pair<long, double>>& vecLoans = m_vecFines[nThread];
        for (const long nLoanRec : setLoans)
            vecLoans.emplace_back(nLoanRec, 0.0);
        std::sort(vecLoans.begin(), vecLoans.end());
        setLoans = {};
        for (size_t nLink = 0; nLink < m_vecLinks.size(); ++nLink)
        {
            std::vector<std::string_view>& vecBarcodes = vecFound[nLink].vecBarcodes;
            vecBarcodes.assign(vecShares[nLink].begin(), vecShares[nLink].end());
            std::sort(vecBarcodes.begin(), vecBarcodes.end());
            vecShares[nLink] = {};
        }
        // The library's reads of this thread in one read transaction; the
        // views belong to the thread's connection and close before it ends.
        const CDBWalk walk;
        for (size_t nLink = 0; nLink < m_vecLinks.size() && !m_bStop; ++nLink)
        {
            const SLink& link = m_vecLinks[nLink];
            SFound& found = vecFound[nLink];
            found.vecAnswers.resize(link.vecNames.size());
            std::unique_ptr<CDBViewOuter> pView;
            if (!(link.nLink == 1 ? OpenReadOnly<CCopyBarcode>(pView) : OpenReadOnly<CBorrBarcode>(pView)))
                continue;
            // As GetString seeks and reads them; an answer is kept only
            // when every name of the barcode has one.
            std::vector<CText> vecAnswers(link.vecNames.size());
            for (const std::string_view strBarcode : found.vecBarcodes)
            {
                if (m_bStop)
                    break;
                const CText strValue{std::string(strBarcode)};
                if (pView->Seek(pView->Key(strValue)))
                    for (size_t nName = 0; nName < vecAnswers.size(); ++nName)
                        vecAnswers[nName] = pView->GetString(link.vecFields[nName], 1);
                else
                    std::fill(vecAnswers.begin(), vecAnswers.end(), CText());
                for (size_t nName = 0; nName < vecAnswers.size(); ++nName)
                    found.vecAnswers[nName].push_back(std::move(vecAnswers[nName]));
            }
        }
        WorkOutFines(vecLoans);
    }
    catch (CException* pEx)
    {
        pEx->Delete();
    }
    catch (...)
    {
    }
    if (m_nRunning.fetch_sub(1) == 1 && !m_bStop)
    {
        try
        {
            Merge();
        }
        catch (...)
        {
            // Merged again once joined.
        }
    }
}

void CLTmp642::CAnswersAhead::WorkOutFines(std::vector<std::pair<long, double>>& vecLoans)
{
    // The loans are read in record order; what is not worked out (the
    // stop, a failure) is dropped, for GetDouble to work out.
    size_t nDone = 0;
    try
    {
        std::unique_ptr<CLLoan> pLoans;
        if (!vecLoans.empty() && OpenLinkViewAs<CLLoan>(pLoans))
        {
            const CDate today = CDate::GetSysDate();
            for (; nDone < vecLoans.size() && !m_bStop; ++nDone)
            {
                auto& [nLoanRec, dFine] = vecLoans[nDone];
                dFine = pLoans->GoTo(nLoanRec) ? pLoans->CalculateFine(today, nullptr) : 0;
            }
        }
    }
    catch (CException* pEx)
    {
        pEx->Delete();
    }
    catch (...)
    {
    }
    vecLoans.resize(nDone);
}

void CLTmp642::CAnswersAhead::Merge()
{
    auto pShared = std::make_shared<SSharedAnswers>();
    for (const SLink& link : m_vecLinks)
        for (size_t nName = 0; nName < link.vecNames.size(); ++nName)
        {
            auto pAnswers = std::make_unique<CAnswers>();
            const size_t nLink = static_cast<size_t>(&link - m_vecLinks.data());
            for (const std::vector<SFound>& vecFound : m_vecFound)
            {
                const SFound& found = vecFound[nLink];
                if (nName >= found.vecAnswers.size())
                    continue;
                // A thread stopped part-way answered the first of its barcodes.
                const std::vector<CText>& vecAnswers = found.vecAnswers[nName];
                for (size_t n = 0; n < vecAnswers.size(); ++n)
                    pAnswers->Add(found.vecBarcodes[n], vecAnswers[n]);
            }
            pShared->vecAhead.emplace_back(m_vecNames[link.vecNames[nName]], std::move(pAnswers));
        }
    for (const std::vector<std::pair<long, double>>& vecFines : m_vecFines)
        pShared->mapFines.insert(vecFines.begin(), vecFines.end());
    m_pMerged = std::move(pShared);
}

void CLTmp642::TakeAnswers(CAnswersAhead& ahead)
{
    ahead.Join();
    if (!ahead.m_pMerged)
        ahead.Merge();
    m_vecLinked.clear();
    m_pShared = std::move(ahead.m_pMerged);
}
