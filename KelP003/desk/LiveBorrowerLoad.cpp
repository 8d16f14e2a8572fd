// The live borrower load; the order of a load is described in
// LiveBorrowerLoad.h and in outside/LiveBorrower.h.
#include "desk/LiveBorrowerLoad.h"

#include "CircTexts.h"
#include "circulation/CirculationHelper.h"

#include "KELCPNT/MenuComponents.h"
#include "KELCPNT/QorComponent.h"
#include "QORDB32/MarcLoadHeader.h"
#include "QORDB32/QorControl.h"
#include "QORDB32/QorException.h"
#include "QORDB32/QorFile.h"
#include "QORDB32/SystemParameters.h"
#include "outside/LiveBorrower.h"
#include "win/Path.h"
#include "win/Sync.h"
#include "win/User.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <vector>

namespace {

// Both arguments are text resource ids, message first and caption second. Since it never returns,
// code after a failed check may use the pointer just tested.
[[noreturn]] void ThrowLoad(unsigned nMessage, unsigned nCaption)
{
    throw CQorException(4, CText(nMessage, true), CText(nCaption, true));
}

// The load's files, buffer and components, removed whatever way the load
// ends. The saver is deleted only after its run has ended.
struct CLoadParts
{
    std::unique_ptr<CQorComponent> pSource;
    std::unique_ptr<CQorComponent> pSaver;
    std::unique_ptr<CBorrowerBuffer> pBuffer;
    CEvent evSaverDone{FALSE, TRUE};
    // Set only once the saver has been started, because waiting for the end event of a saver that
    // never ran would block forever.
    bool bSaverRunning = false;
    CText strHeaderFile;
    CText strDataFile;
    // After a successful rename these names no longer exist, so the destructor's Exists test
    // passes over them.
    CText strReported;  // the source's files, should a rename have failed
    CText strPrepared;

    // Lets a running saver finish: its writer is released on the source's
    // behalf (a second release changes nothing), then its end is awaited.
    void StopSaver()
    {
        // Load stops the saver itself on the normal path and the destructor calls this again, so a
        // second call must do nothing.
        if (!bSaverRunning)
            return;
        pBuffer->ReleaseWriter();
        (void)evSaverDone.Lock(INFINITE);
        bSaverRunning = false;
    }

    ~CLoadParts()
    {
        // Must come first: a saver still running could be using the buffer and files removed
        // below.
        StopSaver();
        for (const CText* pFile : {&strHeaderFile, &strDataFile, &strReported, &strPrepared})
            if (!pFile->IsEmpty() && CQorFile::Exists(*pFile))
                (void)CQorFile::Delete(*pFile);
        // Reset by hand because members are destroyed in reverse order of declaration, which would
        // free the buffer before the components that were given its address.
        pSaver.reset();
        pSource.reset();
        pBuffer.reset();
    }
};

// Folds only A to Z, by adding 32 ('A' 65 becomes 'a' 97); other bytes must match exactly. The
// sizes are compared first because std::equal reads as many characters of b as a has.
bool SameNoCase(const std::string& a, const std::string& b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return (x >= 'A' && x <= 'Z' ? x + 32 : x) == (y >= 'A' && y <= 'Z' ? y + 32 : y);
           });
}

} // namespace

std::string CLiveBorrowerLoad::FindLiveFile(const char* pszFolder, const CText& strBarcode)
{
    const std::string strWanted = strBarcode.AllTrim().str();
    if (strWanted.empty())
        return std::string();
    std::error_code error;
    std::vector<std::filesystem::path> matches;
    // With the error code, a folder that cannot be opened gives an empty listing and so counts as
    // no file found.
    for (const auto& entry : std::filesystem::directory_iterator(CPath::MapPath(pszFolder), error))
    {
        if (!entry.is_regular_file(error))
            continue;
        const std::filesystem::path& path = entry.path();
        // For barcode "b100", "B100.txt" matches by its stem. Only the last extension is dropped,
        // so "B100.a.txt" has the stem "B100.a" and does not match.
        if (SameNoCase(path.filename().string(), strWanted) || SameNoCase(path.stem().string(), strWanted))
            matches.push_back(path);
    }
    if (matches.empty())
        return std::string();
    // Directory order is unspecified; sorting makes the choice repeatable, for example B100.csv
    // before B100.txt.
    std::sort(matches.begin(), matches.end());
    return matches.front().string();
}

