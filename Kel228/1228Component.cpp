/*
 * Reads the book tables row by row, turns each row into MARC text and writes the first record of
 * each barcode to a load file. Run opens t_book1 and then, inside RunCatching, lets ReadBooks hold
 * t_book2 to t_book5 in memory and match t_book1 against them, before it reads t_book9. Both paths
 * go through RecordText, which creates m_pRecord, has AddBook or AddBook9 fill it through AddMarc,
 * and takes its text from TextOfRecord. One CFirstRecords serves both, so what the five tables
 * wrote decides what t_book9 may still add. m_pRecord exists only while a record is being built,
 * so AddMarc, TextOfRecord and SaveToFile need it set first.
 */
#include "1228Component.h"

#include "FirstRecords.h"
#include "ForeignRows.h"
#include "Kel228Ids.h"
#include "LoadFile.h"
#include "QORDB32/MarcLoadHeader.h"
#include "QORDB32/QorException.h"

#include <algorithm>
#include <iterator>
#include <map>
#include <string>
#include <unordered_map>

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

// CBookRow's columns in its order (ordinal 1 first) and the book table
// that holds each (0: bk_code, in all of them).
struct SBookColumn
{
    const char* pszName;
    int nTable;
};
// The entry at index n - 1 belongs to ordinal n. BookQuery's column list and the value lists of
// ReadBooks both follow this order, so a column added to CBookRow needs its entry at the same
// place here.
constexpr SBookColumn kBookColumns[] = {
    {"bk_code", 0},   {"bk_200a", 1},   {"bk_200e", 1},      {"bk_101a", 1},       {"bk_101b", 1}, {"bk_101c", 1},
    {"bk_200d", 1},   {"bk_200z", 1},   {"bk_200f", 1},      {"bk_200g", 1},       {"bk_453", 1},  {"bk_454", 1},
    {"bk_451", 1},    {"bk_410", 1},    {"bk_205a", 2},      {"bk_205b", 2},       {"bk_205f", 2}, {"bk_102a", 2},
    {"bk_210a", 2},   {"bk_210c", 2},   {"bk_210d", 2},      {"bk_001", 3},        {"bk_905e", 3}, {"bk_690", 3},
    {"bk_215a", 3},   {"bk_215c", 3},   {"bk_215d", 3},      {"bk_200n", 3},       {"bk_200i", 3}, {"bk_215e", 3},
    {"bk_cost", 3},   {"bk_010a", 3},   {"bk_010z", 3},      {"bk_091a", 3},       {"bk_091z", 3}, {"bk_010b", 3},
    {"bk_010d", 3},   {"bk_300", 4},    {"bk_330", 4},       {"bk_606", 4},        {"bk_status", 5},
    {"bk_where", 5},  {"bk_num", 5},    {"bk_gettime", 5},   {"bk_inputtime", 5},  {"bk_place", 5},
    {"bk_whereplcae", 5}};
constexpr int kBookColumnCount = static_cast<int>(std::size(kBookColumns));
// Checks the number of entries only: two swapped entries would still compile and put texts in the
// wrong fields.
static_assert(kBookColumnCount == CBookRow::BK_WHEREPLCAE, "a column for each of CBookRow's ordinals");

CText BookTable(int nTable)
{
    CText str;
    str.Format("t_book%d", nTable);
    return str;
}

// The first row of each barcode of one of t_book2 to t_book5: its own
// columns' texts in CBookRow's order.
using CBookPart = std::unordered_map<std::string, std::vector<CText>>;

}  // namespace

C1228Component::C1228Component(int) : CSQLReader(kComponent1228, IDS_1228_LOADING) {}

C1228Component::~C1228Component() = default;

// Null data counts as empty. The line ends are replaced before the blanks are cut, so those at
// either edge go too: "\r\nabc\n" becomes " abc " and then "abc".
int C1228Component::AddMarc(int nFiller, const char* pszData, const char* pszTag, const char* pszSecond, char cCode)
{
    CText strData(pszData ? pszData : "");
    // CR LF must go first, as one pair: "a\r\nb" gives "a b", where replacing LF and CR singly
    // would leave two blanks.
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
    // This gathers subfields added far apart: AddBook adds 905 b before the 210 fields and 905 d,
    // e and f long after them, yet all four share one field. pszSecond matters only when the field
    // is new.
    if (CMARCTag* pTag = m_pRecord->FindTag(pszTag))
        pTag->Add(cCode, strData, static_cast<char>(nFiller), 0);
    else
        m_pRecord->Add(nFiller, strData, pszTag, pszSecond, cCode);
    return 1;
}

