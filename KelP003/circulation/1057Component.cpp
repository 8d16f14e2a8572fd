/*
 * Refreshes the library's circulation tables from packs in a source folder, in two passes over
 * C1059Component::kTables. Run names a scratch folder, gives up the program's own lock hold and
 * hands the work to Update, which binds a rebuilder and a compressor before it touches a file. The
 * first pass unpacks each pack into the scratch folder; the second imports and rebuilds table by
 * table from there. Failures and Cancel leave either pass as a CQorException, and Run then clears
 * the scratch folder and takes its hold back.
 */
#include "circulation/1057Component.h"

#include "circulation/1059Component.h"
#include "circulation/SatelliteBinding.h"

#include "KELCPNT/Rebuild.h"
#include "QORDB32/DBView.h"
#include "QORDB32/Progress.h"
#include "QORDB32/QorException.h"
#include "VUMAX32/ALock.h"
#include "outside/FileCompressor.h"
#include "win/Path.h"

#include <cstring>
#include <filesystem>
#include <memory>
#include <unistd.h>

namespace
{
constexpr unsigned IDS_NO_COMPRESSOR = 5916;
constexpr unsigned IDS_NO_COMPRESSOR_INTERFACE = 5917;
constexpr unsigned IDS_COMPRESS_CAPTION = 5918;
constexpr unsigned IDS_COMPRESSOR_FAILED = 5919;
constexpr unsigned IDS_NO_REBUILD = 5926;
constexpr unsigned IDS_NO_REBUILD_INTERFACE = 5927;
constexpr unsigned IDS_REBUILD_CAPTION = 5928;
constexpr unsigned IDS_REBUILD_FAILED = 5929;
constexpr unsigned IDS_IMPORT_CAPTION = 5923;
constexpr unsigned IDS_STOPPED = 5931;

// A true result from Do is not enough: m_bSucceeded must also be exactly 1, or the run counts as
// failed.
bool Succeeded(CQorComponent* pComponent)
{
    return pComponent->Do(true) && pComponent->m_bSucceeded == 1;
}
} // namespace

C1057Component::C1057Component()
    : CQorComponent("1057", 1, false)
{
    m_nDialog = 0;
}

C1057Component::~C1057Component() = default;

void* C1057Component::ConvertTo(const char* pszName)
{
    // The cast matters: the interface is a second base, so its address differs from the
    // component's, and the caller gets only a void pointer. A null name goes on to the base class.
    if (pszName && std::strcmp(pszName, "IMobileCirculationImport") == 0)
        return static_cast<IMobileCirculationImport*>(this);
    return CQorComponent::ConvertTo(pszName);
}

void C1057Component::Run()
{
    CQorComponent::Run();
    // The process number keeps the folders of two running programs apart.
    const std::string strScratch =
        CPath::GetDataDirectory() + "/satellite-update-" + std::to_string(static_cast<long>(::getpid()));
    // This program's own hold would keep the exclusive open from ever
    // succeeding: give it up for the run, so that the open fails exactly
    // while another program works on the library.
    const bool bHeld = CALock::IsHeld();
    CALock::Release();
    (void)RunCatching([&] { Update(strScratch); });
    // Placed after RunCatching so that the folder goes after a failed update as well. A removal
    // that fails is reported in error and ignored.
    std::error_code error;
    std::filesystem::remove_all(strScratch, error);
    if (bHeld)
        (void)CALock::Hold();
}

