// CZMTFile: loading a layout and running it. The language is in the header.
#include "ZMTFile.h"

#include "KelRept/Processors.h"
#include "KelRept/ReportUnit.h"
#include "LocaleTextFile.h"
#include "QORDB32/Clock.h"
#include "QORDB32/Date.h"
#include "QORDB32/QorControl.h"
#include "QORDB32/QorException.h"
#include "QORDB32/SystemParameters.h"
#include "ZMTBlock.h"
#include "ZMTFormatError.h"
#include "ZMTReport.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <ctime>

namespace {

// The locale word layouts are opened with: any value but 0 and -1 reads
// the bytes as they stand, with no byte-order mark.
constexpr std::uint32_t kLayoutLocale = 0x409;

} // namespace

CZMTFile::CZMTFile() = default;

// The report goes first, then the blocks, then the value tables. The database and the buffer given
// to Run are plain pointers that are not owned, so they are left alone.
CZMTFile::~CZMTFile()
{
    m_pReport.reset();
    m_mapBlocks.clear();
    m_mapCounters.clear();
    m_mapReportValues.clear();
    m_mapParamValues.clear();
}

void CZMTFile::Load(const char* pszPath)
{
    m_pTextFile = std::make_unique<CLocaleTextFile>(
        pszPath, CLocaleTextFile::modeRead | CLocaleTextFile::shareDenyWrite, kLayoutLocale);
    // Equal position and length mean an empty buffer, so the first ReadByte fetches from the file.
    m_nBufferLength = m_nBufferPos = 0;
    m_bAtEnd = false;
    m_nTokenLine = 0;
    // The code writes layout paths the Windows way (".\\RZEMAR\\X.ZMT").
    const std::string strPath = pszPath ? pszPath : "";
    // Either slash counts as a separator: in ".\RZEMAR\X.ZMT" the last one is at index 8, so the
    // name starts at 9 and is "X.ZMT". A path without one is kept whole.
    const size_t nSlash = strPath.find_last_of("\\/");
    m_strLayoutName = strPath.substr(nSlash == std::string::npos ? 0 : nSlash + 1).c_str();
    // The file is closed however the parse ends.
    struct SCloser
    {
        std::unique_ptr<CLocaleTextFile>& pFile;
        ~SCloser()
        {
            if (pFile)
                pFile->Abort();
            pFile.reset();
        }
    } closer{m_pTextFile};

    // The title is read straight from the file, past m_aBuffer, so this must come before the first
    // ReadByte fills that buffer.
    CText strTitle;
    (void)m_pTextFile->ReadLine(strTitle);
    m_nLine = 2;

    CText strToken;
    try
    {
        LoadElements(strToken);
    }
    catch (CZMTFormatError* pEx)
    {
        // Only format errors gain a line number. The bare throw passes the same heap object on, so
        // it must not be deleted here.
        pEx->AddLine(m_nTokenLine);
        throw;
    }
}

void CZMTFile::LoadElements(CText& strToken)
{
    // REPORT and BLOCK return with their closing keyword used up, so fetching a fresh token here
    // skips nothing.
    while (GetToken(*this, strToken, true))
    {
        if (strToken == "REPORT")
        {
            auto pReport = std::make_unique<CZMTReport>();
            pReport->Parse(*this, strToken);
            // Stored only once parsed in full; a later REPORT in the layout replaces an earlier
            // one.
            m_pReport = std::move(pReport);
        }
        else if (strToken == "BLOCK")
        {
            auto pBlock = std::make_unique<CZMTBlock>();
            pBlock->Parse(*this, strToken);
            std::string strName = pBlock->m_sName.str();
            // Where two blocks share a name the later one stays, and the assignment destroys the
            // earlier.
            m_mapBlocks[strName] = std::move(pBlock);
        }
        else if (strToken == "ENDBLOCK" || strToken == "ENDREPORT" || strToken == "ENDUNIT")
        {
            // Free text between elements is skipped, but the end of an
            // element that was never begun means the layout does not nest
            // as written: running what was understood of it could print
            // anything, for ever.
            ThrowFormatError(kTextSyntaxError, strToken);
        }
    }
}

