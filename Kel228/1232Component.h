// C1232Component: the loans reader. Reads the foreign system's current
// loans (dbo.t_leadbook) and writes a loans file of the MARC load
// directory, with a header naming component "1372", which applies it at the
// host's next shutdown. Each loan passes through a CKelTransaction500. Run
// by the orchestrator (1229) on its thread; the shared reader behaviour is
// in SQLReader.h, the load file's life in LoadFile.h.
//
// The loans file: UTF-8 text (SQLReader.h); the column line
// "BORRCODE<TAB>BARCODE<TAB>LENT<TAB>DUEDATE<CR LF>", then one line per
// loan:
//   BORRCODE  the borrower's barcode (bk_id)
//   BARCODE   the item's barcode (bk_code)
//   LENT      the loan date (bk_leadtime), eight digits YYYYMMDD
//   DUEDATE   the due date (bk_returntime), as above
// separated by TAB and ended by CR LF. A date without a valid timestamp is
// the entity's default, eight blanks. No field holds a TAB, CR or LF.
// A copy is lent once: a later loan of a copy whose loan is written is
// dropped when its line is the same, else set aside and named with both
// borrowers (FirstRecords.h).
#pragma once

#include "SQLReader.h"

class CKelTransaction500;

class C1232Component : public CSQLReader
{
public:
    explicit C1232Component(int nArgument = 1);
    ~C1232Component() override;

    void Run() override;

    // Writes the line of one loan.
    virtual void SaveToFile(CTextFile* pFile, CKelTransaction500* pLoan);
    // The line SaveToFile writes.
    [[nodiscard]] static CText LineOf(CKelTransaction500* pLoan);

    static const char* const kQuery;
    static constexpr const char* kColumnLine = "BORRCODE\tBARCODE\tLENT\tDUEDATE\r\n";
};
