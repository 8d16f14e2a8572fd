// C402Component: binding and the run of one report layout.
#include "402Component.h"

#include "QORDB32/DBWalk.h"
#include "QORDB32/QorException.h"
#include "ZMTFile.h"
#include "ZMTFormatError.h"

#include <cstring>
#include <exception>
#include <memory>

namespace {

// The longest reason a component keeps, with room for the terminator.
constexpr unsigned kReasonBuffer = 256;

} // namespace

C402Component::C402Component() : CQorComponent("402", 1, false) {}

C402Component::~C402Component() = default;

void* C402Component::ConvertTo(const char* pszName)
{
    if (pszName && std::strcmp(pszName, "IWriteReportBuffer") == 0)
        return static_cast<IWriteReportBuffer*>(this);
    if (pszName && std::strcmp(pszName, "IProcessZMT") == 0)
        return static_cast<IProcessZMT*>(this);
    return CQorComponent::ConvertTo(pszName);
}

bool C402Component::Pre()
{
    return CQorComponent::Pre() && m_pReportDB && m_pWriteBuffer && !m_sZMT.IsEmpty();
}

void C402Component::Run()
{
    CQorComponent::Run();
    auto pFile = std::make_unique<CZMTFile>();
    pFile->SetAbortPtr(GetAbortPtr());
    char szReason[kReasonBuffer] = "";
    try
    {
        pFile->Load(m_sZMT);
        // The report's views are walked on this thread: one read of the
        // library for the whole report.
        CDBWalk walk;
        pFile->Run(m_pReportDB, m_pWriteBuffer);
        m_bSucceeded = 1;
    }
    catch (CZMTFormatError* pEx)
    {
        // The reason is all the user sees of the failure: the caption says
        // it is the layout's, the message which fault and where.
        m_bSucceeded = 0;
        std::strncpy(szReason, pEx->GetReportText().c_str(), sizeof szReason - 1);
        pEx->Delete();
    }
    catch (CException* pEx)
    {
        m_bSucceeded = 0;
        (void)pEx->GetErrorMessage(szReason, sizeof szReason);
        pEx->Delete();
    }
    catch (const CException& ex)
    {
        // The engine throws its failures by value.
        m_bSucceeded = 0;
        (void)ex.GetErrorMessage(szReason, sizeof szReason);
    }
    catch (const std::exception& ex)
    {
        // Out of memory and the like end the report the same way, so the
        // writer release below still happens.
        m_bSucceeded = 0;
        std::strncpy(szReason, ex.what(), sizeof szReason - 1);
    }
    catch (...)
    {
        m_bSucceeded = 0;
    }
    if (m_bSucceeded == 0)
        SetReason(szReason);
    m_pWriteBuffer->ReleaseWriter();
}

void C402Component::Post()
{
    CQorComponent::Post();
}

void C402Component::SetZMT(const char* pszPath)
{
    m_sZMT = pszPath ? pszPath : "";
}

void C402Component::SetReportDB(IReportDatabase* pReportDB)
{
    m_pReportDB = pReportDB;
}

void C402Component::SetWriteBuffer(CReportBuffer* pBuffer)
{
    m_pWriteBuffer = pBuffer;
}