void C1057Component::Update(const std::string& strScratch)
{
    // Declared first, so it is destroyed last, after both components, and is gone before Run takes
    // the program's hold again.
    CALock lock;
    lock.MustUse(3, 1);

    // pRebuilder owns the component and pRebuild merely points at its interface. It is bound this
    // early so that a missing rebuilder ends the run before anything is unpacked.
    std::unique_ptr<CQorComponent> pRebuilder;
    auto* pRebuild = static_cast<IRebuild*>(BindComponent(pRebuilder, "330", "IRebuild", CText(IDS_NO_REBUILD, true),
                                                          CText(IDS_NO_REBUILD_INTERFACE, true),
                                                          CText(IDS_REBUILD_CAPTION, true)));
    (void)pRebuild->SetPack(true);
    (void)pRebuilder->SetAbortPtr(GetAbortPtr());
    pRebuilder->UpdateState(nullptr);

    std::unique_ptr<CQorComponent> pCompressor;
    auto* pFiles = static_cast<IFileCompressor*>(
        BindComponent(pCompressor, "350", "IFileCompressor", CText(IDS_NO_COMPRESSOR, true),
                      CText(IDS_NO_COMPRESSOR_INTERFACE, true), CText(IDS_COMPRESS_CAPTION, true)));
    std::error_code error;
    // Clears what an earlier process with the same number may have left. create_directories sets
    // error anew, so only a folder that cannot be made stops the run.
    std::filesystem::remove_all(strScratch, error);
    std::filesystem::create_directories(strScratch, error);
    if (error)
        throw CQorException(4, (strScratch + ": " + error.message()).c_str(), CText(IDS_COMPRESS_CAPTION, true));
    // Operation 2 unpacks, where C1059Component packs with 1. These settings serve all the tables;
    // ExtractAndRebuild changes just the file name.
    pFiles->SetOperation(2);
    pFiles->SetSourceDirectory(m_sSourcePath);
    pFiles->SetTargetDirectory(strScratch.c_str());
    pFiles->SetRecurse(false);
    (void)pCompressor->SetAbortPtr(GetAbortPtr());
    pCompressor->UpdateState(nullptr);

    if (m_pProgress)
        m_pProgress->SetRange(10);
    for (const char* pszTable : C1059Component::kTables)
        ExtractAndRebuild(pszTable, pCompressor.get(), pFiles, pRebuilder.get(), pRebuild);
    // Cancel after the last pack still leaves every table as it was.
    if (IsAborting())
        throw CQorException(4, CText(IDS_STOPPED, true), CText(IDS_IMPORT_CAPTION, true));
    // Keep this loop apart from the first. A failure here at LDueDate leaves LLoan and LReserve
    // already replaced and the last two tables untouched.
    for (const char* pszTable : C1059Component::kTables)
        ReplaceAndRebuild(pszTable, strScratch, pRebuilder.get(), pRebuild);
    if (m_pProgress)
        m_pProgress->Reset();
}

void C1057Component::ExtractAndRebuild(const char* pszName, CQorComponent* pCompressor, IFileCompressor* pFiles,
                                       CQorComponent*, IRebuild*)
{
    if (m_pProgress)
        m_pProgress->SetCaption(CText(pszName) + ".d");
    // For LLoan the compressor is asked for LLoan.zd, and ReplaceAndRebuild later reads LLoan.d
    // from the scratch folder.
    pFiles->SetFileName(CText(pszName) + ".zd");
    if (!Succeeded(pCompressor))
    {
        // A compressor stopped by the operator's Cancel has not failed: the
        // run ends as cancelled, nothing replaced yet.
        if (IsAborting())
            throw CQorException(4, CText(IDS_STOPPED, true), CText(IDS_IMPORT_CAPTION, true));
        throw CQorException(4, CText(IDS_COMPRESSOR_FAILED, true) + "\r\n\r\n" + pszName,
                            CText(IDS_COMPRESS_CAPTION, true));
    }
    if (m_pProgress)
        m_pProgress->Step(1);
}

void C1057Component::ReplaceAndRebuild(const char* pszName, const std::string& strScratch, CQorComponent* pRebuilder,
                                       IRebuild* pRebuild)
{
    if (m_pProgress)
        m_pProgress->SetCaption(CText(pszName) + ".d");
    const std::string strFile = strScratch + "/" + pszName + ".d";
    // The import comes before the rebuild, which is given the bare table name and so works on the
    // library's table, not on the scratch file.
    CDBViewOuter::ImportTables(strFile.c_str(), {CText(pszName)});
    (void)pRebuild->SetFileName(pszName);
    if (!Succeeded(pRebuilder))
        throw CQorException(4, CText(IDS_REBUILD_FAILED, true) + "\r\n\r\n" + pszName,
                            CText(IDS_REBUILD_CAPTION, true));
    if (m_pProgress)
        m_pProgress->Step(1);
}
