/*
 * Writes one supplier to the supplier table through two views: CSuppCode finds the record number
 * for a code, and CLSupplr is moved to that record, locked, logged and written. The supplier and
 * the operation must be set before Run, which picks the work from them. DoExists marks the
 * supplier 1 when its code is not found and 2 when it is, and DoSave appends or updates by that
 * mark. Both views stay open between runs until a run fails or the component is destroyed.
 */
#include "529Component.h"

#include "Kel530Ids.h"
#include "KelSupplier500.h"

#include "QORDB32/QorException.h"
#include "QORDB32/RecordLock.h"
#include "VUMAX32/LSupplr.h"

#include <cstring>

namespace
{
bool Is529(const char* psz, const char* pszName) { return psz && std::strcmp(psz, pszName) == 0; }
} // namespace

C529Component::C529Component(int nFlags) : CQorComponent("529", nFlags, false) {}

// Defined here, where CLSupplr and CSuppCode are complete types, as the unique_ptr members need in
// order to delete them.
C529Component::~C529Component() { DeleteViews(); }

void* C529Component::ConvertTo(const char* pszName)
{
    if (Is529(pszName, "ISupplierDB"))
        return static_cast<ISupplierDB*>(this);
    return CQorComponent::ConvertTo(pszName);
}

CText C529Component::GetAliasPart(const char* pszAlias, unsigned nIndex, unsigned nPart)
{
    if (Is529(pszAlias, "ISupplierDB") && nIndex == 0 && nPart == 0)
        return CText(IDS_529_CAPTION, true);
    return CText();
}

ISupplierDB::Operation C529Component::SetOperation(Operation e)
{
    const Operation ePrevious = m_eOperation;
    m_eOperation = e;
    return ePrevious;
}

// The supplier is not owned: it must outlive the Run that uses it.
CKelSupplier500* C529Component::SetSupplier(CKelSupplier500* p)
{
    CKelSupplier500* pPrevious = m_pSupplier;
    m_pSupplier = p;
    return pPrevious;
}

void C529Component::Run()
{
    CQorComponent::Run();
    m_bHeld = false;
    // After a failure the views are dropped, so that the next run opens them afresh.
    if (!RunCatching([&] {
            switch (m_eOperation)
            {
            case Exists: DoExists(m_pSupplier); break;
            case Save: DoSave(m_pSupplier, false); break;
            case SaveAll: DoSave(m_pSupplier, true); break;
            default: break;
            }
        }))
        DeleteViews();
}

void C529Component::DeleteViews()
{
    m_pTable.reset();
    m_pCodes.reset();
}

void C529Component::DoLoad(CKelSupplier500*) {}

void C529Component::OpenForWriting()
{
    if (!m_pTable)
    {
        m_pTable = std::make_unique<CLSupplr>();
        m_pTable->MustUse(1, 1);
    }
    if (!m_pCodes)
    {
        m_pCodes = std::make_unique<CSuppCode>();
        m_pCodes->MustUse(1, 1);
    }
}

void C529Component::DoExists(CKelSupplier500* pSupplier)
{
    if (!pSupplier)
        return;
    if (!m_pCodes)
    {
        m_pCodes = std::make_unique<CSuppCode>();
        m_pCodes->MustUse(0, 1);
    }
    pSupplier->SetExists(1);
    const CText strCode = pSupplier->GetSupCode();
    // The key is padded to six characters: a code "AB1" is sought as "AB1" and three spaces. An
    // empty code is not sought and counts as not found.
    if (!strCode.IsEmpty() && m_pCodes->Seek(m_pCodes->Key(strCode.Pad(6, ' '))))
        pSupplier->SetExists(2);
}

void C529Component::DoSave(CKelSupplier500* pSupplier, bool)
{
    if (!pSupplier)
        return;
    OpenForWriting();
    DoExists(pSupplier);
    if (pSupplier->GetExists() == 1)
    {
        DoAdd(pSupplier);
        return;
    }
    // DoExists left the view on the record found, unless it moved.
    if (m_pCodes->GetString("SUPCODE", 1) != pSupplier->GetSupCode() &&
        !m_pCodes->Seek(m_pCodes->Key(pSupplier->GetSupCode())))
        return;
    // The record number carries the find over from the code view to the table view, which has a
    // position of its own.
    const long nRecNo = m_pCodes->RecNo();
    if (nRecNo < 1 || !m_pTable->GoTo(nRecNo))
        return;
    const CRecordLock lock(*m_pTable, 1);
    if (!lock.IsLocked())
    {
        m_bHeld = true;
        return;
    }
    // Asked under the lock. A deleted record is neither written nor reported as held.
    if (m_pTable->IsDeleted())
        return;
    const CLogFileScope log(*m_pTable, pSupplier->GetSupName());
    if (!log.IsOpen())
    {
        m_bHeld = true;
        return;
    }
    WriteFields(*pSupplier);
    m_pTable->ReplaceRecord();
}

bool C529Component::DoAdd(CKelSupplier500* pSupplier)
{
    if (!pSupplier)
        return false;
    OpenForWriting();
    // Tested before AppendBlank, so that a supplier without name or code leaves no blank record
    // behind.
    if (pSupplier->GetSupName().IsEmpty() || pSupplier->GetSupCode().IsEmpty())
        return false;
    if (!m_pTable->AppendBlank())
        return false;
    const CRecordLock lock(*m_pTable, 1);
    if (!lock.IsLocked())
        return false;
    const CLogFileScope log(*m_pTable, pSupplier->GetSupCode());
    if (!log.IsOpen())
        return false;
    WriteFields(*pSupplier);
    m_pTable->ReplaceRecord();
    return true;
}

void C529Component::WriteFields(CKelSupplier500& s)
{
    CLSupplr& t = *m_pTable;
    auto Text = [&t](const char* pszField, const CText& str) {
        if (!str.IsEmpty())
            t.Replace(pszField, str);
    };
    Text("SUPNAME", s.GetSupName());
    Text("SUPCODE", s.GetSupCode());
    Text("ADDR1", s.GetAddr1());
    Text("ADDR2", s.GetAddr2());
    Text("ADDR3", s.GetAddr3());
    Text("ADDR4", s.GetAddr4());
    Text("POSTCODE", s.GetPostCode());
    Text("PHONE", s.GetPhone());
    Text("CONTACT", s.GetContact());
    // Zero is what the load source sets when LEAD is absent, so it counts as empty and the stored
    // value stays.
    if (s.GetLead() > 0)
        t.Replace("LEAD", static_cast<long>(s.GetLead()));
    Text("FAX", s.GetFax());
    Text("COMPANYNUM", s.GetCompanyNum());
    // The supplier table's field is named in mixed case here; field names
    // resolve without regard to case.
    Text("Account", s.GetAccount());
    Text("PHONE2", s.GetPhone2());
    Text("EMAIL", s.GetEmail());
}