int CZMTFile::ReadByte()
{
    if (m_nBufferPos == m_nBufferLength)
    {
        if (m_bAtEnd || !m_pTextFile)
            return -1;
        try
        {
            m_nBufferLength = m_pTextFile->ReadChars(m_aBuffer, sizeof m_aBuffer);
        }
        catch (CFileException* pEx)
        {
            // The end of the file may arrive as an exception or as a count of zero; both end up in
            // the same branch below. Other file errors go on to the caller.
            if (pEx->GetCause() != CFileException::endOfFile)
                throw;
            pEx->Delete();
            m_nBufferLength = 0;
        }
        m_nBufferPos = 0;
        if (m_nBufferLength == 0)
        {
            // The end is remembered because GetToken reads again after a word that the end of the
            // file cut off; that call returns -1 without touching the file.
            m_bAtEnd = true;
            return -1;
        }
    }
    const char c = m_aBuffer[m_nBufferPos++];
    if (c == '\n')
        ++m_nLine;
    // Widened as unsigned, or byte 0xFF could come out as -1 and pass for the end of the layout.
    return static_cast<unsigned char>(c);
}

void CZMTFile::Run(IReportDatabase* pReportDB, CReportBuffer* pBuffer)
{
    // Checked before anything is queued. Raised outside Load, this error carries no line number.
    if (!m_pReport)
        ThrowFormatError(kTextNoReport);
    m_pReportDB = pReportDB;
    m_pBuffer = pBuffer;
    m_nInsertDepth = 0;
    // Both tables must be filled before the heading runs, since its fields may already read them.
    SetReportValues();
    SetParamValues();

    CReportUnit* pStart = NewUnit();
    if (CZMTBlock* pHeading = FindBlock("HEADING"))
    {
        pStart->m_bHeading = 1;
        try
        {
            // The null view means no record is current, so view fields in the heading come out
            // empty.
            pHeading->RunInto(*this, *pStart, nullptr, 0);
        }
        catch (...)
        {
            // Until PutUnit takes the unit it belongs to this method, so a failed heading has to
            // free it.
            delete pStart;
            throw;
        }
    }
    // The start unit is queued even without a HEADING block, and ahead of whatever the report
    // puts.
    PutUnit(pStart);
    m_pReport->Run(*this);
}

CReportUnit* CZMTFile::NewUnit()
{
    if (m_vecSpareUnits.empty() && m_pBuffer)
        m_pBuffer->TakeSpares(m_vecSpareUnits, m_vecSpareLines);
    std::unique_ptr<CReportUnit> pUnit;
    if (m_vecSpareUnits.empty())
        pUnit = std::make_unique<CReportUnit>();
    else
    {
        pUnit = std::move(m_vecSpareUnits.back());
        m_vecSpareUnits.pop_back();
    }
    // Done for new and reused units alike, so a reused one gets this report's page settings.
    if (m_pReport)
        m_pReport->FillUnit(*pUnit);
    return pUnit.release();
}

std::unique_ptr<CLLineCommand> CZMTFile::NewLine()
{
    if (m_vecSpareLines.empty() && m_pBuffer)
        m_pBuffer->TakeSpares(m_vecSpareUnits, m_vecSpareLines);
    if (m_vecSpareLines.empty())
        return std::make_unique<CLLineCommand>();
    std::unique_ptr<CLLineCommand> pLine = std::move(m_vecSpareLines.back());
    m_vecSpareLines.pop_back();
    pLine->ClearKeepingSource();
    return pLine;
}

void CZMTFile::SpareLine(std::unique_ptr<CLLineCommand> pLine)
{
    // Beyond the limit the line is simply freed when pLine goes out of scope.
    if (pLine && m_vecSpareLines.size() < CReportBuffer::kMaxSpares)
        m_vecSpareLines.push_back(std::move(pLine));
}

void CZMTFile::TakeSpareLines(std::vector<std::unique_ptr<CLLineCommand>>& vecLines, size_t nCount)
{
    // The stock is refilled whenever it runs dry, so one call may draw on the queue several times.
    // When the queue has none left the caller gets fewer than nCount, and no lines are made to
    // fill the gap.
    while (nCount > 0)
    {
        if (m_vecSpareLines.empty() && m_pBuffer)
            m_pBuffer->TakeSpares(m_vecSpareUnits, m_vecSpareLines);
        if (m_vecSpareLines.empty())
            return;
        vecLines.push_back(std::move(m_vecSpareLines.back()));
        m_vecSpareLines.pop_back();
        --nCount;
    }
}

