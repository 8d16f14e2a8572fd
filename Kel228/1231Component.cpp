/*
 * Turns the foreign system's people into the lines of a borrower load file. Run opens the query,
 * refuses when a load is pending, then reserves the file, saves its header, writes the rows and
 * commits, in that order. Each row fills a fresh borrower object, LineOf turns it into text, and
 * the duplicate check decides whether that text is written.
 */
#include "1231Component.h"

#include "FirstRecords.h"
#include "ForeignRows.h"
#include "Kel228Ids.h"
#include "KelBorrower500.h"
#include "LoadFile.h"
#include "QORDB32/MarcLoadHeader.h"

#include <memory>

const char* const C1231Component::kQuery = "SELECT p_code, p_name, p_sex, p_work, p_date, p_flag, p_status, p_begtime, "
                                           "p_endtime, p_iccode, p_photo FROM dbo.t_person";

namespace {

// The first character of a UTF-8 text, whole.
CText FirstCharacter(const CText& str)
{
    if (str.IsEmpty())
        return CText();
    // The lead byte gives the length: 0xE5 means three bytes, 0x41 one. Without the unsigned cast
    // a signed char would make 0xE5 negative and the length 1, cutting the character apart.
    const auto b = static_cast<unsigned char>(str.GetAt(0));
    const int nLength = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 1;
    return str.Left(nLength);
}

}  // namespace

C1231Component::C1231Component(int) : CSQLReader(kComponent1231, IDS_1231_LOADING) {}

C1231Component::~C1231Component() = default;

// A name of two Chinese characters, six bytes in UTF-8, gives its first three bytes as surname and
// the rest as given name. "John Smith" starts with a one-byte character, so all of it becomes the
// surname. An empty name leaves both parts empty.
void C1231Component::SplitName(const CText& strName, CText& strSurname, CText& strGivenName)
{
    // The test is made on the name's bytes in the foreign system's code page (936):
    // does its first character take two bytes there?
    const CText strFirst = FirstCharacter(strName);
    const std::string strBytes = CCodePage::FromUtf8(GetForeignCodePage(), strFirst.str());
    // The size test comes first, so strBytes[0] is not read when the conversion gave nothing.
    if (strBytes.size() == 2 && CCodePage::IsDBCSLeadByteEx(GetForeignCodePage(), static_cast<unsigned char>(strBytes[0])))
    {
        strSurname = strFirst;
        strGivenName = strName.Mid(strFirst.GetLength()).AllTrim();
        return;
    }
    strSurname = strName;
    strGivenName.Empty();
}

void C1231Component::SaveToFile(CTextFile* pFile, CKelBorrower500* pBorrower, const CText& strSex)
{
    WriteText(pFile, LineOf(pBorrower, strSex));
}

// The field order must stay in step with kClassification, which the header carries to describe
// these columns. Text goes through OneLine so that a stray TAB or line break cannot shift the
// fields; the dates need no such treatment.
CText C1231Component::LineOf(CKelBorrower500* pBorrower, const CText& strSex)
{
    CText strLine = OneLine(pBorrower->GetBarcode().GetText());
    strLine += '\t';
    strLine += OneLine(strSex);
    strLine += '\t';
    strLine += OneLine(pBorrower->GetSurname());
    strLine += '\t';
    strLine += OneLine(pBorrower->GetGivenName());
    strLine += '\t';
    strLine += pBorrower->GetMemberStart().DtoS();
    strLine += '\t';
    strLine += pBorrower->GetMemberCurrent().DtoS();
    strLine += '\t';
    strLine += pBorrower->GetExpiry().DtoS();
    strLine += "\r\n";
    return strLine;
}

void C1231Component::Run()
{
    CQorComponent::Run();
    CPersonRow row;
    CCommand query(row);
    if (!OpenQuery(query, kQuery))
        return;
    CMarcLoadHeader header('B', false, kLocale);
    if (RefusePending(header.GetDataFileMask(), IDS_1231_FAILED))
        return;
    CFirstRecords first(IDS_1231_SET_ASIDE);
    (void)RunCatching([&] {
        CLoadFile file(header);
        file.RemoveStrays();
        file.Reserve();
        // The header's fields are all set before SaveHeader writes them out.
        header.SetFileType('B');
        header.SetComponentID(kApplyBorrowers);
        header.SetClassification(kClassification);
        header.SetLoanCat(kImportedBorrowerCategory);
        header.SetBorrowerType('D');  // students
        header.SetOption(1, false);
        header.SetOption(2, false);
        header.SetLocale(kLocale);
        file.SaveHeader();
        CTextFile* pFile = file.Open();
        ReadRows(query, "dbo.t_person", [&] {
            // A new object for each row: a person without a valid date keeps the default instead
            // of inheriting the previous person's.
            auto pBorrower = std::make_unique<CKelBorrower500>();
            pBorrower->SetBarcode(CBarcode(row.GetText(CPersonRow::P_CODE)));
            if (IsValid(row.GetTimestamp(CPersonRow::P_BEGTIME)))
                pBorrower->SetMemberStart(DBConvert(row.GetTimestamp(CPersonRow::P_BEGTIME)));
            if (IsValid(row.GetTimestamp(CPersonRow::P_ENDTIME)))
                pBorrower->SetExpiry(DBConvert(row.GetTimestamp(CPersonRow::P_ENDTIME)));
            if (IsValid(row.GetTimestamp(CPersonRow::P_DATE)))
                pBorrower->SetMemberCurrent(DBConvert(row.GetTimestamp(CPersonRow::P_DATE)));
            CText strSurname, strGivenName;
            SplitName(row.GetText(CPersonRow::P_NAME), strSurname, strGivenName);
            pBorrower->SetSurname(strSurname);
            pBorrower->SetGivenName(strGivenName);
            const CText strLine = LineOf(pBorrower.get(), FirstCharacter(row.GetText(CPersonRow::P_SEX)));
            // The line is built before the check because the check compares whole lines as well as
            // barcodes; only the first person with a barcode is written.
            if (first.Check(BarcodeKey(row.GetText(CPersonRow::P_CODE)), strLine,
                            OneLine(row.GetText(CPersonRow::P_NAME))) == CFirstRecords::FIRST)
                WriteText(pFile, strLine);
        });
        // Skipped when a row throws, so an incomplete file is not committed.
        file.Commit();
    });
    // Only a successful run hands on its set-aside people; the orchestrator asks for them in that
    // case alone.
    if (m_bSucceeded)
        m_strSetAside = first.GetSetAside();
    query.Close();
}
