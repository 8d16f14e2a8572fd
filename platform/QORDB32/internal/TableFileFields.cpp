// CTableFile::ReadFieldsAfter: a few fields of every record, for a long
// read that needs nothing else of them (CDBView::ReadFieldsOfAll).
#include "QORDB32/internal/TableFile.h"

#include "QORDB32/internal/TextWidth.h"

namespace qordb {

// Returns at most nMost live records numbered above nAfter, in record order. The last number in
// aRecNo serves as the next nAfter, and a count below nMost means that no more follow.
size_t CTableFile::ReadFieldsAfter(long nAfter, size_t nMost, const std::vector<int>& aFields, SFieldBatch& batch)
{
    batch.aRecNo.clear();
    batch.aEnd.clear();
    batch.strText.clear();
    std::string strSql = "SELECT _recno";
    for (const int n : aFields)
        strSql += ", \"" + m_schema.aFields[static_cast<size_t>(n)].strName + "\"";
    strSql += " FROM " + Name() + " WHERE _recno>?1 AND _del=0 ORDER BY _recno LIMIT ?2";
    CReadTransaction read(*this);
    sqlite3_stmt* p = Prepare(strSql);
    sqlite3_bind_int64(p, 1, nAfter);
    sqlite3_bind_int64(p, 2, static_cast<sqlite3_int64>(nMost));
    const std::vector<size_t> aWidths = FieldWidths(aFields);
    std::string strLong;
    int rc;
    while ((rc = sqlite3_step(p)) == SQLITE_ROW)
        AddFieldsRow(p, aWidths, batch, strLong);
    // Reset before Check looks at rc, so that the statement is not left in the middle of its rows.
    sqlite3_reset(p);
    Check(rc, "read fields");
    return batch.aRecNo.size();
}

std::vector<size_t> CTableFile::FieldWidths(const std::vector<int>& aFields) const
{
    std::vector<size_t> aWidths;
    for (const int n : aFields)
    {
        const auto& f = m_schema.aFields[static_cast<size_t>(n)];
        // 0 stands for no limit: AddFieldsRow cuts only C fields, which have a width of text to
        // keep to.
        aWidths.push_back(f.cType == 'C' ? static_cast<size_t>(f.nWidth) : 0);
    }
    return aWidths;
}

void CTableFile::AddFieldsRow(sqlite3_stmt* p, const std::vector<size_t>& aWidths, SFieldBatch& batch,
                              std::string& strLong)
{
    batch.aRecNo.push_back(static_cast<long>(sqlite3_column_int64(p, 0)));
    for (size_t i = 0; i < aWidths.size(); ++i)
    {
        const int nCol = static_cast<int>(i) + 1;
        const char* psz = reinterpret_cast<const char*>(sqlite3_column_text(p, nCol));
        // Asked after sqlite3_column_text, so the count is that of the UTF-8 text. A NULL column
        // gives an empty field.
        size_t nBytes = psz ? static_cast<size_t>(sqlite3_column_bytes(p, nCol)) : 0;
        if (aWidths[i] > 0 && nBytes > aWidths[i])
        {
            // Longer than its field only when written behind the engine's
            // back.
            strLong.assign(psz, nBytes);
            nBytes = WholeCharacters(strLong, aWidths[i]);
        }
        batch.strText.append(psz ? psz : "", nBytes);
        // The end of one field is the start of the next: a record with "AB", "" and "C" adds ABC
        // to an empty strText and 2, 2, 3 to aEnd. An empty field thus still has its entry.
        batch.aEnd.push_back(static_cast<uint32_t>(batch.strText.size()));
    }
}

}  // namespace qordb
