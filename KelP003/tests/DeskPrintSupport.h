// What the desk's printing tests share: the layout processor (Kel402) and
// the printer outputs (Kel406) loaded as the host loads them, the shipped
// layouts copied into the test library, and the text of a printed PDF.
#pragma once

#include "KELCPNT/QorComponent.h"
#include "KelRept/ReportDatabase.h"
#include "KelRept/ReportInterfaces.h"
#include "QORDB32/DBView.h"
#include "testing/LoadedModule.h"
#include "testing/PdfReport.h"
#include "testing/Tool.h"
#include "win/Wnd.h"

#include <atomic>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace deskprinttest
{

// Copies the shipped layout pszFile into the library's layout folder under
// pszAs (the name the code asks for may differ in case).
inline void CopyLayout(const std::string& strHome, const char* pszFile, const char* pszAs)
{
    std::filesystem::create_directories(std::filesystem::path(strHome) / "RZEMAR");
    std::filesystem::copy_file(std::filesystem::path(KELP003_LAYOUT_SOURCE_DIR) / pszFile,
                               std::filesystem::path(strHome) / "RZEMAR" / pszAs,
                               std::filesystem::copy_options::overwrite_existing);
}

// The lines of a PDF's text, runs of blanks made one, empty lines dropped.
inline std::vector<std::string> PdfLines(const std::string& strPdf)
{
    return PrintedLines(strPdf);
}

// What a CPumpingReadPrinter read, and when.
struct SPumpedRead
{
    int nRuns = 0;
    std::vector<std::string> vecRows;  // the view's BARCODE/second field per record
    std::string strText;               // the text asked for
    std::string strTable;              // the view's file
};

// "401" as the real printer behaves towards the page: inside Do, on the UI
// thread, it pumps messages while the layout is read from another thread.
// The first run calls fnDuring first (the operator's input during the
// print); the reading thread then asks for view pszView (BARCODE and
// pszField of every record) and the text pszText.
class CPumpingReadPrinter : public CQorComponent, public IReportPrinter
{
public:
    CPumpingReadPrinter(SPumpedRead* pRead, const char* pszView, const char* pszField, const char* pszText,
                        std::function<void()> fnDuring)
        : CQorComponent("401", 1, false), m_pRead(pRead), m_pszView(pszView), m_pszField(pszField),
          m_pszText(pszText), m_fnDuring(std::move(fnDuring))
    {
    }

    void* ConvertTo(const char* pszName) override
    {
        if (pszName && std::strcmp(pszName, "IReportPrinter") == 0)
            return static_cast<IReportPrinter*>(this);
        return CQorComponent::ConvertTo(pszName);
    }
    void SetDatabase(IReportDatabase* pDB) override { m_pDB = pDB; }
    CText SetReportFile(const char* psz) override { return psz; }
    CText SetReportPrefix(const char* psz) override { return psz; }
    void AddOutput(CQorComponent* pOutput) override { delete pOutput; }
    void Run() override
    {
        if (++m_pRead->nRuns == 1 && m_fnDuring)
            m_fnDuring();
        std::atomic<bool> bDone{false};
        std::thread reader([this, &bDone] {
            if (CDBViewOuter* pView = m_pDB->GetDBFile(m_pszView))
            {
                m_pRead->strTable = (pView->GetPath() + pView->GetName()).str();
                for (int bOn = pView->GoTop(); bOn; bOn = pView->Skip(1))
                    m_pRead->vecRows.push_back((pView->GetString("BARCODE") + "/" + pView->GetString(m_pszField)).str());
            }
            m_pRead->strText = m_pDB->Retrieve(m_pszText).str();
            bDone = true;
        });
        (void)PumpMessagesUntil([&bDone] { return bDone.load(); }, 10000);
        reader.join();
        m_bSucceeded = 1;
    }

private:
    SPumpedRead* m_pRead;
    const char* m_pszView;
    const char* m_pszField;
    const char* m_pszText;
    std::function<void()> m_fnDuring;
    IReportDatabase* m_pDB = nullptr;
};

} // namespace deskprinttest
