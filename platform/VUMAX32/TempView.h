// CTempView: base of the temporary report tables. The subclass constructor
// names the file (SetName) and switches the change log off; the maker then
// creates the table from CDBField objects (CreateTable), adds its indexes
// (CreateIndex with GetPath() + "<stem>.X1" ...), fills it, re-indexes, and
// at the end closes and erases it (EraseTable). Files lie in this process's
// own temporary folder, so two users of the same report never share one.
// Links and computed fields of a subclass come from the STableDef it may
// pass (its fields are ignored: the fields are those of CreateTable).
// A table that one run fills with millions of records says so
// (SetLargeFill) and is created outside the run's transaction (which opens
// the file): CreateTable then makes its file, when there is none, with
// large pages (QORDB32/internal/LargeTempFile.h). Its keys are stored
// without their trailing blanks (QORDB32/internal/TrimmedKeys.h): a long
// key of short values costs its values, not its width, while every seek
// and walk answers as before and keys read back come padded.
#pragma once

#include "QORDB32/DBView.h"

namespace qordb {
class CConnection;
struct SRecord;
}

class CDate;

#include <memory>
#include <string>
#include <string_view>
#include <vector>

class CTempView : public CDBViewOuter
{
public:
    explicit CTempView(const STableDef* pLinks = nullptr);

    // Creates the table (empty) from the fields; nonzero on success.
    int CreateTable(const std::vector<CDBField*>& aFields);
    int CreateTable(const std::vector<CDBField>& aFields);

    void SetLargeFill(bool bLarge = true) { m_bLargeFill = bLarge; }

    // While it lives, the open table's file keeps no WAL: a run that empties
    // the table and fills it afresh in one transaction (begun after this
    // guard, ended before it goes) writes each page into the file once,
    // where through the WAL it wrote it there, read it back for the index
    // build and copied it into the file at the commit. The transaction
    // keeps a rollback journal: a run cancelled rolls back as before, and
    // one killed leaves the journal, which the next connection to open the
    // file plays back. Without effect (the WAL kept) when another
    // connection of the process has the file open, as a printing thread
    // that read an earlier run does.
    class CFillApartFromLog
    {
    public:
        explicit CFillApartFromLog(CTempView& table);
        ~CFillApartFromLog();
        CFillApartFromLog(const CFillApartFromLog&) = delete;
        CFillApartFromLog& operator=(const CFillApartFromLog&) = delete;
        [[nodiscard]] bool IsApart() const { return m_pConn != nullptr; }

    private:
        std::shared_ptr<qordb::CConnection> m_pConn;
    };

    // Writes many new records into the open table, a batch at a time
    // (CDBView::AppendRecords), for a run that fills it at length inside
    // one transaction. Fields are found once, by name, and then set by
    // their place; a value goes in as Replace puts it (text cut to the
    // field's width, a number rounded to its decimals, a date as YYYYMMDD
    // or blank) and the keys are made by the table's key expressions.
    // Records added and not yet written are written by Flush, and dropped
    // when the writer goes without one (the run failed or was cancelled,
    // and its transaction rolls back).
    class CAppendBatch
    {
    public:
        explicit CAppendBatch(CTempView& table, size_t nBatch = 1024);
        ~CAppendBatch();
        CAppendBatch(const CAppendBatch&) = delete;
        CAppendBatch& operator=(const CAppendBatch&) = delete;

        // The place of field pszName; throws when the table has none.
        int Field(const char* pszName) const;
        // The next record, blank, whose fields the setters fill.
        void Begin();
        void SetText(int nField, std::string_view strValue);
        void SetNumber(int nField, double dValue);
        void SetDate(int nField, const CDate& date);
        // The record begun is complete: written with the batch it fills.
        void Add();
        void Flush();

    private:
        qordb::SRecord& Current();

        CTempView& m_table;
        size_t m_nBatch;
        std::vector<qordb::SRecord> m_aRecords;
        size_t m_nCount = 0;      // records complete, not yet written
        bool m_bBegun = false;
        std::unique_ptr<qordb::SRecord> m_pBlank;
    };

    // strValue as the open table's character field pszField holds it (and
    // a key made of it): cut to the field's width at a whole character and
    // padded with blanks. For a maker that sorts what it writes in the
    // order of a key; empty when there is no such field.
    std::string FieldText(const char* pszField, const std::string& strValue);

private:
    void PrepareFile();

    bool m_bLargeFill = false;
};