int CZMTFile::GetInsertWorkers() const
{
    // A number set by the caller is used as given, without the limit of 3 below.
    if (m_nInsertWorkers >= 0)
        return m_nInsertWorkers;
    // The printer's output, its page drawing and PDF writing take about
    // half the processors while a long report runs; the other half less
    // this thread builds lines. On two processors this thread does it all.
    // Asked of the system once a run: a report runs an INSERT for every
    // record of the block around it, tens of thousands of times.
    if (m_nUsableWorkers < 0)
        m_nUsableWorkers = std::clamp(UsableProcessors() / 2 - 1, 0, 3);
    // With 2 processors this is 2 / 2 - 1 = 0, with 4 it is 1, with 8 it is 3, and 16 would give 7
    // but is held to 3. A single processor gives -1, raised to 0.
    return m_nUsableWorkers;
}

// Ownership passes in either case: without a buffer the unit is deleted, so callers must not touch
// it afterwards.
void CZMTFile::PutUnit(CReportUnit* pUnit)
{
    if (m_pBuffer)
        m_pBuffer->Put(pUnit);
    else
        delete pUnit;
}

void CZMTFile::EnterInsert(const char* pszBlock)
{
    // Tested before counting: the 256th nested INSERT passes and the 257th raises. As a refused
    // entry is not counted, LeaveInsert belongs only to an EnterInsert that returned.
    if (m_nInsertDepth >= kMaxInsertDepth)
        ThrowFormatError(kTextInsertCycle, pszBlock);
    ++m_nInsertDepth;
}

void CZMTFile::LeaveInsert()
{
    if (m_nInsertDepth > 0)
        --m_nInsertDepth;
}

void CZMTFile::SetReportValues()
{
    m_mapReportValues.clear();
    // The outputs put the page number in place of this text.
    m_mapReportValues["PAGE"] = "xPAGEx";

    int nDay = 0, nMonth = 0, nYear = 0, nHour = 0, nMinute = 0, nSecond = 0;
    // Set once per run, so every unit shows the same time. If the local time cannot be had, the
    // text is the date and a blank.
    CText strDateTime = CDate::GetSysDate().Export(-2);
    strDateTime += ' ';
    if (CClock::ToLocal(CClock::Now(), nDay, nMonth, nYear, nHour, nMinute, nSecond))
    {
        std::tm tmNow{};
        tmNow.tm_hour = nHour;
        tmNow.tm_min = nMinute;
        tmNow.tm_sec = nSecond;
        tmNow.tm_mday = nDay;
        // std::tm counts months from 0 and years from 1900: March 2024 becomes 2 and 124.
        tmNow.tm_mon = nMonth - 1;
        tmNow.tm_year = nYear - 1900;
        char szTime[64];
        // A result of 0 means the text did not fit and szTime is undefined, so it is not appended.
        if (std::strftime(szTime, sizeof szTime, "%X", &tmNow) > 0)
            strDateTime += szTime;
    }
    m_mapReportValues["DATETIME"] = strDateTime;
    m_mapReportValues["CRLF"] = "\r\n";
    m_mapReportValues["TAB"] = "\t";
    m_mapReportValues["DQUOTE"] = "\"";
    m_mapReportValues["SQUOTE"] = "'";
}

