/*
 * Fills a periodical load table from a joined query on the foreign database. Run opens the query,
 * stops when a load of this kind is pending, clears leftovers, reserves a file name and lets
 * ReadRows call back once per row, the callback reading the row object the query was built on.
 * Failures leave as exceptions, so the guard around the table erases a half-built one on the way
 * out. Moving the table to its final name comes last, because that is what makes it visible to the
 * import.
 */
#include "1230Component.h"

#include "ForeignRows.h"
#include "Kel228Ids.h"
#include "PeriodicalLoadTable.h"
#include "QORDB32/DBView.h"
#include "QORDB32/MarcLoadHeader.h"
#include "QORDB32/QorException.h"
#include "QORDB32/QorFile.h"

#include <algorithm>

// An inner join: a periodical whose qk_kind matches no qk_typeid yields no row and so never
// reaches the table.
const char* const C1230Component::kQuery =
    "SELECT t_qkyd_papers.qk_091a, t_qkyd_papers.qk_200a, t_qkyd_papers.qk_kind, t_qkyd_papers.qk_110a2, "
    "t_qkyd_papers.qk_costyear, t_qkyd_papers.qk_halfyear, t_qkyd_papers.qk_quartyear, t_qkyd_papers.qk_costmonth, "
    "t_qkyd_papers.qk_cost, t_qkyd_papers.qk_102b, t_qkyd_papers.qk_dateofpublish, t_qkyd_papers.qk_endofpublish, "
    "t_qkyd_papers.qk_areatosent, t_qkyd_papers.qk_backupofpaper, t_qkyd_papers.qk_011a, t_qkyd_papers.qk_091, "
    "t_qk_type.qk_type FROM t_qkyd_papers, t_qk_type WHERE t_qkyd_papers.qk_kind = t_qk_type.qk_typeid";

namespace {

CText FileName(const CText& strPath)
{
    // The later of the two separators wins, so paths that mix them work: in C:\load\A1.PLN the
    // last one is at index 7, and Mid(8) gives A1.PLN.
    const int nSlash = std::max(strPath.ReverseFind('/'), strPath.ReverseFind('\\'));
    return strPath.Mid(nSlash + 1);
}

// The table under its writing name: erased unless Keep was called.
class CWritingTable
{
public:
    CWritingTable(const CText& strDirectory, const CText& strName)
    {
        m_table.SetName(strName);
        m_table.SetPath(strDirectory, 1);
    }
    // Runs during exception unwinding too, which is how a failed load cleans up after itself.
    ~CWritingTable()
    {
        if (!m_bKept)
            (void)m_table.EraseTable();
    }
    CDBViewOuter& Table() { return m_table; }
    void Keep() { m_bKept = true; }

private:
    CDBViewOuter m_table;
    bool m_bKept = false;
};

}  // namespace

C1230Component::C1230Component(int) : CSQLReader(kComponent1230, IDS_1230_LOADING) {}

C1230Component::~C1230Component() = default;

double C1230Component::ToDouble(const DB_NUMERIC& num)
{
    double d = 0;
    // A failed conversion counts as 0, which Run's tests for a positive cost then keep out of the
    // record.
    return SUCCEEDED(ConvertNumericToDouble(num, d)) ? d : 0.0;
}

void C1230Component::RemoveStrays(const CText& strMask)
{
    for (const CText& strStray : CQorFile::FindFiles(strMask))
    {
        CDBViewOuter stray;
        // Name and directory are set separately, so the found path is cut down to its file name.
        stray.SetName(FileName(strStray));
        stray.SetPath(CMarcLoadHeader::GetMarcLoadDirectory(), 1);
        (void)stray.EraseTable();
    }
}

