// The stand-in cataloguing components "131" and "110"; see PositionCataloguing.h.
#include "outside/PositionCataloguing.h"

#include "KELCPNT/MenuComponents.h"
#include "QORDB32/DlgControl.h"
#include "QORDB32/DlgTemplate.h"
#include "QORDB32/QorDlg.h"
#include "VUMAX32/LBibres.h"
#include "win/Wnd.h"

#include <atomic>
#include <mutex>
#include <cstring>

namespace
{
constexpr UINT IDD_POSITIONED = 5131;
constexpr int IDC_TITLE = 1001;
constexpr int IDC_GMD = 1002;
constexpr int IDC_BRLK = 1003;

const DLGITEM s_aItemsPositionCataloguing[] = {
    {.nID = IDC_TITLE, .nKind = DLG_EDIT, .pszText = "Title", .dwStyle = ES_READONLY, .cx = 240},
    {.nID = IDC_GMD, .nKind = DLG_EDIT, .pszText = "GMD", .dwStyle = ES_READONLY},
    {.nID = IDC_BRLK, .nKind = DLG_EDIT, .pszText = "Record", .dwStyle = ES_READONLY},
    {.nID = IDCANCEL, .nKind = DLG_BUTTON, .pszText = "Close"},
};
// Registers the template at static initialisation, so it is known by its id before a
// CPositionedDlg is created.
const CDlgTemplateReg s_regPositionCataloguing(IDD_POSITIONED, "Catalogue record: Kel", s_aItemsPositionCataloguing);

std::mutex s_mutexPositionCataloguing;
std::vector<std::pair<std::string, std::string>> s_vecCalls; // guarded by s_mutexPositionCataloguing
// Atomic because Position reads it without holding the mutex, possibly off the UI thread.
std::atomic<bool> s_bShowWindow{true};

// The record's window: read-only, closed by its user.
class CPositionedDlg : public CQorDlg
{
public:
    CPositionedDlg(CText strTitle, CText strGmd, CText strBrlk)
        : CQorDlg(IDD_POSITIONED), m_strTitle(std::move(strTitle)), m_strGmd(std::move(strGmd)),
          m_strBrlk(std::move(strBrlk))
    {
    }

protected:
    int InitDialog() override
    {
        // The base has to succeed before the fields are filled; its failure is passed on as 0.
        if (!CQorDlg::InitDialog())
            return 0;
        SetDlgItemText(IDC_TITLE, m_strTitle.c_str());
        SetDlgItemText(IDC_GMD, m_strGmd.c_str());
        SetDlgItemText(IDC_BRLK, m_strBrlk.c_str());
        return 1;
    }

private:
    CText m_strTitle;
    CText m_strGmd;
    CText m_strBrlk;
};

struct CPositionCataloguingRegistration
{
    // Runs during static initialisation, so both numbers are registered without an explicit call.
    CPositionCataloguingRegistration() { CPositionCataloguingStandIn::Register(); }
} s_registrationPositionCataloguing;
} // namespace

CPositionCataloguingStandIn::CPositionCataloguingStandIn(const char* pszNumber) : CQorComponent(pszNumber, 2, false) {}

CPositionCataloguingStandIn::~CPositionCataloguingStandIn() = default;

void* CPositionCataloguingStandIn::ConvertTo(const char* pszName)
{
    // The cast matters: the interface is a second base with an address of its own, and a caller
    // that gets a void* can only cast it back to that interface.
    if (pszName && strcmp(pszName, "IPositionCataloguing") == 0)
        return static_cast<IPositionCataloguing*>(this);
    return CQorComponent::ConvertTo(pszName);
}

void CPositionCataloguingStandIn::Position(const char* pszBrlk, int nFlags)
{
    const std::string strBrlk = pszBrlk ? pszBrlk : "";
    {
        std::lock_guard lock(s_mutexPositionCataloguing);
        // Recorded before the checks below, so Calls also lists calls that showed no window. A
        // null BRLK is recorded as an empty string.
        s_vecCalls.emplace_back(GetID(), strBrlk);
    }
    // Off the UI thread the call ends here, as a window may only be created on it.
    if (!s_bShowWindow || !IsUIThread())
        return;
    CResBRLK record;
    // If the table cannot be used or holds no such record, the call ends silently without a
    // window.
    if (!record.Use(0, 1) || !record.Seek(record.Key(strBrlk.c_str())))
        return;
    auto* pDlg = new CPositionedDlg(record.GetString("TITLE"), record.GetString("GMDCODE"), record.GetString("BRLK"));
    if (!pDlg->Create())
    {
        // Until Adopt the dialog belongs to this method, so a failed Create has to free it here.
        // Once adopted, it holds its own copies of the texts and does not need this component,
        // which the caller may delete right away.
        delete pDlg;
        return;
    }
    CDlgControl::Adopt(pDlg);
}

void CPositionCataloguingStandIn::Register()
{
    // Each factory captures its number as a string of its own and hands it to the component, whose
    // GetID then tells in the recorded calls which of the two was asked.
    for (const char* pszNumber : {"131", "110"})
        CMenuComponents::RegisterFactory(pszNumber, [strNumber = std::string(pszNumber)] {
            return new CPositionCataloguingStandIn(strNumber.c_str());
        });
}

std::vector<std::pair<std::string, std::string>> CPositionCataloguingStandIn::Calls()
{
    std::lock_guard lock(s_mutexPositionCataloguing);
    // Returns a copy made under the lock, so the caller can read it while other threads add calls.
    return s_vecCalls;
}

void CPositionCataloguingStandIn::ClearCalls()
{
    std::lock_guard lock(s_mutexPositionCataloguing);
    s_vecCalls.clear();
}

void CPositionCataloguingStandIn::SetShowsWindow(bool bShow)
{
    s_bShowWindow = bShow;
}
