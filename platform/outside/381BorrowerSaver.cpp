// The stand-in borrower saver "381"; see 381BorrowerSaver.h.
#include "outside/381BorrowerSaver.h"

#include "KELCPNT/MenuComponents.h"
#include "KelDlg/KelDlgTexts.h"
#include "QORDB32/QorException.h"
#include "VUMAX32/LBorrow.h"

#include <cstring>
#include <iterator>

namespace {
// Copies borrower records from a buffer into the borrower table, and tells which fields such
// records may give and how they are named. SetReadBuffer has to come before Run, which reads from
// a position of its own until the buffer has no more records. Each record with a barcode is sought
// or added, locked, written and unlocked in turn. The field list serves only the naming methods;
// Run asks the table itself whether it has a field.
struct CRegistration
{
    CRegistration() { CBorrowerSaver381::Register(); }
} s_registration;

// The fields a borrower file may give, with the string of each name.
struct SSaverField
{
    const char* pszCode;
    unsigned nNameID;
};
// The order of the entries is visible to callers: GetFieldOrder lists them in this order and
// GetFieldCode takes the position as its number, so 0 is BARCODE and 1 is MASTER. An entry put in
// the middle shifts the numbers after it.
constexpr SSaverField kFields[] = {
    {"BARCODE", 9710},    {"MASTER", 9711},     {"CODE", 9712},       {"SURNAME", 9713},
    {"GIVENNAME", 9714},  {"SCHYEAR_CODE", 9715}, {"GROUPCODE", 9716}, {"BORRCAT", 9717},
    {"INSTITUTION", 9718}, {"IMAGEFILE", 9719}, {"COMMENT", 9720},    {"EMAIL", 9721},
    {"MESSAGE", 9722},    {"PIN", 9723},        {"DOB", 9724},        {"MEMBSTART", 9725},
    {"EXPIRY", 9726},     {"LIMITCAT1", 9727},  {"LIMITCAT5", 9728},  {"MOD1DELIV", 9729},
    {"MOD2DELIV", 9730},  {"MOD3DELIV", 9731},  {"MOD1RETURN", 9732}, {"MOD2RETURN", 9733},
    {"MOD3RETURN", 9734}, {"RCATLIMIT", 9735},  {"RLOANS", 9736},     {"LIMITCAT2", 9737},
    {"LIMITCAT3", 9738},  {"LIMITCAT4", 9739},  {"DISCOUNT", 9740},   {"HBOUND", 9741},
    {"BHMEMBER", 9742},   {"LXDISK", 9743},     {"RCATEGORY", 9744},  {"CYCLE", 9745},
    {"ROUTE", 9746},      {"DROPSEQ", 9747},    {"MODE1", 9748},      {"MODE2", 9749},
    {"MODE3", 9750},      {"SEX", 9751},        {"INTEXT", 9752},     {"MEMSINCE", 9753},
};
constexpr unsigned IDS_BLANK_FIELD = 9709;
} // namespace

CBorrowerSaver381::CBorrowerSaver381() : CQorComponent("381", 1, false) {}
CBorrowerSaver381::~CBorrowerSaver381() = default;

void CBorrowerSaver381::Register()
{
    CMenuComponents::RegisterFactory("381", [] { return new CBorrowerSaver381; });
}

void* CBorrowerSaver381::ConvertTo(const char* pszName)
{
    // The cast has to name the interface: each base has its own place in the object, and a void
    // pointer carries no type by which the caller could correct it.
    if (pszName && std::strcmp(pszName, "IReadBorrowerBuffer") == 0)
        return static_cast<IReadBorrowerBuffer*>(this);
    if (pszName && std::strcmp(pszName, "IBorrowerSaver") == 0)
        return static_cast<IBorrowerSaver*>(this);
    return CQorComponent::ConvertTo(pszName);
}

CText CBorrowerSaver381::GetFieldOrder()
{
    CText strOrder;
    for (const SSaverField& field : kFields)
        strOrder += CText(field.pszCode) + ";";
    // The last code is followed by a semicolon too, so splitting the text on semicolons leaves an
    // empty piece at the end.
    return strOrder;
}

CText CBorrowerSaver381::GetFieldCode(int n)
{
    // A number outside the list gives an empty text, so a caller can count up from 0 until one
    // comes back.
    return n >= 0 && n < static_cast<int>(std::size(kFields)) ? CText(kFields[n].pszCode) : CText();
}

CText CBorrowerSaver381::GetFieldName(const char* pszCode)
{
    const CText strCode = pszCode ? pszCode : "";
    // BLANK has a name to show but is no table field, so it is absent from the list and from the
    // field order.
    if (strCode == "BLANK")
        return KelDlgText(IDS_BLANK_FIELD);
    for (const SSaverField& field : kFields)
        if (strCode == field.pszCode)
            return KelDlgText(field.nNameID);
    // A code not in the list is returned as it came, and a null one as empty text.
    return strCode;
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
            // A record without a barcode is passed over: it is not counted and does not fail the
            // run.
            if (strBarcode.IsEmpty())
                continue;
            bool bExists = borrowers.Seek(borrowers.Key(strBarcode)) != 0;
            if (!bExists && !borrowers.AppendBlank())
                throw CQorException(4, "A borrower record cannot be added", "Borrower Saver Error");
            if (!borrowers.Lock(1, -1))
                throw CQorException(4, "The borrower " + strBarcode + " is in use", "Borrower Saver Error");
            // The number is taken before the writes, so that both unlocks below name the record
            // that was locked.
            long nRecNo = borrowers.RecNo();
            try
            {
                // A field the table does not have is skipped without failing the record. BARCODE
                // is written here like the others, which gives a newly added record its key.
                for (const auto& field : pRecord->m_aFields)
                    if (borrowers.GetFieldType(field.first.c_str()) != '\0')
                        borrowers.Replace(field.first.c_str(), field.second.c_str());
                borrowers.ReplaceRecord();
            }
            catch (...)
            {
                // The lock is given back before the error goes on to the outer handler, which no
                // longer knows the record number.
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
        // The first failure ends the loop, and m_nSaved keeps the count reached: if the third
        // record fails after two were saved, it stays 2.
        m_pBuffer->ReleaseReader(pos);
        m_bSucceeded = 0;
        SetReason(ex.what());
    }
}
