// The host's applying of pending load files; see LoadFileShutdown.h.
#include "host/LoadFileShutdown.h"

#include "host/MarcLoad.h"
#include "KELCPNT/MenuComponents.h"
#include "QORDB32/MarcLoadHeader.h"
#include "QORDB32/Progress.h"
#include "QORDB32/QorException.h"
#include "QORDB32/QorFile.h"
#include "outside/LoadFileApply.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <memory>
#include <mutex>

namespace {

constexpr const char* kMarcComponent = "1228";
constexpr const char* kText = "Apply load files";
// Refused files of one name kept side by side in the refused folder.
constexpr int kMaxRefusedCopies = 999;

// The rank of a header's applier in the order of applying.
int Rank(const CText& strComponent)
{
    if (strComponent == kMarcComponent)
        return 0;
    if (strComponent == "389")
        return 1;
    if (strComponent == "1372")
        return 2;
    return 3;
}

CText FileName(const CText& strPath) { return std::filesystem::path(strPath.str()).filename().string(); }

// Log lines may come from the process's thread while the host writes its
// own: one line at a time.
std::mutex g_logMutex;

}  // namespace

CLoadFileShutdown::CLoadFileShutdown(std::ostream& log) : CQorComponent("LOADFILES", 1, false), m_log(log) {}

CLoadFileShutdown::~CLoadFileShutdown() = default;

void* CLoadFileShutdown::ConvertTo(const char* pszName)
{
    if (pszName && std::strcmp(pszName, "IShutdown") == 0)
        return static_cast<IShutdown*>(this);
    return CQorComponent::ConvertTo(pszName);
}

CText CLoadFileShutdown::GetAliasPart(const char* pszAlias, unsigned nIndex, unsigned nPart)
{
    return pszAlias && std::strcmp(pszAlias, "IShutdown") == 0 && nIndex == 0 && nPart == 0 ? CText(kText) : CText();
}

unsigned CLoadFileShutdown::GetAliasPosition(const char* pszAlias, unsigned nIndex)
{
    return pszAlias && std::strcmp(pszAlias, "IShutdown") == 0 && nIndex == 0 ? kPosition : 0xFFFFFFFF;
}

bool CLoadFileShutdown::GetRunByDefault()
{
    return !CQorFile::FindFiles(CMarcLoadHeader::GetMarcLoadDirectory() + "/*.HDR").empty();
}

void CLoadFileShutdown::Refuse(const CText& strHeaderFile, const CText& strDataFile, const CText& strReason)
{
    ++m_nRefused;
    // The appliers' reasons name the file (and line); the host's own do not.
    const CText strName = FileName(strDataFile.IsEmpty() ? strHeaderFile : strDataFile);
    const CText strWhat = strReason.Find(strName) == 0 ? strReason : strName + ": " + strReason;
    {
        std::lock_guard lock(g_logMutex);
        m_log << "kel: load file " << strWhat.c_str() << "; refused and set aside\n";
    }
    if (m_pProgress)
        m_pProgress->SetCaption(strWhat, 0);
    const CText strFolder = CMarcLoadHeader::GetMarcLoadDirectory() + "/" + kRefusedFolder;
    (void)CQorFile::CreateDirectory(strFolder);
    for (const CText& strFile : {strDataFile, strHeaderFile})
    {
        if (strFile.IsEmpty() || !CQorFile::Exists(strFile))
            continue;
        // A name refused before keeps its file: the new one is numbered, up
        // to a bound, so that no name can keep the shutdown looking.
        const CText strName = FileName(strFile);
        if (strName.IsEmpty())
            continue;
        CText strTarget = strFolder + "/" + strName;
        for (int n = 1; n <= kMaxRefusedCopies && CQorFile::Exists(strTarget); ++n)
            strTarget = strFolder + "/" + strName + "." + CText().FromInt(n);
        if (CQorFile::Exists(strTarget) || !CQorFile::Rename(strFile, strTarget))
            (void)CQorFile::Delete(strFile);
    }
}

