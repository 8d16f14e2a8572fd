/*
 * Packs the tables of kTables, one after another, into a target folder. Run first deletes unpacked
 * table files from that folder, then binds the compressor once and reuses it with a new file name
 * for each table. A failure throws inside RunCatching and ends the loop.
 */
#include "circulation/1059Component.h"

#include "circulation/SatelliteBinding.h"

#include "QORDB32/Progress.h"
#include "QORDB32/QorException.h"
#include "QORDB32/QorFile.h"
#include "outside/FileCompressor.h"
#include "win/Path.h"

#include <cstring>
#include <memory>

namespace
{
constexpr unsigned IDS_1059_NO_COMPRESSOR = 5916;
constexpr unsigned IDS_1059_NO_COMPRESSOR_INTERFACE = 5917;
constexpr unsigned IDS_1059_COMPRESS_CAPTION = 5918;
constexpr unsigned IDS_1059_COMPRESSOR_FAILED = 5919;
} // namespace

// C1057Component walks this same array in both its passes, so a change here reaches both ends. The
// progress ranges, 5 here and 10 there, must follow its length.
const char* const C1059Component::kTables[5] = {"LLoan", "LReserve", "LDueDate", "LFineled", "LFinelog"};

C1059Component::C1059Component()
    : CQorComponent("1059", 1, false)
{
    m_nDialog = 0;
}

C1059Component::~C1059Component() = default;

void* C1059Component::ConvertTo(const char* pszName)
{
    if (pszName && std::strcmp(pszName, "IMobileCirculationExport") == 0)
        return static_cast<IMobileCirculationExport*>(this);
    return CQorComponent::ConvertTo(pszName);
}

void C1059Component::Run()
{
    CQorComponent::Run();
    std::string strFolder = m_sTargetPath.str();
    while (!strFolder.empty() && (strFolder.back() == '\\' || strFolder.back() == '/'))
        strFolder.pop_back();
    (void)RunCatching([&] {
        // Table files an earlier version left in the folder.
        for (const char* pszTable : kTables)
            (void)CQorFile::Delete(CPath::MapPath((strFolder + "\\" + pszTable + ".d").c_str()).c_str());

        const CText strCaption(IDS_1059_COMPRESS_CAPTION, true);
        std::unique_ptr<CQorComponent> pCompressor;
        auto* pFiles = static_cast<IFileCompressor*>(
            BindComponent(pCompressor, "350", "IFileCompressor", CText(IDS_1059_NO_COMPRESSOR, true),
                          CText(IDS_1059_NO_COMPRESSOR_INTERFACE, true), strCaption));
        pFiles->SetOperation(1);
        pFiles->SetSourceDirectory(CPath::GetDataDirectory().c_str());
        pFiles->SetTargetDirectory(strFolder.c_str());
        pFiles->SetRecurse(false);
        (void)pCompressor->SetAbortPtr(GetAbortPtr());
        pCompressor->UpdateState(nullptr);

        if (m_pProgress)
            m_pProgress->SetRange(5);
        bool bFirst = true;
        for (const char* pszTable : kTables)
        {
            // A step counts the table just finished, so the first round makes none. Five tables
            // give four steps, and Reset ends the display.
            if (m_pProgress && !bFirst)
                m_pProgress->Step(1);
            bFirst = false;
            const CText strFile = CText(pszTable) + ".d";
            if (m_pProgress)
                m_pProgress->SetCaption(strFile);
            pFiles->SetFileName(strFile);
            // Packs written before the failing one stay in the folder.
            if (!pCompressor->Do(true) || pCompressor->m_bSucceeded != 1)
                throw CQorException(4, CText(IDS_1059_COMPRESSOR_FAILED, true), strCaption);
        }
        if (m_pProgress)
            m_pProgress->Reset();
    });
}
