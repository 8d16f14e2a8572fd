#include "1228Component.h"

#include "ForeignRows.h"
#include "Kel228Ids.h"
#include "LoadFile.h"
#include "QORDB32/MarcLoadHeader.h"
#include "QORDB32/QorException.h"

#include <algorithm>

const char* const C1228Component::kBookQuery =
    "SELECT t_book1.bk_code, t_book1.bk_200a, t_book1.bk_200e, t_book1.bk_101a, t_book1.bk_101b, t_book1.bk_101c, "
    "t_book1.bk_200d, t_book1.bk_200z, t_book1.bk_200f, t_book1.bk_200g, t_book1.bk_453, t_book1.bk_454, "
    "t_book1.bk_451, t_book1.bk_410, t_book2.bk_205a, t_book2.bk_205b, t_book2.bk_205f, t_book2.bk_102a, "
    "t_book2.bk_210a, t_book2.bk_210c, t_book2.bk_210d, t_book3.bk_001, t_book3.bk_905e, t_book3.bk_690, "
    "t_book3.bk_215a, t_book3.bk_215c, t_book3.bk_215d, t_book3.bk_200n, t_book3.bk_200i, t_book3.bk_215e, "
    "t_book3.bk_cost, t_book3.bk_010a, t_book3.bk_010z, t_book3.bk_091a, t_book3.bk_091z, t_book3.bk_010b, "
    "t_book3.bk_010d, t_book4.bk_300, t_book4.bk_330, t_book4.bk_606, t_book5.bk_status, t_book5.bk_where, "
    "t_book5.bk_num, t_book5.bk_gettime, t_book5.bk_inputtime, t_book5.bk_place, t_book5.bk_whereplcae "
    "FROM t_book1 , t_book2 , t_book3 , t_book4 , t_book5 WHERE t_book1.bk_code = t_book2.bk_code and "
    "t_book2.bk_code = t_book3.bk_code and t_book3.bk_code = t_book4.bk_code and t_book4.bk_code = t_book5.bk_code";
const char* const C1228Component::kBook9Query =
    "SELECT bk_905b, bk_200a, bk_200f, bk_410, bk_010a, bk_210c, bk_210a, bk_010d, bk_135a, bk_330, bk_300, "
    "bk_606a, bk_dic, bk_905d, bk_905a, bk_905c, bk_905f, bk_inputtime, bk_gettime, bk_status, bk_use FROM t_book9";
const char* const C1228Component::kCountryQuery = "SELECT id, name FROM dbo.t_country";

namespace {

constexpr int kFiller = 32;  // the blank every subfield is added with
constexpr const char* kMarker = "SIFLAG.DO";
constexpr const char* kDefaultCountry = "China";

CText Number(double d)
{
    CText str;
    str.FromDouble(d, -1, 0);
    return str;
}

}  // namespace

C1228Component::C1228Component(int) : CSQLReader(kComponent1228, IDS_1228_LOADING) {}

C1228Component::~C1228Component() = default;

int C1228Component::AddMarc(int nFiller, const char* pszData, const char* pszTag, const char* pszSecond, char cCode)
{
    CText strData(pszData ? pszData : "");
    strData.MakeStrTran("\r\n", " ");
    strData.MakeStrTran("\n", " ");
    // A lone CR too: a reader that ends lines at a CR would otherwise see a
    // new line there, and a new record at "001" after it.
    strData.MakeStrTran("\r", " ");
    // Blanks only: AllTrim would also take tabs, which are data here.
    while (!strData.IsEmpty() && strData.GetAt(0) == ' ')
        strData = strData.Mid(1);
    while (!strData.IsEmpty() && strData.GetAt(strData.GetLength() - 1) == ' ')
        strData = strData.Left(strData.GetLength() - 1);
    if (CMARCTag* pTag = m_pRecord->FindTag(pszTag))
        pTag->Add(cCode, strData, static_cast<char>(nFiller), 0);
    else
        m_pRecord->Add(nFiller, strData, pszTag, pszSecond, cCode);
    return 1;
}