void CZMTFile::SetParamValues()
{
    CSystemParameters& params = CQorControl::m_sParams;
    // Keys are upper case and lack the "PARAM->" prefix, because CZMTField::Classify cuts it off
    // and upper-cases the rest. A new key must follow that form to be found.
    m_mapParamValues.clear();
    const CText strRepHead = params.GetRepHead();
    m_mapParamValues["REPHEAD"] = strRepHead;
    m_mapParamValues["ADDRESS1"] = params.GetAddress1();
    m_mapParamValues["ADDRESS2"] = params.GetAddress2();
    m_mapParamValues["ADDRESS3"] = params.GetAddress3();
    m_mapParamValues["PHONE"] = params.GetPhone();
    m_mapParamValues["FAX"] = params.GetFax();
    m_mapParamValues["ODUEHEAD"] = params.GetODueHead();
    m_mapParamValues["OVERDUE_NOTICE_HEADING"] = params.GetExternMsg();
    m_mapParamValues["MEMRENEW"] = params.GetMemRenew();
    m_mapParamValues["FAMILYMSG"] = params.GetFamilyMsg();
    m_mapParamValues["CREST"] = ".\\CREST.";
    m_mapParamValues["UPPER_REPHEAD"] = strRepHead.Upper();
    m_mapParamValues["TELQA_NUMBER"] = params.GetTELQANumber();
    m_mapParamValues["TELQA_PERSON"] = params.GetTELQAPerson();
    m_mapParamValues["TELQA_LIBRARY"] = params.GetTELQALibrary();
    m_mapParamValues["TELQA_SCHOOL"] = params.GetTELQASchool();
    m_mapParamValues["EMAIL"] = params.GetEmail();
    m_mapParamValues["UNAVAILMESSAGE"] = params.GetUnavailableMessage();
    m_mapParamValues["CONFMESSAGE"] = params.GetConfirmMessage();
    m_mapParamValues["DISPMESSAGE"] = params.GetDispatchMessage();
    m_mapParamValues["POBOX"] = params.GetPOBox();
}

CText CZMTFile::GetReportValue(const char* pszName)
{
    // Looked up with find, not operator[], which would insert unknown names: EvaluateShared comes
    // here from several threads at once, and the table must not change under them.
    auto it = m_mapReportValues.find(pszName ? pszName : "");
    return it == m_mapReportValues.end() ? CText() : it->second;
}

CText CZMTFile::GetParamValue(const char* pszName)
{
    auto it = m_mapParamValues.find(pszName ? pszName : "");
    return it == m_mapParamValues.end() ? CText() : it->second;
}

void CZMTFile::CreateCounter(const char* pszName)
{
    // An existing counter is set back to 0 as well, which is why ZeroCounter can share this.
    m_mapCounters[pszName ? pszName : ""] = 0.0;
}

void CZMTFile::ZeroCounter(const char* pszName)
{
    CreateCounter(pszName);
}

void CZMTFile::IncrementCounter(const char* pszName)
{
    // operator[] starts an unknown counter at 0, so the first increment of one never created gives
    // 1.
    m_mapCounters[pszName ? pszName : ""] += 1.0;
}

void CZMTFile::AddCounter(const char* pszName, double dValue)
{
    m_mapCounters[pszName ? pszName : ""] += dValue;
}

double CZMTFile::GetCounter(const char* pszName)
{
    auto it = m_mapCounters.find(pszName ? pszName : "");
    return it == m_mapCounters.end() ? 0.0 : it->second;
}

CZMTBlock* CZMTFile::FindBlock(const char* pszName) const
{
    // The match is exact in case. The map keeps ownership of the block returned.
    auto it = m_mapBlocks.find(pszName ? pszName : "");
    return it == m_mapBlocks.end() ? nullptr : it->second.get();
}

void* CZMTFile::ConvertTo(const char* pszName)
{
    // The cast comes before the conversion to void* because the IAbortable part may lie at another
    // address than the object; a caller casting the result back would otherwise get a wrong
    // pointer.
    if (pszName && std::strcmp(pszName, "IAbortable") == 0)
        return static_cast<IAbortable*>(this);
    return nullptr;
}

bool* CZMTFile::SetAbortPtr(bool* pFlag)
{
    // The previous flag is returned so that a caller can put it back; the flag itself is not
    // owned.
    bool* pOld = m_pAbort;
    m_pAbort = pFlag;
    return pOld;
}

bool CZMTFile::IsAborting()
{
    // The flag is a plain bool that another thread may set during the run; the atomic load keeps
    // this read from being a data race with an atomic store.
    return m_pAbort && std::atomic_ref<bool>(*m_pAbort).load();
}

void CZMTFile::Abort()
{
    throw new CQorException(4, CText(kTextAbortMessage, true), CText(kTextAbortCaption, true));
}
