// What every applier of a load file shares; see LoadFileApply.h.
#include "outside/LoadFileApply.h"

#include "QORDB32/CommitBatch.h"
#include "QORDB32/DBTransaction.h"
#include "QORDB32/Progress.h"
#include "QORDB32/QorException.h"
#include "QORDB32/RecordLock.h"
#include "win/CodePage.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <strings.h>
#include <utility>

namespace {

CText Describe(const CException& ex) { return ex.what(); }

// A descriptor closed on every way out.
class CClosing
{
public:
    // Takes over the descriptor, and a negative one from a failed open is allowed: the destructor
    // passes it by. The caller tests Get before using it.
    explicit CClosing(int nFd) : m_nFd(nFd) {}
    ~CClosing()
    {
        if (m_nFd >= 0)
            (void)close(m_nFd);
    }
    // Two copies would close the same number twice, and by then the number might belong to another
    // file.
    CClosing(const CClosing&) = delete;
    CClosing& operator=(const CClosing&) = delete;
    [[nodiscard]] int Get() const { return m_nFd; }
    // Gives the descriptor to the caller, who must close it from now on. The -1 left behind makes
    // the destructor do nothing.
    int Release() { return std::exchange(m_nFd, -1); }

private:
    int m_nFd;
};

}  // namespace

CLoadDataFile::~CLoadDataFile()
{
    if (m_nFd >= 0)
        (void)close(m_nFd);
}

