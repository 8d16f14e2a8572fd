// The dialog component base: menu entries by index and the run that shows
// the component's main dialog modally (through the user service, so a test's
// script answers it) and deletes it, or modeless, left to CDlgControl to
// delete when it closes. A test may install its own runner.
#include "KELCPNT/DlgComponent.h"

#include "KELCPNT/DeviceProbes.h"
#include "KELCPNT/MainDialogs.h"

#include "QORDB32/QorControl.h"
#include "QORDB32/SystemParameters.h"

#include <atomic>
#include <memory>

namespace {

std::atomic<CDlgComponent::DialogRunner> g_pfnRunner{nullptr};
std::atomic<maindialogs::Modal> g_pfnModal{nullptr};
std::atomic<maindialogs::Modeless> g_pfnModeless{nullptr};

// Platform text: a modeless main dialog that ended while it opened.
constexpr unsigned IDS_CANNOT_OPEN_HERE = 9190;

} // namespace

CDlgComponent::CDlgComponent(const char* pszNumber, int nFlags, CQorDlg* pOwner, int n, bool bDialog)
    : CQorComponent(pszNumber, nFlags, bDialog), m_pOwner(pOwner), m_nOwnerInt(n)
{
}

CDlgComponent::~CDlgComponent() = default;

int CDlgComponent::GetDecRunning() { return m_pOpenDialogs->load(); }
CText CDlgComponent::GetAliasPart(unsigned, unsigned) { return CText(); }
unsigned CDlgComponent::GetAliasPosition(unsigned) { return NoPosition; }
int CDlgComponent::GetAliasStartDlg(unsigned) { return 0; }
void CDlgComponent::SoftAbort() { Abort(); }

void CDlgComponent::OfferOnlyWhen(const char* pszSetting, bool bValue)
{
    m_strOfferSetting = pszSetting ? pszSetting : "";
    m_bOfferValue = bValue;
}

bool CDlgComponent::GetOfferCondition(std::string& strSetting, bool& bValue) const
{
    strSetting = m_strOfferSetting;
    bValue = m_bOfferValue;
    return !m_strOfferSetting.empty();
}

void CDlgComponent::OfferOnlyWithDevice(const char* pszDevice) { m_strOfferDevice = pszDevice ? pszDevice : ""; }

bool CDlgComponent::GetDeviceCondition(std::string& strDevice) const
{
    strDevice = m_strOfferDevice;
    return !m_strOfferDevice.empty();
}

bool CDlgComponent::IsRunnable()
{
    if (!m_strOfferSetting.empty())
    {
        // Read again: another desk may have changed the setting since.
        (void)CQorControl::m_sParams.LoadL9Appl();
        if (CQorControl::m_sParams.GetFlag(m_strOfferSetting.c_str()) != m_bOfferValue)
            return false;
    }
    if (!m_strOfferDevice.empty() && !deviceprobes::Answers(m_strOfferDevice.c_str()))
        return false;
    return CQorComponent::IsRunnable();
}

CDlgComponent::DialogRunner CDlgComponent::SetDialogRunner(DialogRunner pfnRunner)
{
    return g_pfnRunner.exchange(pfnRunner);
}

CQorDlg* CDlgComponent::NewDialog() { return nullptr; }

void CDlgComponent::Run()
{
    CQorDlg* pDlg = NewDialog();
    if (!pDlg)
    {
        // The class's own reason, if it gave one, stays.
        m_bSucceeded = 0;
        return;
    }
    DialogRunner pfnRunner = g_pfnRunner.load();
    if (m_bModeless && !pfnRunner)
    {
        RunModeless(pDlg);
        return;
    }
    ++*m_pOpenDialogs;
    struct Closed
    {
        std::atomic<int>& n;
        ~Closed() { --n; }
    } closed{*m_pOpenDialogs};
    if (pfnRunner)
        pfnRunner(pDlg);
    else if (const maindialogs::Modal pfnModal = maindialogs::GetModal())
        pfnModal(pDlg);
    else
    {
        m_bSucceeded = 0;
        return;
    }
    m_bSucceeded = 1;
}

void maindialogs::Set(Modal pfnModal, Modeless pfnModeless)
{
    g_pfnModal = pfnModal;
    g_pfnModeless = pfnModeless;
}
maindialogs::Modal maindialogs::GetModal() { return g_pfnModal.load(); }
maindialogs::Modeless maindialogs::GetModeless() { return g_pfnModeless.load(); }

void CDlgComponent::RunModeless(CQorDlg* pDlg)
{
    // Counted as open from here: the dialog may close as soon as it opened.
    ++*m_pOpenDialogs;
    const maindialogs::Modeless pfnOpen = maindialogs::GetModeless();
    if (pfnOpen && pfnOpen(pDlg, [pOpen = m_pOpenDialogs] { --*pOpen; }))
    {
        m_bSucceeded = 1;
        return;
    }
    --*m_pOpenDialogs;
    m_bSucceeded = 0;
    if (GetReason().IsEmpty())
        SetReason(CText(IDS_CANNOT_OPEN_HERE, true).c_str());
}
