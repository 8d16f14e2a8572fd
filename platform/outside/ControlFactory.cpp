// The registry of controls by class id, and the hosting of a created control
// in its dialog (placement rules: ControlFactory.h).
#include "outside/ControlFactory.h"

#include "QORDB32/QorDlg.h"
#include "QORDB32/internal/dlg/DlgNative_p.h"

#include <QFrame>
#include <QVBoxLayout>

#include <algorithm>
#include <cctype>
#include <map>
#include <mutex>

namespace
{
struct CFactoryRegistry
{
    std::mutex mutex; // guards mapMakers
    std::map<std::string, CControlFactory::Maker> mapMakers; // by upper-case class id and program id
};

CFactoryRegistry& Registry()
{
    // Built at the first call, so makers registered during the static initialisation of other
    // files find it ready whatever the order.
    static CFactoryRegistry registry;
    return registry;
}

std::string Upper(const char* psz)
{
    std::string str = psz ? psz : "";
    // Taking the character as unsigned matters: toupper is undefined for negative values, which
    // plain char can hold beyond ASCII.
    std::transform(str.begin(), str.end(), str.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return str;
}
} // namespace

void CControlFactory::Register(const char* pszClassID, const char* pszProgID, Maker fnMaker)
{
    CFactoryRegistry& reg = Registry();
    std::lock_guard lock(reg.mutex);
    // Either id may be null or empty and is then skipped. Registering an id again replaces its
    // maker.
    if (pszClassID && *pszClassID)
        reg.mapMakers[Upper(pszClassID)] = fnMaker;
    if (pszProgID && *pszProgID)
        reg.mapMakers[Upper(pszProgID)] = fnMaker;
}

std::unique_ptr<CHostedControl> CControlFactory::Create(const char* pszClassOrProgID)
{
    Maker fnMaker;
    {
        CFactoryRegistry& reg = Registry();
        std::lock_guard lock(reg.mutex);
        auto it = reg.mapMakers.find(Upper(pszClassOrProgID));
        if (it == reg.mapMakers.end())
            return nullptr;
        // The maker is copied under the lock and called after its release. A maker that itself
        // registers or creates a control would otherwise block on this mutex.
        fnMaker = it->second;
    }
    return fnMaker();
}

CHostedControl::CHostedControl() = default;

CHostedControl::~CHostedControl()
{
    // Detached before the frame goes, so the control does not keep a deleted widget. Only a frame
    // made by CreateControl is deleted here; a template item's widget is left alone.
    AttachNative(nullptr);
    if (m_pOwnNative && m_pOwnNative->pWidget)
        delete m_pOwnNative->pWidget.data();
}

BOOL CHostedControl::CreateControl(CWnd* pParent, int nID, int x, int y, int cx, int cy)
{
    if (GetSafeHwnd() || !pParent)
        return FALSE;
    auto* pDlg = dynamic_cast<CQorDlg*>(pParent);
    CQorDlgPrivate* d = pDlg ? pDlg->GetPrivate() : nullptr;
    CNativeCtrl* pHost = d ? d->Find(nID) : nullptr;
    if (pHost && pHost->nKind == DLG_CUSTOM)
    {
        // Take the template item's place, as a member bound by DDX_Control.
        CDataExchange dx(pDlg, false);
        DDX_Control(&dx, nID, *this);
        return TRUE;
    }
    auto* pParentWidget = static_cast<QWidget*>(pParent->GetNativeWidget());
    if (!pParentWidget)
        return FALSE;
    m_pOwnNative = std::make_unique<CNativeCtrl>();
    auto* pFrame = new QFrame(pParentWidget);
    pFrame->setGeometry(x, y, cx, cy);
    pFrame->show();
    // The widget must be in place before AttachNative, since OnAttached builds the contents inside
    // it.
    m_pOwnNative->pWidget = pFrame;
    m_pOwnNative->nKind = DLG_CUSTOM;
    m_pOwnNative->nID = nID;
    m_pOwnNative->pDlg = pDlg;
    m_pOwnNative->bPlaced = true;
    CreateHandle(pParent, static_cast<UINT>(nID));
    AttachNative(m_pOwnNative.get());
    return TRUE;
}

void CHostedControl::OnAttached()
{
    QWidget* pHost = m_pNative ? m_pNative->pWidget.data() : nullptr;
    // Without a host nothing is marked as built, so a later attachment can still do it. Once
    // built, attaching again adds no second set of widgets.
    if (!pHost || m_bBuilt)
        return;
    m_bBuilt = true;
    if (!pHost->layout())
    {
        auto* pLayout = new QVBoxLayout(pHost);
        pLayout->setContentsMargins(0, 0, 0, 0);
    }
    BuildInside(pHost);
}

void CHostedControl::FireEvent(int nDispID)
{
    // An event fired while no sink is set is dropped.
    if (m_fnSink)
        m_fnSink(nDispID);
}