bool CLiveBorrowerLoad::Load(const char* pszBarcode, CCirculationHelper& helper)
{
    CSystemParameters& params = CQorControl::m_sParams;
    const CText strBarcode = CText(pszBarcode).AllTrim();
    const std::string strFound = FindLiveFile(params.GetLiveBorrowerPath(), strBarcode);
    if (strFound.empty())
        return false;

    CLoadParts parts;
    CMenuComponents menu;
    const CText strSourceID = params.GetLiveBorrowerComponentID();
    parts.pSource.reset(menu.GetComponent(strSourceID));
    auto* pSource = parts.pSource ? static_cast<IBorrowerLoadSource*>(parts.pSource->ConvertTo("IBorrowerLoadSource")) : nullptr;
    if (!pSource)
        ThrowLoad(IDS_LOADER_NOT_FOUND, IDS_LOADER_ERROR);

    // This interface is optional: a source without it skips the field order, while one that has it
    // cannot load without a first line.
    if (auto* pUserDefined = static_cast<IBorrowerLoadSourceUserDefined*>(
            parts.pSource->ConvertTo("IBorrowerLoadSourceUserDefined")))
    {
        CText strOrder = helper.ReadFieldOrder();
        CText strFirstLine = strOrder.BreakIt();
        if (strFirstLine.IsEmpty())
            ThrowLoad(IDS_FIELD_ORDER_UNDEFINED, IDS_NO_FIELD_ORDER);
        pUserDefined->SetFieldOrder(strFirstLine);
    }

    pSource->SetComponentID(strSourceID);
    pSource->SetFileName(strFound.c_str());
    pSource->SetLoanCategory(params.GetLiveBorrowerLoanCategory());
    pSource->SetNextBarcode(strBarcode);
    pSource->SetBorrowerType(params.GetLiveBorrowerType().GetAt(0));
    pSource->SetLoadType(BORROWER_LOAD_PREPARE);
    pSource->SetFromDesk(true);

    // First run: the found file becomes a load file.
    if (!parts.pSource->Do(true))
        ThrowLoad(IDS_LOADER_NOT_FOUND, IDS_LOADER_ERROR);

    // Put the load file in place.
    parts.strReported = pSource->GetFileName();
    // The names are stored in parts before any rename, so cleanup finds the files under whichever
    // name they have. The header name is derived from the data name, which must therefore be made
    // first.
    parts.strPrepared = CMarcLoadHeader::GetDataFile('B', parts.strReported, 'P');
    parts.strDataFile = CMarcLoadHeader::GetDataFile('B', parts.strReported, 'I');
    parts.strHeaderFile = CMarcLoadHeader::GetHeaderFile('B', parts.strDataFile, 'I');
    (void)CQorFile::Rename(parts.strReported, parts.strHeaderFile);
    (void)CQorFile::Rename(parts.strPrepared, parts.strDataFile);
    // The second run starts from the header file, since the name the source reported has just been
    // renamed away.
    pSource->SetFileName(parts.strHeaderFile);

    parts.pBuffer = std::make_unique<CBorrowerBuffer>(1, 1);
    auto* pWriter = static_cast<IWriteBorrowerBuffer*>(parts.pSource->ConvertTo("IWriteBorrowerBuffer"));
    if (!pWriter)
        ThrowLoad(IDS_LOADER_NOT_FOUND, IDS_LOADER_ERROR);
    pWriter->SetWriteBuffer(parts.pBuffer.get());
    pSource->SetLoadType(BORROWER_LOAD_RECORDS);

    parts.pSaver.reset(menu.GetComponent("381"));
    auto* pReader = parts.pSaver ? static_cast<IReadBorrowerBuffer*>(parts.pSaver->ConvertTo("IReadBorrowerBuffer")) : nullptr;
    if (!pReader)
        ThrowLoad(IDS_SAVER_NOT_FOUND, IDS_SAVER_ERROR);
    pReader->SetReadBuffer(parts.pBuffer.get());
    parts.pSaver->UpdateState(nullptr);
    // When the start fails, the reader is released on the saver's behalf and bSaverRunning stays
    // false, so cleanup does not wait for it.
    if (!parts.pSaver->Invoke(&parts.evSaverDone))
    {
        CBufferPosition start;
        parts.pBuffer->ReleaseReader(start);
        ThrowLoad(IDS_SAVER_NOT_FOUND, IDS_SAVER_ERROR);
    }
    parts.bSaverRunning = true;

    // Second run: the records into the buffer, the writer released.
    if (!parts.pSource->Do(true))
        ThrowLoad(IDS_LOADER_NOT_FOUND, IDS_LOADER_ERROR); // CLoadParts lets the saver finish first

    // The saver always ends: the writer has been released.
    parts.StopSaver();

    // Read only after the saver has ended, so both outcomes are final. The source is tested first,
    // so its reason is the one reported when both failed.
    if (parts.pSource->m_bSucceeded == 0)
        throw CQorException(4, parts.pSource->GetReason(), CText(IDS_LOADER_ERROR, true));
    // A result of 2 shows the source's reason and lets the load go on; the call blocks this thread
    // until the message is dismissed.
    if (parts.pSource->m_bSucceeded == 2)
        ::MessageBoxA(nullptr, parts.pSource->GetReason(), "", MB_OK | MB_ICONINFORMATION);
    if (parts.pSaver->m_bSucceeded == 0)
        throw CQorException(4, parts.pSaver->GetReason(), CText(IDS_SAVER_ERROR, true));
    return true;
}