bool CLoadFileShutdown::ApplyOne(const CText& strHeaderFile)
{
    CMarcLoadHeader header;
    if (!header.Load(strHeaderFile))
    {
        // Only the header is set aside: whatever file it names is not ours.
        Refuse(strHeaderFile, CText(), header.GetFault());
        return true;
    }
    const CText strDataFile = header.GetDataFilePath();
    // Opened once, here: what is checked is what the applier reads. A
    // header whose data file does not open so is set aside alone, and the
    // file it names (another load's header, a name with a blank too many, a
    // link) stays as it is.
    CLoadDataFile data;
    if (!data.Open(strDataFile))
    {
        Refuse(strHeaderFile, CText(), data.GetFault());
        return true;
    }
    std::unique_ptr<CQorComponent> pApplier;
    if (header.GetComponentID() == kMarcComponent)
        pApplier = std::make_unique<CMarcLoad>();
    else if (!header.GetComponentID().IsEmpty())
        pApplier.reset(CMenuComponents().GetComponent(header.GetComponentID()));
    auto* pApply = pApplier ? static_cast<IApplyLoadFile*>(pApplier->ConvertTo("IApplyLoadFile")) : nullptr;
    if (!pApply)
    {
        Refuse(strHeaderFile, strDataFile,
               "its header names component \"" + header.GetComponentID() + "\", which applies no load file");
        return true;
    }
    if (m_pProgress)
        m_pProgress->SetCaption(FileName(strDataFile), 0);
    pApply->SetHeaderFile(strHeaderFile);
    pApply->SetDataFile(data.Get());
    pApply->SetProgress(m_pProgress);
    pApplier->SetAbortPtr(GetAbortPtr());
    pApplier->UpdateState(nullptr);
    bool bRan = false;
    try
    {
        bRan = pApplier->Do(true);
    }
    catch (CException* pEx)
    {
        Refuse(strHeaderFile, strDataFile, pEx->what());
        pEx->Delete();
        return true;
    }
    catch (const std::exception& ex)
    {
        Refuse(strHeaderFile, strDataFile, ex.what());
        return true;
    }
    {
        std::lock_guard lock(g_logMutex);
        for (const CText& strNote : pApply->GetNotes())
            m_log << "kel: load file " << strNote.c_str() << '\n';
    }
    if (!bRan || pApplier->m_bSucceeded == 0)
    {
        Refuse(strHeaderFile, strDataFile, bRan ? pApplier->GetReason() : CText("its applier did not run"));
        return true;
    }
    if (pApplier->m_bSucceeded == 2)
    {
        std::lock_guard lock(g_logMutex);
        m_log << "kel: load file " << FileName(strDataFile).c_str() << " stopped; the next shutdown applies it again\n";
        return false;
    }
    ++m_nApplied;
    {
        std::lock_guard lock(g_logMutex);
        m_log << "kel: load file " << FileName(strDataFile).c_str() << " applied: " << pApply->GetAppliedCount()
              << " records\n";
    }
    // The data first: a header left alone by a crash here applies nothing.
    if (!strDataFile.IsEmpty())
        (void)CQorFile::Delete(strDataFile);
    (void)CQorFile::Delete(strHeaderFile);
    return true;
}

void CLoadFileShutdown::Run()
{
    CQorComponent::Run();
    m_nApplied = m_nRefused = 0;
    const CText strDirectory = CMarcLoadHeader::GetMarcLoadDirectory();
    std::vector<std::pair<int, CText>> aHeaders;
    bool bMarc = false;
    for (const CText& strHeader : CQorFile::FindFiles(strDirectory + "/*.HDR"))
    {
        CMarcLoadHeader header;
        const int nRank = header.Load(strHeader) ? Rank(header.GetComponentID()) : 3;
        bMarc = bMarc || nRank == 0;
        aHeaders.emplace_back(nRank, strHeader);
    }
    std::stable_sort(aHeaders.begin(), aHeaders.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    m_bSucceeded = 1;
    for (const auto& [nRank, strHeader] : aHeaders)
    {
        if (IsAborting() || !ApplyOne(strHeader))
        {
            m_bSucceeded = 2;
            SetReason("Stopped before every load file was applied");
            return;
        }
    }
    // The marker says MARC data waits: gone with the last MARC file.
    if (bMarc && CQorFile::FindFiles(strDirectory + "/M*.HDR").empty())
        (void)CQorFile::Delete(strDirectory + "/" + kMarcMarker);
}