void C1228Component::SaveToFile(CTextFile* pFile)
{
    for (const auto& pTag : m_pRecord->GetTags())
    {
        const bool bControl = pTag->GetTag() == "001";
        CText strField;
        bool bFirst = true;
        for (const CMARCSubTag& sub : pTag->GetSubTags())
        {
            CText strData = sub.GetData();
            char cCode = sub.GetCode();
            if (bFirst && bControl)
            {
                cCode = ' ';
                if (strData.IsEmpty())
                    strData = " ";
            }
            if (strData.IsEmpty())
                continue;
            strField += bFirst ? pTag->GetTag() + "   " : CText(6, ' ');
            strField += cCode;
            strField += strData;
            strField += "\r\n";
            bFirst = false;
        }
        if (!strField.IsEmpty())
            WriteText(pFile, strField);
    }
}

void C1228Component::SplitCallNumber(const CText& strCallNumber, CText& strClass, CText& strNumber)
{
    const int nSlash = strCallNumber.Find('/');
    strClass = nSlash < 0 ? CText() : strCallNumber.Left(nSlash);
    const CText strRest = nSlash < 0 ? strCallNumber : strCallNumber.Mid(nSlash + 1);
    int nDigits = 0;
    while (nDigits < strRest.GetLength() && strRest.GetAt(nDigits) >= '0' && strRest.GetAt(nDigits) <= '9')
        ++nDigits;
    strNumber = strRest.Left(nDigits);
}

const char* C1228Component::StatusCode(const CText& strStatus)
{
    const int nStatus = strStatus.AsInt();
    return nStatus == 4 || nStatus == 5 ? "D" : "C";
}

void C1228Component::Add(const char* pszTag, char cCode, const CText& strData)
{
    (void)AddMarc(kFiller, strData, pszTag, nullptr, cCode);
}

CText C1228Component::CountryName(const CText& strCode)
{
    CText strName = kDefaultCountry;
    CCountryRow row;
    CCommand query(row);
    if (FAILED(query.Open(m_session, kCountryQuery)))
        return strName;
    for (HRESULT hr = query.MoveFirst(); hr != DB_S_ENDOFROWSET; hr = query.MoveNext())
    {
        if (FAILED(hr))
        {
            CText strReason;
            strReason.Format(CText(IDS_228_ROW_UNREADABLE, true).c_str(), query.GetRowCount() + 1, "dbo.t_country",
                             query.GetError().c_str());
            throw CQorException(4, strReason, CText(IDS_228_LOAD_ERROR, true));
        }
        if (row.GetText(CCountryRow::ID).Compare(strCode) == 0)
        {
            strName = row.GetText(CCountryRow::NAME);
            break;
        }
    }
    return strName;
}

void C1228Component::AddBook(const CBookRow& row)
{
    auto Text = [&row](int nColumn) { return row.GetText(nColumn); };
    CText strClass, strNumber;
    SplitCallNumber(Text(CBookRow::BK_905E), strClass, strNumber);
    CText str205a, str905f;
    str205a.FromInt(row.GetI4(CBookRow::BK_205A), 0);
    str905f.FromLong(row.GetI4(CBookRow::BK_NUM), 0);

    Add("001", ' ', Text(CBookRow::BK_001));
    Add("010", 'a', Text(CBookRow::BK_010A));
    Add("010", 'b', Text(CBookRow::BK_010B));
    Add("010", 'd', Number(DBConvert(row.GetNumeric(CBookRow::BK_COST))));
    Add("010", 'z', Text(CBookRow::BK_010Z));
    Add("091", 'a', Text(CBookRow::BK_091A));
    Add("091", 'z', Text(CBookRow::BK_091Z));
    Add("101", 'a', Text(CBookRow::BK_101A));
    Add("101", 'b', Text(CBookRow::BK_101B));
    Add("101", 'c', Text(CBookRow::BK_101C));
    Add("102", 'a', CountryName(Text(CBookRow::BK_102A)));
    Add("106", 'a', "r");
    Add("200", 'a', Text(CBookRow::BK_200A));
    Add("200", 'f', Text(CBookRow::BK_200F));
    Add("700", 'b', Text(CBookRow::BK_200F));
    Add("205", 'a', str205a);
    Add("205", 'b', Text(CBookRow::BK_205B));
    Add("905", 'b', Text(CBookRow::BK_205F));
    Add("210", 'a', Text(CBookRow::BK_210A));
    Add("210", 'c', Text(CBookRow::BK_210C));
    Add("210", 'd', Text(CBookRow::BK_210D));
    Add("215", 'a', Text(CBookRow::BK_215A));
    Add("215", 'c', Text(CBookRow::BK_215C));
    Add("215", 'd', Text(CBookRow::BK_215D));
    Add("215", 'e', Text(CBookRow::BK_215E));
    Add("410", 'a', Text(CBookRow::BK_410));
    Add("690", 'a', Text(CBookRow::BK_690));
    Add("905", 'd', strClass);
    Add("905", 'e', strNumber);
    Add("905", 'f', str905f);
    Add("906", 'a', Text(CBookRow::BK_CODE));
    Add("906", 's', StatusCode(Text(CBookRow::BK_STATUS)));
    Add("906", 'b', Text(CBookRow::BK_PLACE));
    Add("982", 'a', Text(CBookRow::BK_PLACE));
    Add("986", 'a', Text(CBookRow::BK_CODE));
    Add("995", 'a', DBConvert(row.GetTimestamp(CBookRow::BK_GETTIME)).DtoS());
}