void C1230Component::Run()
{
    CQorComponent::Run();
    CPaperRow row;
    CCommand query(row);
    if (!OpenQuery(query, kQuery))
        return;
    CMarcLoadHeader header('?', false, kLocale);
    header.SetFileType('M');
    // Comes before the steps that remove or create files, so a refused run reaches none of them.
    if (RefusePending(CPeriodicalLoadTable::MaskFor(header, CPeriodicalLoadTable::kExtension), IDS_1230_FAILED))
        return;
    const CText strDirectory = CMarcLoadHeader::GetMarcLoadDirectory();
    (void)RunCatching([&] {
        // Before the name is taken, so that a cut-off run's stem is free.
        RemoveStrays(CPeriodicalLoadTable::MaskFor(header, CPeriodicalLoadTable::kWritingExtension));
        // Reserving creates a real file, which holds the stem while both table names are derived
        // from it.
        const CText strReserved = header.CreateUniqueDataFile('?');
        if (strReserved.IsEmpty())
            throw CQorException(4, CText(IDS_228_NO_FILE, true), CText(IDS_228_LOAD_ERROR, true));
        const CText strName = CPeriodicalLoadTable::NameFor(strReserved, CPeriodicalLoadTable::kExtension);
        const CText strWriting = CPeriodicalLoadTable::NameFor(strReserved, CPeriodicalLoadTable::kWritingExtension);
        CWritingTable writing(strDirectory, strWriting);
        CDBViewOuter& table = writing.Table();
        // The result is kept, not tested at once, so that the reserved file is deleted whether or
        // not the table could be created.
        const bool bCreated = table.CreateTable(CPeriodicalLoadTable::Fields()) != 0;
        // Only the name was wanted: the table's own file now holds the stem.
        (void)CQorFile::Delete(strReserved);
        if (!bCreated || !table.Use(1, 0))
            throw CQorException(4, CText(IDS_228_NO_FILE, true), CText(IDS_228_LOAD_ERROR, true));
        ReadRows(query, "t_qkyd_papers", [&] {
            if (!table.AppendBlank())
            {
                CText strReason;
                strReason.Format(CText(IDS_1230_NOT_ADDED, true).c_str(), row.GetText(CPaperRow::QK_091A).c_str());
                throw CQorException(4, strReason, CText(IDS_228_LOAD_ERROR, true));
            }
            auto Text = [&row](int nColumn) { return row.GetText(nColumn); };
            if (!Text(CPaperRow::QK_091A).IsEmpty())
                table.Replace("ITEMCODE", Text(CPaperRow::QK_091A));
            if (!Text(CPaperRow::QK_200A).IsEmpty())
                table.Replace("TITLE", Text(CPaperRow::QK_200A));
            if (!Text(CPaperRow::QK_110A2).IsEmpty())
                table.Replace("SUBNO", Text(CPaperRow::QK_110A2).AsLong());
            const double dYear = ToDouble(row.GetNumeric(CPaperRow::QK_COSTYEAR));
            // Zero, negative and unconvertible costs leave the field as AppendBlank made it; the
            // issue cost below follows the same rule.
            if (dYear > 0)
                table.Replace("SUBSCOST", dYear);
            const double dIssue = ToDouble(row.GetNumeric(CPaperRow::QK_COST));
            if (dIssue > 0)
                table.Replace("COSTISSUE", dIssue);
            if (!Text(CPaperRow::QK_011A).IsEmpty())
                table.Replace("ISSN", Text(CPaperRow::QK_011A));
            table.Replace("FORMULA", CPeriodicalLoadTable::kFormula);
            table.Replace("SUPNAME", CPeriodicalLoadTable::kSupplierName);
            table.ReplaceRecord();
        });
        // The table must be closed before its files are moved.
        table.Close();
        if (!CQorFile::MoveTable(strDirectory, strWriting, strName))
        {
            CText strReason;
            strReason.Format(CText(IDS_228_NOT_WRITTEN, true).c_str(), strName.c_str());
            throw CQorException(4, strReason, CText(IDS_228_LOAD_ERROR, true));
        }
        // Reached only after a successful move; any throw before this line leaves the guard to
        // erase the writing table.
        writing.Keep();
    });
    query.Close();
}