// Every query returns the same number of columns in the same order, so one CBookRow can be bound
// to any of the tables. BookQuery(2) selects bk_code, thirteen NULLs, then bk_205a as column 15,
// and ends in " FROM t_book2".
CText C1228Component::BookQuery(int nTable)
{
    CText strQuery = "SELECT ";
    for (int n = 0; n < kBookColumnCount; ++n)
    {
        if (n > 0)
            strQuery += ", ";
        const SBookColumn& column = kBookColumns[n];
        strQuery += column.nTable == 0 || column.nTable == nTable ? column.pszName : "NULL";
    }
    return strQuery + " FROM " + BookTable(nTable);
}

// Needs a record under construction, and leaves the file as it is when no field has data.
void C1228Component::SaveToFile(CTextFile* pFile)
{
    const CText strRecord = TextOfRecord();
    if (!strRecord.IsEmpty())
        WriteText(pFile, strRecord);
}

CText C1228Component::TextOfRecord() const
{
    CText strRecord;
    for (const auto& pTag : m_pRecord->GetTags())
    {
        const bool bControl = pTag->GetTag() == "001";
        CText strField;
        bool bFirst = true;
        for (const CMARCSubTag& sub : pTag->GetSubTags())
        {
            CText strData = sub.GetData();
            char cCode = sub.GetCode();
            // The first subfield of 001 is never skipped as empty, so a record with a 001 field
            // always has the line that separates it from the one before.
            if (bFirst && bControl)
            {
                cCode = ' ';
                if (strData.IsEmpty())
                    strData = " ";
            }
            // bFirst stays true here, so the tag goes to the next subfield that has data: field
            // 200 with an empty a and "An author" in f gives "200   fAn author".
            if (strData.IsEmpty())
                continue;
            // Six blanks are as wide as a three-character tag and its three blanks, which keeps
            // the codes in one column.
            strField += bFirst ? pTag->GetTag() + "   " : CText(6, ' ');
            strField += cCode;
            strField += strData;
            strField += "\r\n";
            bFirst = false;
        }
        strRecord += strField;
    }
    return strRecord;
}

// "TP312/45-2" gives class "TP312" and number "45"; "123A" gives an empty class and "123";
// "I247/A5" gives "I247" and an empty number. A second slash ends the digits like any other
// character.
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

// Goes through the virtual AddMarc, so an override sees every subfield of both kinds of record.
void C1228Component::Add(const char* pszTag, char cCode, const CText& strData)
{
    (void)AddMarc(kFiller, strData, pszTag, nullptr, cCode);
}