void C1228Component::AddBook9(const CBook9Row& row)
{
    auto Text = [&row](int nColumn) { return row.GetText(nColumn); };
    CText strClass, strNumber;
    SplitCallNumber(Text(CBook9Row::BK_905D), strClass, strNumber);
    CText str905f;
    str905f.FromLong(row.GetI4(CBook9Row::BK_905F), 0);

    Add("001", ' ', " ");
    Add("010", 'a', Text(CBook9Row::BK_010A));
    Add("010", 'd', Number(DBConvert(row.GetNumeric(CBook9Row::BK_010D))));
    Add("106", 'a', "i");
    Add("200", 'a', Text(CBook9Row::BK_200A));
    Add("200", 'f', Text(CBook9Row::BK_200F));
    Add("700", 'b', Text(CBook9Row::BK_200F));
    // 905 b comes from bk_210a here (from bk_205f in the first query).
    Add("905", 'b', Text(CBook9Row::BK_210A));
    Add("210", 'c', Text(CBook9Row::BK_210C));
    Add("606", 'a', Text(CBook9Row::BK_606A));
    Add("905", 'a', Text(CBook9Row::BK_905A));
    Add("905", 'c', Text(CBook9Row::BK_905C));
    Add("905", 'd', strClass);
    Add("905", 'e', strNumber);
    Add("905", 'f', str905f);
    Add("906", 'a', Text(CBook9Row::BK_905B));
    Add("995", 'a', DBConvert(row.GetTimestamp(CBook9Row::BK_GETTIME)).DtoS());
}

void C1228Component::WriteRecord(CTextFile* pFile, const std::function<void()>& fnAdd)
{
    m_pRecord = std::make_unique<CMARCRecord>(nullptr, 0, false, 0);
    fnAdd();
    SaveToFile(pFile);
    m_pRecord.reset();
}

void C1228Component::Run()
{
    CQorComponent::Run();
    CBookRow book;
    CCommand bookQuery(book);
    if (!OpenQuery(bookQuery, kBookQuery))
        return;
    CMarcLoadHeader header('?', false, kLocale);
    header.SetFileType('M');
    if (RefusePending(header.GetDataFileMask(), IDS_1228_FAILED))
        return;
    CBook9Row book9;
    CCommand book9Query(book9);
    (void)RunCatching([&] {
        CLoadFile file(header);
        file.RemoveStrays();
        file.Reserve();
        header.SetComponentID(kComponent1228);
        header.SetFormat("CNM");
        for (int n = 1; n <= 3; ++n)
            header.SetOption(n, true);
        file.SaveHeader();
        CTextFile* pFile = file.Open();
        ReadRows(bookQuery, "t_book1 to t_book5", [&] { WriteRecord(pFile, [&] { AddBook(book); }); });
        // Without t_book9 the file holds the first query's records.
        if (SUCCEEDED(book9Query.Open(m_session, kBook9Query)))
            ReadRows(book9Query, "t_book9", [&] { WriteRecord(pFile, [&] { AddBook9(book9); }); });
        // The marker says the MARC data beside it is whole: made once every
        // record is written, just before the records take the data file's
        // place (a failure of either removes this run's files).
        const CText strData = file.GetDataFile();
        const int nSlash = std::max(strData.ReverseFind('/'), strData.ReverseFind('\\'));
        CTextFile marker((strData.Left(nSlash + 1) + kMarker).c_str(), CTextFile::modeCreate | CTextFile::modeWrite,
                         0u);
        marker.Close();
        file.Commit();
    });
    m_pRecord.reset();
    bookQuery.Close();
    book9Query.Close();
}
