// CLoanActivityTemp: the topic table of the loan activity report (file
// "LTEMPLAC.D", a temporary table, TempView.h): one record per call number
// and title of the chosen topic's titles inside the call-number range
//   BRLK     C7   the title key
//   CALLNUM  C48  LOCATION (3) + DEWCLASS (40) + DEWSUFFIX (5) at full widths
// indexed "LTEMPLAC.X1" on QORORD(CALLNUM+BRLK), 55 characters. The dialog
// creates it when it opens, fills it before each topic report and walks it
// as "LOANACTIVITY".
//
// Every name but its two fields is the linked copy view's
// (CopyCallActivity.h), counts included: the record's group is sought there
// (its three-part call-number key and BRLK), and a record passes only when
// that view finds its group, so the copy view's restriction and filter
// decide which topic records the layout sees. The lookup is remembered for
// the record it was made for. Used on one thread at a time.
#pragma once

#include "VUMAX32/TempView.h"

class CLoanActivityTemp : public CTempView
{
public:
    CLoanActivityTemp();

    // Creates the table and its index and opens it in index order; nonzero
    // on success, 0 when either cannot be made (the engine's failure is not
    // passed on).
    virtual int CreateAndIndex();
    // The copy view the records are looked up in; not owned.
    virtual void SetLinkedView(CDBViewOuter* pView);
    // Forgets the remembered lookup (the table was emptied or refilled).
    void ForgetLookup() { m_nLookupRecNo = -1; }

    // Nonzero when the linked copy view finds the record's group; none
    // while the report is being aborted.
    int PassFilter() override;
    CDBViewOuter* NewView() override;

    // CALLNUM and BRLK: the table's own; every other name the linked copy
    // view's for the record's group, empty (0, false) when it has none.
    CText GetString(const char* pszName, int nTrim = 1) override;
    long GetLong(const char* pszName) override;
    double GetDouble(const char* pszName) override;
    bool GetBool(const char* pszName) override;
    // Two parts (call number, title key): the index key of the pair, the
    // call number at its 48 characters. Other forms as every view's.
    CText Key(const char* pszPart1 = nullptr, const char* pszPart2 = nullptr, const char* pszPart3 = nullptr,
              const char* pszPart4 = nullptr) override;

private:
    // True when the current record's group is found in the linked view
    // (which then stands on it).
    bool LookUp();
    static bool IsOwnField(const char* pszName);

    CDBViewOuter* m_pLinked = nullptr;  // not owned
    long m_nLookupRecNo = -1;           // the record the last lookup was made for
    bool m_bLookupFound = false;
};