// May be called again on the same object: the earlier file is closed first. On false no descriptor
// is held and m_strFault says why; on true the object owns the descriptor until it is destroyed or
// opened again.
bool CLoadDataFile::Open(const CText& strPath)
{
    if (m_nFd >= 0)
        (void)close(m_nFd);
    m_nFd = -1;
    const std::filesystem::path path(strPath.str());
    // The bare name is what gets opened and what the messages quote. A path that ends in a slash
    // has no file name and is refused.
    const std::string strName = path.filename().string();
    const CText strQuoted = CText("\"") + strName + "\"";
    if (strName.empty())
    {
        m_strFault = "its header names no data file";
        return false;
    }
    // Another load's header (or its own) read as data would set that load
    // aside and leave its data file behind.
    if (strName.size() >= 4 && strcasecmp(strName.c_str() + strName.size() - 4, ".HDR") == 0)
    {
        m_strFault = "its header names the header " + strQuoted + " as its data file";
        return false;
    }
    // The folder is opened first and the file is then opened relative to it, so both steps speak
    // of the same folder even if its path changes in between. A path without a folder part fails
    // here, because an empty path cannot be opened.
    const CClosing folder(open(path.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder.Get() < 0)
    {
        m_strFault = "its header's folder cannot be read";
        return false;
    }
    // Non-blocking, so that a pipe of that name cannot hold the open.
    CClosing file(openat(folder.Get(), strName.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (file.Get() < 0)
    {
        // Saved at once, as building the messages below may call functions that change errno.
        const int nError = errno;
        if (nError == ENOENT)
            m_strFault = "its header names the data file " + strQuoted + ", which is not in the load folder";
        else if (nError == ELOOP)
            m_strFault = "its header names a data file that is not a plain file of the load folder (" + strQuoted +
                         " is a link)";
        else
            m_strFault = "its data file " + strQuoted + " cannot be read: " + std::strerror(nError);
        return false;
    }
    struct stat st{};
    // Asks the open descriptor and not the name, so the answer is about the very file that will be
    // read. Folders, pipes and devices are turned away here.
    if (fstat(file.Get(), &st) != 0 || !S_ISREG(st.st_mode))
    {
        m_strFault = "its header names a data file that is not a plain file of the load folder (" + strQuoted + ")";
        return false;
    }
    // A second hard link means the same content is also reachable under another name, perhaps
    // outside the load folder, so a file is taken with exactly one name.
    if (st.st_nlink != 1)
    {
        m_strFault = "its header names a data file that is not a plain file of the load folder (" + strQuoted +
                     " has another name, a hard link)";
        return false;
    }
    // The descriptor moves to the member, otherwise the local object would close it on return.
    m_nFd = file.Release();
    m_strFault = CText();
    return true;
}

CLoadFileApply::CLoadFileApply(const char* pszNumber) : CQorComponent(pszNumber, 1, false) {}

CLoadFileApply::~CLoadFileApply() = default;

// CR, LF and CR LF each end one line, and empty lines are kept so that an index still gives the
// line number: "a\r\n\r\nb" gives "a", "", "b". A line end at the close of the text does not add
// an empty line, and an empty text gives no lines.
std::vector<std::string> CLoadFileApply::SplitLines(const std::string& str)
{
    std::vector<std::string> aLines;
    aLines.reserve(static_cast<size_t>(std::count(str.begin(), str.end(), '\n')) + 1);
    size_t nStart = 0;
    for (size_t i = 0; i < str.size(); ++i)
    {
        if (str[i] != '\r' && str[i] != '\n')
            continue;
        aLines.push_back(str.substr(nStart, i - nStart));
        // The LF of a CR LF pair is stepped over, otherwise it would count as another, empty line.
        if (str[i] == '\r' && i + 1 < str.size() && str[i + 1] == '\n')
            ++i;
        nStart = i + 1;
    }
    if (nStart < str.size())
        aLines.push_back(str.substr(nStart));
    return aLines;
}

// n tabs give n + 1 values, empty ones included, so an empty line gives one empty value. Blanks
// around a value are left in place.
std::vector<CText> CLoadFileApply::SplitTabs(const CText& strLine)
{
    std::vector<CText> aValues;
    const std::string& s = strLine.str();
    size_t nStart = 0;
    for (;;)
    {
        const size_t nTab = s.find('\t', nStart);
        aValues.emplace_back(s.substr(nStart, nTab == std::string::npos ? std::string::npos : nTab - nStart));
        if (nTab == std::string::npos)
            break;
        nStart = nTab + 1;
    }
    return aValues;
}

void* CLoadFileApply::ConvertTo(const char* pszName)
{
    if (pszName && std::strcmp(pszName, "IApplyLoadFile") == 0)
        return static_cast<IApplyLoadFile*>(this);
    return CQorComponent::ConvertTo(pszName);
}

unsigned CLoadFileApply::CodePageOf(long nLocale)
{
    // UTF-16 is answered separately with 1200, which ReadLines tests for to take its own path. The
    // cast makes a negative locale comparable: -1 becomes 0xFFFFFFFF.
    if (static_cast<std::uint32_t>(nLocale) == CCodePage::LOCALE_UTF16)
        return 1200;  // UTF-16LE
    return CCodePage::GetLocaleAnsiCodePage(static_cast<std::uint32_t>(nLocale));
}

void CLoadFileApply::Note(long nLine, const CText& strWhy)
{
    CText strNote;
    if (nLine > 0)
        strNote.Format("%s, line %ld: %s", m_strFileName.c_str(), nLine, strWhy.c_str());
    else
        strNote.Format("%s: %s", m_strFileName.c_str(), strWhy.c_str());
    m_aNotes.push_back(strNote);
}

void CLoadFileApply::LogInBatch(CDBView& view)
{
    // A view's log is opened at its first write in a batch and stays open until CloseBatchLogs, so
    // later writes to the same view return here.
    if (std::find(m_aBatchLogs.begin(), m_aBatchLogs.end(), &view) != m_aBatchLogs.end())
        return;
    if (!view.OpenLogFile(m_strFileName))
    {
        view.CloseLogFile();
        throw CQorException(4, ("the change log of " + view.GetName() + " cannot be opened").c_str());
    }
    // Entered after the open succeeded, so the list holds just the views whose log has to be
    // closed at the end of the batch.
    m_aBatchLogs.push_back(&view);
}

void CLoadFileApply::CloseBatchLogs(bool bThrow)
{
    std::vector<CDBView*> aViews;
    // The list is emptied before the first close, so a second call from the failure path does not
    // close the same view again.
    aViews.swap(m_aBatchLogs);
    for (CDBView* pView : aViews)
    {
        try
        {
            pView->CloseLogFile();
        }
        catch (const CException&)
        {
            // On the way to a commit a log that does not close must fail the batch. After a
            // failure the error is swallowed, so that the remaining views are still closed and the
            // first cause is the one reported.
            if (bThrow)
                throw;
        }
    }
}

void CLoadFileApply::AppendInBatch(CDBView& view, const std::vector<std::pair<const char*, CText>>& aFields)
{
    LogInBatch(view);
    if (!view.AppendBlank())
        throw CQorException(4, ("a record cannot be added to " + view.GetName()).c_str());
    // Empty values are skipped, so those fields stay as AppendBlank left them.
    for (const auto& [pszField, strValue] : aFields)
        if (!strValue.IsEmpty())
            view.Replace(pszField, strValue);
    view.ReplaceRecord();
}

void CLoadFileApply::AppendLater(CDBView& view, const std::vector<std::pair<const char*, CText>>& aFields)
{
    LogInBatch(view);
    // One collecting object for each view, made at the first append and kept for later batches. It
    // is found by the view's address, so the view must stay where it is as long as this object
    // uses it.
    auto it = std::find_if(m_aLater.begin(), m_aLater.end(), [&](const auto& p) { return p.first == &view; });
    if (it == m_aLater.end())
        it = m_aLater.insert(m_aLater.end(), {&view, std::make_unique<CBatchAppend>(view)});
    CBatchAppend& later = *it->second;
    later.Begin();
    try
    {
        for (const auto& [pszField, strValue] : aFields)
            if (!strValue.IsEmpty())
                later.Set(pszField, strValue);
    }
    catch (...)
    {
        // The record was begun but is incomplete. Left in place, it would be written with the
        // others at the next flush.
        later.DropLast();
        throw;
    }
}

// Writes the waiting records of one view before the batch ends and leaves those of other views
// waiting. A view without appends is passed over.
void CLoadFileApply::FlushAppends(CDBView& view)
{
    for (const auto& [pView, pLater] : m_aLater)
        if (pView == &view)
            pLater->Flush();
}

// Ends the batch for the waiting records: true writes them and belongs before the commit, false
// throws them away after a failure, so that they do not slip into the next batch. The collecting
// objects themselves stay.
void CLoadFileApply::EndAppends(bool bWrite)
{
    for (const auto& [pView, pLater] : m_aLater)
    {
        if (bWrite)
            pLater->Flush();
        else
            pLater->Drop();
    }
}

void CLoadFileApply::UpdateInBatch(CDBView& view, const char* pszWho,
                                   const std::vector<std::pair<const char*, CText>>& aFields)
{
    if (aFields.empty())
        return;
    // The view must already stand on the record to be changed. The lock comes before the log and
    // the first Replace, so a record held elsewhere is left untouched; the lock object lasts until
    // this method returns.
    CRecordLock lock(view, 1);
    if (!lock.IsLocked() || view.IsDeleted())
        throw CQorException(4, (CText(pszWho) + " is in use at a desk").c_str());
    LogInBatch(view);
    // Empty values are written here, unlike in the append methods, so an update can clear a field.
    for (const auto& [pszField, strValue] : aFields)
        view.Replace(pszField, strValue);
    view.ReplaceRecord();
}

// Tells the caller where a fault lies through nLine: 0 for the file as a whole, otherwise the line
// at fault. Run puts the number into its reason only when it is above 0.
bool CLoadFileApply::ReadLines(int nFd, std::vector<CText>& aLines, long& nLine, CText& strFault)
{
    nLine = 0;
    struct stat st{};
    if (fstat(nFd, &st) != 0)
    {
        strFault = "the file cannot be read";
        return false;
    }
    // From the start whoever read it before; to its end as it is now.
    std::string strBytes;
    // The size merely saves reallocations; the loop below reads to the actual end, even if the
    // file has grown.
    strBytes.reserve(static_cast<size_t>(std::max<off_t>(st.st_size, 0)));
    char aBuffer[65536];
    for (off_t nAt = 0;;)
    {
        // pread takes its own offset and leaves the descriptor's position alone, which matters
        // because the descriptor may belong to the host. A read interrupted by a signal is tried
        // again at the same offset.
        const ssize_t nRead = pread(nFd, aBuffer, sizeof aBuffer, nAt);
        if (nRead < 0 && errno == EINTR)
            continue;
        if (nRead < 0)
        {
            strFault = "the file cannot be read";
            return false;
        }
        if (nRead == 0)
            break;
        strBytes.append(aBuffer, static_cast<size_t>(nRead));
        nAt += nRead;
    }
    const unsigned nCodePage = CodePageOf(m_header.GetLocale());
    if (nCodePage == 0)
    {
        strFault.Format("its header names locale %ld, which is not known here", m_header.GetLocale());
        return false;
    }
    std::string strText;
    if (nCodePage == 1200)
    {
        // The byte-order mark is dropped, and what is left must be whole 16-bit units: 12 bytes
        // with the mark give 5 units, 11 bytes are refused.
        size_t nFrom = strBytes.size() >= 2 && strBytes[0] == '\xFF' && strBytes[1] == '\xFE' ? 2 : 0;
        if ((strBytes.size() - nFrom) % 2 != 0)
        {
            strFault = "the file is not UTF-16 text";
            return false;
        }
        std::u16string strWide((strBytes.size() - nFrom) / 2, u'\0');
        std::memcpy(strWide.data(), strBytes.data() + nFrom, strWide.size() * 2);
        strText = CCodePage::Utf16ToUtf8(strWide.data(), strWide.size());
        for (const std::string& strLine : SplitLines(strText))
            aLines.emplace_back(strLine);
        return true;
    }
    // CR and LF are never part of a double-byte character: the file is
    // converted whole and cut into lines after, and only a file that does
    // not convert is gone through line by line to find the line at fault.
    if (CCodePage::ToUtf8(nCodePage, strBytes, strText) && strText.find('\0') == std::string::npos)
    {
        std::vector<std::string> aSplit = SplitLines(strText);
        // Gives the memory of the converted text back before the lines are moved on, so a large
        // file is not held more often than needed.
        strText = std::string();
        aLines.reserve(aLines.size() + aSplit.size());
        for (std::string& strLine : aSplit)
            aLines.emplace_back(std::move(strLine));
        return true;
    }
    for (const std::string& strRaw : SplitLines(strBytes))
    {
        ++nLine;
        std::string strLine;
        if (!CCodePage::ToUtf8(nCodePage, strRaw, strLine) || strLine.find('\0') != std::string::npos)
        {
            strFault.Format("the line is not text in code page %u", nCodePage);
            return false;
        }
    }
    // Reached when the lines convert one by one although the whole did not; the file is still
    // refused.
    strFault.Format("the file is not text in code page %u", nCodePage);
    return false;
}

// Leaves one of three success words: 0 when the file was refused before a record was written, 1
// when it was gone through to the end, 2 when it has to be applied again. Records that could not
// be written do not change the word; they appear in the notes.
void CLoadFileApply::Run()
{
    CQorComponent::Run();
    m_aNotes.clear();
    m_nApplied = 0;
    m_bSucceeded = 0;
    if (!m_header.Load(m_strHeaderFile))
    {
        SetReason((m_strHeaderFile + ": the header cannot be read").c_str());
        return;
    }
    m_strFileName = std::filesystem::path(m_header.GetDataFilePath().str()).filename().string();
    // The file the host opened, else opened here as the host opens it.
    CLoadDataFile opened;
    // A descriptor from the host is used but not closed here. One opened here belongs to the local
    // object and is closed on every return.
    int nFd = m_nDataFile;
    if (nFd < 0)
    {
        if (!opened.Open(m_header.GetDataFilePath()))
        {
            SetReason((std::filesystem::path(m_strHeaderFile.str()).filename().string() + ": " +
                       opened.GetFault().str())
                          .c_str());
            return;
        }
        nFd = opened.Get();
    }
    std::vector<CText> aLines;
    long nLine = 0;
    CText strFault;
    // The whole file is read and parsed before the first record is written, so a fault found by
    // either leaves the database as it was. Parse is not called when the reading failed.
    if (!ReadLines(nFd, aLines, nLine, strFault) || !Parse(aLines, nLine, strFault))
    {
        CText strReason = m_strFileName;
        if (nLine > 0)
            strReason += CText().Format(", line %ld", nLine);
        strReason += ": " + strFault;
        SetReason(strReason);
        return;
    }
    const long nCount = GetRecordCount();
    if (m_pProgress)
    {
        m_pProgress->SetRange(nCount, 0);
        m_pProgress->SetCaption(m_strFileName, 0);
    }
    CCommitBatch syncs(kSyncMilliseconds);
    // Suppose record 40 of a batch starting at 0 fails. nEnd is then 41, the batch is undone,
    // records 0 to 40 are written again singly, and the next batch starts at 41.
    for (long n = 0; n < nCount;)
    {
        // Looked at between batches, so a batch is not cut in the middle. Batches already
        // committed stay, and applying the file again meets their records once more.
        if (IsAborting())
        {
            m_bSucceeded = 2;
            SetReason((m_strFileName + ": stopped before its end; the next shutdown applies it again").c_str());
            return;
        }
        long nEnd = n;
        if (!WriteBatch(n, nEnd))
            WriteOneByOne(n, nEnd);
        if (m_pProgress)
            m_pProgress->Step(nEnd - n, 0);
        n = nEnd;
    }
    // The file goes once this returns: what it brought must be on the disk.
    if (!syncs.End())
    {
        m_bSucceeded = 2;
        SetReason((m_strFileName + ": the library's disk did not confirm the records written; the next shutdown "
                                   "applies the file again")
                      .c_str());
        return;
    }
    // Comes after the disk has confirmed the records, so a derived class can rely on that in what
    // it does here.
    OnApplied();
    m_bSucceeded = 1;
}

// Writes records from nFirst in one transaction until the count, the time or the records run out,
// and returns through nEnd where it stopped. On false everything it did is undone, but nEnd still
// tells the caller which stretch to repeat.
bool CLoadFileApply::WriteBatch(long nFirst, long& nEnd)
{
    const size_t nNotes = m_aNotes.size();
    // Counted locally and added to the member after the commit, so records that were rolled back
    // are not reported as applied.
    long nApplied = 0;
    OnBatchBegin();
    try
    {
        CDBTransaction transaction("apply a load file");
        try
        {
            const auto start = std::chrono::steady_clock::now();
            const long nCount = GetRecordCount();
            for (long n = nFirst; n < nCount && n - nFirst < kBatchRecords; ++n)
            {
                // The time is not tested for the first record, so even a slow one is taken and the
                // batch moves forward.
                if (n > nFirst &&
                    std::chrono::steady_clock::now() - start > std::chrono::milliseconds(kBatchMilliseconds))
                    break;
                // Set before the write, so that the record that fails lies inside the range handed
                // to WriteOneByOne.
                nEnd = n + 1;
                if (WriteRecord(n))
                    ++nApplied;
            }
            // Waiting appends are written while the logs are still open, and both are finished
            // before the commit, so an error in either still undoes the whole batch.
            EndAppends(true);
            CloseBatchLogs(true);
        }
        catch (...)
        {
            // Clears what the batch left waiting or open before the exception goes on and the
            // transaction goes out of scope without a commit.
            EndAppends(false);
            CloseBatchLogs(false);
            throw;
        }
        transaction.Commit();
    }
    catch (CException* pEx)
    {
        // An exception thrown as a pointer belongs to whoever catches it and must be freed with
        // Delete. It is not reported here, because the single writes find the record at fault and
        // note it.
        pEx->Delete();
        m_aNotes.resize(nNotes);
        OnBatchRolledBack();
        return false;
    }
    catch (const CException&)
    {
        m_aNotes.resize(nNotes);
        OnBatchRolledBack();
        return false;
    }
    m_nApplied += nApplied;
    OnBatchCommitted();
    return true;
}

// Repeats a failed batch with one transaction for each record, so a bad record costs itself and
// not its neighbours. The failing ones end as notes with their line.
void CLoadFileApply::WriteOneByOne(long nFirst, long nEnd)
{
    for (long n = nFirst; n < nEnd; ++n)
    {
        const size_t nNotes = m_aNotes.size();
        OnBatchBegin();
        CText strWhy;
        try
        {
            CDBTransaction transaction("apply a load file record");
            bool bWritten = false;
            try
            {
                bWritten = WriteRecord(n);
                EndAppends(true);
                CloseBatchLogs(true);
            }
            catch (...)
            {
                EndAppends(false);
                CloseBatchLogs(false);
                throw;
            }
            transaction.Commit();
            // WriteRecord may return false without an error; the transaction is then committed all
            // the same, but the record is not counted.
            m_nApplied += bWritten ? 1 : 0;
            OnBatchCommitted();
            // Jumps over the failure part below, which is reached only through one of the two
            // handlers.
            continue;
        }
        catch (CException* pEx)
        {
            strWhy = Describe(*pEx);
            pEx->Delete();
        }
        catch (const CException& ex)
        {
            strWhy = Describe(ex);
        }
        // Notes the record made before it failed are taken back first; the reason for the failure
        // is added after that, or it would be cut off as well.
        m_aNotes.resize(nNotes);
        OnBatchRolledBack();
        Note(GetRecordLine(n), strWhy);
    }
}
