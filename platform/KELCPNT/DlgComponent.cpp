// The dialog component base: menu entries by index and the run that shows
// the component's main dialog. The dialog is shown by a runner so that the
// framework needs nothing of the dialog class but its name; the host (and a
// test) installs the runner that shows the dialog modally and deletes it.
#include "KELCPNT/DlgComponent.h"

#include <atomic>

namespace {

std::atomic<CDlgComponent::DialogRunner> g_pfnRunner{nullptr};

} // namespace

CDlgComponent::CDlgComponent(const char* pszNumber, int nFlags, CQorDlg* pOwner, int n, bool bDialog)
    : CQorComponent(pszNumber, nFlags, bDialog), m_pOwner(pOwner), m_nOwnerInt(n)
{
}

CDlgComponent::~CDlgComponent() = default;

int CDlgComponent::GetDecRunning() { return m_nOpenDialogs.load(); }
CText CDlgComponent::GetAliasPart(unsigned, unsigned) { return CText(); }
unsigned CDlgComponent::GetAliasPosition(unsigned) { return NoPosition; }
int CDlgComponent::GetAliasStartDlg(unsigned) { return 0; }
void CDlgComponent::SoftAbort() { Abort(); }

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
    if (!pfnRunner)
    {
        // Without a runner nobody can show or free the dialog; a host or test
        // that runs dialog components installs one first.
        m_bSucceeded = 0;
        return;
    }
    ++m_nOpenDialogs;
    struct Closed
    {
        std::atomic<int>& n;
        ~Closed() { --n; }
    } closed{m_nOpenDialogs};
    pfnRunner(pDlg);
    m_bSucceeded = 1;
}
