#include "1229Component.h"

#include "Kel228Ids.h"
#include "KELCPNT/MenuComponents.h"
#include "QORDB32/Progress.h"
#include "QORDB32/QorException.h"
#include "SQLData.h"
#include "sqldb/DataSource.h"

#include <cstring>
#include <memory>

namespace {

// Overwrites a password's bytes before it is let go.
void Wipe(CText& str)
{
    std::string& s = str.str();
    volatile char* p = s.data();
    for (size_t i = 0; i < s.size(); ++i)
        p[i] = 0;
    s.clear();
}

}  // namespace

C1229Component::C1229Component(int) : CQorComponent(kComponent1229, 65, false) {}

C1229Component::~C1229Component() { Wipe(m_strPassword); }

void* C1229Component::ConvertTo(const char* pszName)
{
    if (pszName && std::strcmp(pszName, "ISQLImport") == 0)
        return static_cast<ISQLImport*>(this);
    return CQorComponent::ConvertTo(pszName);
}

void C1229Component::Default() { m_pProgress = nullptr; }

CText C1229Component::SetUserId(const char* pszUser)
{
    m_strUserId = pszUser ? pszUser : "";
    return m_strUserId;
}

CText C1229Component::SetPassword(const char* pszPassword)
{
    Wipe(m_strPassword);
    m_strPassword = pszPassword ? pszPassword : "";
    return m_strPassword;
}

CText C1229Component::SetCatalog(const char* pszDatabase)
{
    m_strCatalog = pszDatabase ? pszDatabase : "";
    return m_strCatalog;
}

CText C1229Component::SetDataSource(const char* pszServer)
{
    m_strDataSource = pszServer ? pszServer : "";
    return m_strDataSource;
}

void C1229Component::Run()
{
    CQorComponent::Run();
    struct SKind
    {
        bool bDo;
        UINT nStatus;
        const char* pszReader;
    };
    const SKind aKinds[] = {
        {m_bDoResources, IDS_1228_LOADING, kComponent1228},
        {m_bDoPeriodicals, IDS_1230_LOADING, kComponent1230},
        {m_bDoBorrowers, IDS_1231_LOADING, kComponent1231},
        {m_bDoLoans, IDS_1232_LOADING, kComponent1232},
    };
    long nKinds = 0;
    for (const SKind& kind : aKinds)
        nKinds += kind.bDo ? 1 : 0;
    if (nKinds == 0)
        return;
    if (m_pProgress)
        m_pProgress->SetRange(nKinds, 0);
    m_bSucceeded = 1;

    CDataSource source;
    CSession session;
    const HRESULT hr = source.Open(m_strDataSource, m_strCatalog, m_strUserId, m_strPassword);
    Wipe(m_strPassword);
    if (FAILED(hr) || FAILED(session.Open(source)))
    {
        m_bSucceeded = 0;
        return;
    }
    try
    {
        for (const SKind& kind : aKinds)
        {
            if (!kind.bDo)
                continue;
            if (m_pProgress)
                m_pProgress->SetCaption(CText(kind.nStatus, true), 0);
            std::unique_ptr<CQorComponent> pReader(CMenuComponents().GetComponent(kind.pszReader));
            auto* pData = pReader ? static_cast<ISQLData*>(pReader->ConvertTo("ISQLData")) : nullptr;
            if (!pData)
            {
                m_bSucceeded = 0;
                continue;
            }
            pData->SetDataSource(source);
            pData->SetSession(session);
            if (auto* pSupport = static_cast<IProgressSupport*>(pReader->ConvertTo("IProgressSupport")))
                pSupport->SetProgress(m_pProgress);
            pReader->SetAbortPtr(GetAbortPtr());
            pReader->UpdateState(nullptr);
            (void)pReader->Do(true);
            m_bSucceeded = m_bSucceeded && pReader->m_bSucceeded ? 1 : 0;
            pReader.reset();
            if (m_pProgress)
                m_pProgress->Step(1, 0);
            if (IsAborting())
            {
                m_bSucceeded = 0;
                SetReason(CText(IDS_228_CANCELLED, true));
                break;
            }
        }
        if (m_pProgress)
            m_pProgress->SetCaption(CText(IDS_1229_COMPLETE, true), 0);
    }
    catch (CException* pEx)
    {
        m_bSucceeded = 0;
        SetReason(pEx->what());
        pEx->Delete();
    }
    catch (const CException& ex)
    {
        m_bSucceeded = 0;
        SetReason(ex.what());
    }
    session.Close();
    source.Close();
}
