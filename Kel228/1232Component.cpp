/*
 * Turns the foreign system's loans into the lines of a loans file. Run opens the query, refuses
 * when a load is pending, reserves the file, saves its header, writes the column line and then the
 * rows, and commits last. Each row passes through a fresh transaction object and LineOf before the
 * duplicate check.
 */
#include "1232Component.h"

#include "FirstRecords.h"
#include "ForeignRows.h"
#include "Kel228Ids.h"
#include "KelTransaction500.h"
#include "LoadFile.h"
#include "QORDB32/MarcLoadHeader.h"

#include <memory>

const char* const C1232Component::kQuery = "SELECT bk_id, bk_code, bk_leadtime, bk_returntime, bk_returnway, "
                                           "bk_beyondday, bk_paymoney, bk_person, bk_memo FROM dbo.t_leadbook";

C1232Component::C1232Component(int) : CSQLReader(kComponent1232, IDS_1232_LOADING) {}

C1232Component::~C1232Component() = default;

void C1232Component::SaveToFile(CTextFile* pFile, CKelTransaction500* pLoan)
{
    WriteText(pFile, LineOf(pLoan));
}

// The order of the fields must match kColumnLine, which Run writes as the file's first line.
CText C1232Component::LineOf(CKelTransaction500* pLoan)
{
    CText strLine = OneLine(pLoan->GetPatronBarcode().GetText());
    strLine += '\t';
    strLine += OneLine(pLoan->GetItemBarcode().GetText());
    strLine += '\t';
    strLine += pLoan->GetTransactionDate().DtoS();
    strLine += '\t';
    strLine += pLoan->GetDueDate().DtoS();
    strLine += "\r\n";
    return strLine;
}

void C1232Component::Run()
{
    CQorComponent::Run();
    CLeadBookRow row;
    CCommand query(row);
    if (!OpenQuery(query, kQuery))
        return;
    CMarcLoadHeader header('G', false, kLocale);
    // Tested before any file is removed or reserved, so a refused run ends without touching them.
    if (RefusePending(header.GetDataFileMask(), IDS_1232_FAILED))
        return;
    CFirstRecords first(IDS_1232_SET_ASIDE);
    (void)RunCatching([&] {
        CLoadFile file(header);
        file.RemoveStrays();
        file.Reserve();
        header.SetFileType('G');
        header.SetComponentID(kApplyLoans);
        header.SetLocale(kLocale);
        file.SaveHeader();
        CTextFile* pFile = file.Open();
        WriteText(pFile, kColumnLine);
        ReadRows(query, "dbo.t_leadbook", [&] {
            // A new object for each row keeps one loan's dates from carrying over to a loan that
            // has none.
            auto pLoan = std::make_unique<CKelTransaction500>();
            pLoan->SetPatronBarcode(CBarcode(row.GetText(CLeadBookRow::BK_ID)));
            pLoan->SetItemBarcode(CBarcode(row.GetText(CLeadBookRow::BK_CODE)));
            if (IsValid(row.GetTimestamp(CLeadBookRow::BK_LEADTIME)))
                pLoan->SetTransactionDate(DBConvert(row.GetTimestamp(CLeadBookRow::BK_LEADTIME)));
            if (IsValid(row.GetTimestamp(CLeadBookRow::BK_RETURNTIME)))
                pLoan->SetDueDate(DBConvert(row.GetTimestamp(CLeadBookRow::BK_RETURNTIME)));
            // A copy is lent once: the first loan of its barcode stands.
            const CText strLine = LineOf(pLoan.get());
            // The key is the item, not the borrower, so one borrower may have many loans. If item
            // 100 is lent to A and then to B, A's line is written and B's is set aside, with the
            // borrower codes passed in to name them.
            if (first.Check(BarcodeKey(row.GetText(CLeadBookRow::BK_CODE)), strLine,
                            OneLine(row.GetText(CLeadBookRow::BK_ID))) == CFirstRecords::FIRST)
                WriteText(pFile, strLine);
        });
        // Reached only when every row went through without an exception.
        file.Commit();
    });
    if (m_bSucceeded)
        m_strSetAside = first.GetSetAside();
    query.Close();
}