// The default stands when the table can't be opened, is empty or lacks the code. The first row
// with the code wins, and an empty name in it is returned as it is.
CText C1228Component::CountryName(const CText& strCode)
{
    CText strName = kDefaultCountry;
    CCountryRow row;
    CCommand query(row);
    if (FAILED(query.Open(m_session, kCountryQuery)))
        return strName;
    // DB_S_ENDOFROWSET is a success code, so FAILED alone would not end the loop; it has to be
    // compared for itself.
    for (HRESULT hr = query.MoveFirst(); hr != DB_S_ENDOFROWSET; hr = query.MoveNext())
    {
        // Stops the whole run, unlike a table that can't be opened: the code might stand in a row
        // not yet read, and the record would then carry the default country.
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

// Expects the fields indexed by CBookRow's ordinals, so index 0 is not used, and a record under
// construction to add them to.
void C1228Component::AddBook(const CBookFields& fields)
{
    auto Text = [&fields](int nColumn) { return fields[nColumn]; };
    CText strClass, strNumber;
    SplitCallNumber(Text(CBookRow::BK_905E), strClass, strNumber);

    Add("001", ' ', Text(CBookRow::BK_001));
    Add("010", 'a', Text(CBookRow::BK_010A));
    Add("010", 'b', Text(CBookRow::BK_010B));
    Add("010", 'd', Text(CBookRow::BK_COST));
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
    // bk_200f is written twice, as 200 f and 700 b; the barcode (906 a, 986 a) and bk_place (906
    // b, 982 a) are doubled in the same way below.
    Add("700", 'b', Text(CBookRow::BK_200F));
    Add("205", 'a', Text(CBookRow::BK_205A));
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
    Add("905", 'f', Text(CBookRow::BK_NUM));
    Add("906", 'a', Text(CBookRow::BK_CODE));
    Add("906", 's', StatusCode(Text(CBookRow::BK_STATUS)));
    Add("906", 'b', Text(CBookRow::BK_PLACE));
    Add("982", 'a', Text(CBookRow::BK_PLACE));
    Add("986", 'a', Text(CBookRow::BK_CODE));
    Add("995", 'a', Text(CBookRow::BK_GETTIME));
}

// Takes the values straight from the bound row, so it must run while that row is current; numbers
// and dates are made into text here, as FieldText does for the other tables.
void C1228Component::AddBook9(const CBook9Row& row)
{
    auto Text = [&row](int nColumn) { return row.GetText(nColumn); };
    CText strClass, strNumber;
    SplitCallNumber(Text(CBook9Row::BK_905D), strClass, strNumber);
    CText str905f;
    str905f.FromLong(row.GetI4(CBook9Row::BK_905F), 0);

    // AddMarc cuts this blank to empty data and TextOfRecord puts one back, so the record still
    // opens with a 001 line.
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

// There is one m_pRecord, so fnAdd must not call RecordText itself. If fnAdd throws, the record
// stays set until Run clears it.
CText C1228Component::RecordText(const std::function<void()>& fnAdd)
{
    m_pRecord = std::make_unique<CMARCRecord>(nullptr, 0, false, 0);
    fnAdd();
    const CText strRecord = TextOfRecord();
    m_pRecord.reset();
    return strRecord;
}

// book1Query must already be open and bound to book1. The other four tables are held in memory as
// texts, keyed by barcode, so each t_book1 row is completed by lookups.
void C1228Component::ReadBooks(CCommand& book1Query, CBookRow& book1, CTextFile* pFile, CFirstRecords& first)
{
    // A column's text as AddBook writes it.
    auto FieldText = [this](const CBookRow& row, int nColumn) -> CText {
        switch (nColumn)
        {
        // The cases have to match the types of CBookRow's columns: whole numbers, a numeric and
        // timestamps each have their own getter, and the rest are read as text.
        case CBookRow::BK_205A:
        case CBookRow::BK_NUM:
        {
            CText str;
            str.FromLong(row.GetI4(nColumn), 0);
            return str;
        }
        case CBookRow::BK_COST:
            return Number(DBConvert(row.GetNumeric(nColumn)));
        case CBookRow::BK_GETTIME:
        case CBookRow::BK_INPUTTIME:
            return DBConvert(row.GetTimestamp(nColumn)).DtoS();
        default:
            return row.GetText(nColumn);
        }
    };

    CBookPart aParts[4];                                   // t_book2 to t_book5
    std::map<std::string, std::vector<int>> mapLaterRows;  // barcode -> tables whose later row was set aside
    for (int nTable = 2; nTable <= 5; ++nTable)
    {
        CBookRow row;
        CCommand query(row);
        // Each of these four tables is needed for a record, so one that can't be opened ends the
        // run, whereas t_book9 may be absent.
        if (FAILED(query.Open(m_session, BookQuery(nTable).c_str())))
        {
            CText strReason;
            strReason.Format(CText(IDS_228_NOT_READ, true).c_str(), query.GetError().c_str());
            throw CQorException(4, strReason, CText(IDS_228_LOAD_ERROR, true));
        }
        CBookPart& part = aParts[nTable - 2];
        ReadRows(
            query, BookTable(nTable).c_str(),
            [&] {
                // Holds only this table's own columns, without their ordinals. For t_book5 that is
                // seven values with bk_num third, and the loop over t_book1 must take them out in
                // the same order.
                std::vector<CText> aValues;
                for (int n = 1; n <= kBookColumnCount; ++n)
                    if (kBookColumns[n - 1].nTable == nTable)
                        aValues.push_back(FieldText(row, n));
                // The t_book1 rows are looked up by the same BarcodeKey form; a key made
                // differently on one side would find nothing.
                const std::string strCode = BarcodeKey(row.GetText(CBookRow::BK_CODE)).str();
                const auto it = part.find(strCode);
                if (it == part.end())
                    part.emplace(strCode, std::move(aValues));
                else if (it->second != aValues)
                {
                    // Reached only when the data differ; an identical later row is dropped without
                    // a trace. The tables are read in rising order, so looking at the last entry
                    // is enough to list each table once per barcode.
                    std::vector<int>& aTables = mapLaterRows[strCode];
                    if (aTables.empty() || aTables.back() != nTable)
                        aTables.push_back(nTable);
                }
            },
            false);
        query.Close();
    }

    ReadRows(book1Query, "t_book1", [&] {
        const CText strCode = BarcodeKey(book1.GetText(CBookRow::BK_CODE));
        // One element more than there are columns, so that ordinal 47, the last, is a valid index.
        CBookFields fields(kBookColumnCount + 1);
        for (int n = 1; n <= kBookColumnCount; ++n)
            if (kBookColumns[n - 1].nTable <= 1)
                fields[n] = FieldText(book1, n);
        for (int nTable = 2; nTable <= 5; ++nTable)
        {
            // As the join of the five tables: a copy with no row in one of
            // them makes no record.
            const auto it = aParts[nTable - 2].find(strCode.str());
            // Leaves the lambda for this row only; reading goes on with the next t_book1 row.
            if (it == aParts[nTable - 2].end())
                return;
            // Starts again at 0 for each table, since every value list begins with that table's
            // first own column.
            size_t nValue = 0;
            for (int n = 1; n <= kBookColumnCount; ++n)
                if (kBookColumns[n - 1].nTable == nTable)
                    fields[n] = it->second[nValue++];
        }
        // The text is built even for a barcode already written, because Check compares it with the
        // record that was kept.
        const CText strRecord = RecordText([&] { AddBook(fields); });
        if (first.Check(strCode, strRecord, OneLine(fields[CBookRow::BK_200A])) == CFirstRecords::FIRST)
            WriteText(pFile, strRecord);
    });
    // The later rows of t_book2 to t_book5, of copies that have a record.
    for (const auto& [strCode, aTables] : mapLaterRows)
    {
        CText strTitle;
        // Only known once all of t_book1 has been read. As t_book9 comes later, a barcode that
        // gets its record there alone is not reported here.
        if (!first.GetKept(strCode, strTitle))
            continue;
        for (int nTable : aTables)
        {
            CText strLine;
            strLine.Format(CText(IDS_1228_ROW_SET_ASIDE, true).c_str(), strCode.c_str(), strTitle.c_str(),
                           BookTable(nTable).c_str());
            first.SetAside(strLine);
        }
    }
}

// The query and the pending check come before the load file is touched, so a return from either
// leaves the directory's files as they were.
void C1228Component::Run()
{
    CQorComponent::Run();
    CBookRow book;
    CCommand bookQuery(book);
    if (!OpenQuery(bookQuery, BookQuery(1).c_str()))
        return;
    CMarcLoadHeader header('?', false, kLocale);
    header.SetFileType('M');
    if (RefusePending(header.GetDataFileMask(), IDS_1228_FAILED))
        return;
    CBook9Row book9;
    CCommand book9Query(book9);
    // Declared outside the lambda because the set-aside list is read after the load has finished.
    CFirstRecords first(IDS_1228_SET_ASIDE);
    (void)RunCatching([&] {
        CLoadFile file(header);
        file.RemoveStrays();
        file.Reserve();
        header.SetComponentID(kComponent1228);
        header.SetFormat("CNM");
        for (int n = 1; n <= 3; ++n)
            header.SetOption(n, true);
        // The component, format and options have to be set before the header is saved.
        file.SaveHeader();
        CTextFile* pFile = file.Open();
        // The five tables go first, so a barcode that is also in t_book9 keeps the record made
        // from them.
        ReadBooks(bookQuery, book, pFile, first);
        // Without t_book9 the file holds the first query's records.
        if (SUCCEEDED(book9Query.Open(m_session, kBook9Query)))
            ReadRows(book9Query, "t_book9", [&] {
                const CText strRecord = RecordText([&] { AddBook9(book9); });
                if (first.Check(BarcodeKey(book9.GetText(CBook9Row::BK_905B)), strRecord,
                                OneLine(book9.GetText(CBook9Row::BK_200A))) == CFirstRecords::FIRST)
                    WriteText(pFile, strRecord);
            });
        // The marker says the MARC data beside it is whole: made once every
        // record is written, just before the records take the data file's
        // place (a failure of either removes this run's files).
        const CText strData = file.GetDataFile();
        // Takes whichever separator comes last: "/load/M1.dat" gives 5, and Left(6) is "/load/".
        // With neither present the result is -1 and the directory part is empty.
        const int nSlash = std::max(strData.ReverseFind('/'), strData.ReverseFind('\\'));
        CTextFile marker((strData.Left(nSlash + 1) + kMarker).c_str(), CTextFile::modeCreate | CTextFile::modeWrite,
                         0u);
        // Nothing is written to the marker; that it exists is the whole message.
        marker.Close();
        file.Commit();
    });
    // After a failure the list would speak of kept records that are in no load file.
    if (m_bSucceeded)
        m_strSetAside = first.GetSetAside();
    // RecordText clears the record only when it returns normally; this covers an exception thrown
    // while one was being built.
    m_pRecord.reset();
    bookQuery.Close();
    book9Query.Close();
}
