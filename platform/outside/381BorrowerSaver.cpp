// The stand-in borrower saver "381"; see 381BorrowerSaver.h.
#include "outside/381BorrowerSaver.h"

#include "KELCPNT/MenuComponents.h"
#include "QORDB32/QorException.h"
#include "VUMAX32/LBorrow.h"

#include <cstring>

namespace {
struct CRegistration
{
    CRegistration() { CBorrowerSaver381::Register(); }
} s_registration;
} // namespace

CBorrowerSaver381::CBorrowerSaver381() : CQorComponent("381", 1, false) {}
CBorrowerSaver381::~CBorrowerSaver381() = default;

void CBorrowerSaver381::Register()
{
    CMenuComponents::RegisterFactory("381", [] { return new CBorrowerSaver381; });
}

void* CBorrowerSaver381::ConvertTo(const char* pszName)
{
    if (pszName && std::strcmp(pszName, "IReadBorrowerBuffer") == 0)
        return static_cast<IReadBorrowerBuffer*>(this);
    return CQorComponent::ConvertTo(pszName);
}

void CBorrowerSaver381::SetReadBuffer(CBorrowerBuffer* pBuffer) { m_pBuffer = pBuffer; }

void CBorrowerSaver381::Run()
{
    CQorComponent::Run();
    m_nSaved = 0;
    if (!m_pBuffer)
    {
        m_bSucceeded = 0;
        SetReason("No buffer was given to the borrower saver");
        return;
    }
    CBufferPosition pos;
    try
    {
        CBorrBarcode borrowers;
        borrowers.MustUse(1, 1);
        while (CBorrowerRecord* pRecord = m_pBuffer->GetNext(pos))
        {
            CText strBarcode = pRecord->Get("BARCODE");
            if (strBarcode.IsEmpty())
                continue;
            bool bExists = borrowers.Seek(borrowers.Key(strBarcode)) != 0;
            if (!bExists && !borrowers.AppendBlank())
                throw CQorException(4, "A borrower record cannot be added", "Borrower Saver Error");
            if (!borrowers.Lock(1, -1))
                throw CQorException(4, "The borrower " + strBarcode + " is in use", "Borrower Saver Error");
            long nRecNo = borrowers.RecNo();
            try
            {
                for (const auto& field : pRecord->m_aFields)
                    if (borrowers.GetFieldType(field.first.c_str()) != '\0')
                        borrowers.Replace(field.first.c_str(), field.second.c_str());
                borrowers.ReplaceRecord();
            }
            catch (...)
            {
                borrowers.Unlock(nRecNo);
                throw;
            }
            borrowers.Unlock(nRecNo);
            ++m_nSaved;
        }
        m_pBuffer->ReleaseReader(pos);
        m_bSucceeded = 1;
    }
    catch (const CException& ex)
    {
        m_pBuffer->ReleaseReader(pos);
        m_bSucceeded = 0;
        SetReason(ex.what());
    }
}
