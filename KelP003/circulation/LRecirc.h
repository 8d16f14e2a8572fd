// CLRecirc: the error table of import circulation, "LRECIRC.D": one row for
// every problem the import met and everything its workers had to say, with
// no operator to show it to. Created empty by the import dialog, appended
// to on the UI thread while it runs, read by its error report, and closed
// and erased with the dialog. The file lies in this process's own temporary
// folder (CTempView), so two workstations importing at once never share one.
//
// Fields (all C): TRANS 7 ("LOAN", "RETURN", "RESERVE", "Reserve" or
// "*MODE*"), BARCODE 14, BORRCODE 14, MESSAGE1 127, MESSAGE2 127. No index,
// no change log.
//
// The report layout reads the catalogued copy of a row's BARCODE through
// names "CopyBarcode->FIELD" (links may go on: "CopyBarcode->ResBRLK->TITLE");
// a row whose barcode is not on file, a "**************" marker, another
// prefix or a copy view that cannot be opened give empty text and a blank
// date.
#pragma once

#include "QORDB32/Date.h"
#include "VUMAX32/TempView.h"

#include <memory>

class CCopyBarcode;

class CLRecirc : public CTempView
{
public:
    CLRecirc();
    ~CLRecirc() override;

    // Creates the empty table with the five fields; nonzero on success.
    virtual int CreateTable();
    CDBViewOuter* NewView() override;
    // Opens the copy view on first use; true when it is open.
    virtual bool OpenCopyBarcode();
    // The table has no index: a value is its own key, a record has none.
    CText Key(const char* pszPart1 = nullptr, const char* pszPart2 = nullptr, const char* pszPart3 = nullptr,
              const char* pszPart4 = nullptr) override;

    CText GetString(const char* pszName, int nTrim = 1) override;
    CDate GetDate(const char* pszName) override;

private:
    // For a "CopyBarcode->rest" name: true with strRest set when the copy
    // view stands on this row's copy.
    bool SeekCopy(const char* pszName, CText& strRest);

    std::unique_ptr<CCopyBarcode> m_pCopyBarcode;
};
