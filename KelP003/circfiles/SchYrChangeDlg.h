// CSchYrChangeDlg: the scholastic-year rollover (component 164, template
// 16401). Moves student borrowers on: every student to the year his year
// changes to (the NEXT codes of the scholastic year file, or the reverse
// with "Decrement"), or the students of one chosen year to another;
// optionally their roll class too, through the roll class file's NEXT
// codes. A file with a record that has no change-to code voids its map; the
// dialog then offers the file's own dialog (components 914 and 915, run
// modally through the component registry) for the user to complete it.
// The change runs in batches beside working desks (CGlobalChangeRun,
// CScholasticRollover); a rollover stopped halfway is completed, with the
// choices it began with, the next time the change is run. A borrower held
// locked elsewhere is passed over and named at the end. UI thread.
#pragma once

#include "KelDlg/LookUpCombos.h"
#include "QORDB32/Controls.h"
#include "QORDB32/QorDlg.h"
#include "VUMAX32/LBorrow.h"
#include "VUMAX32/LRoll.h"
#include "VUMAX32/LSchyr.h"

#include "circfiles/ScholasticRollover.h"

#include <string>

// Builds the map of an authority file with CODE and NEXT, in the file's
// order: CODE to NEXT, or NEXT to CODE when bDecrement; the first record of
// a key wins. A record whose value is blank empties the map: one incomplete
// record voids it. Leaves the file on no particular record.
void BuildCodeMap(CDBViewOuter& file, bool bDecrement, CCodeMap& map);

class CSchYrChangeDlg : public CQorDlg
{
public:
    static constexpr UINT IDD = 16401;
    enum : int
    {
        IDC_ALL_YEARS = 1000,
        IDC_ONE_YEAR = 1001,
        IDC_CURRENT_YEAR = 1002,
        IDC_NEW_YEAR = 1003,
        IDC_ROLL_CLASS = 1449,
        IDC_DECREMENT = 1450,
    };

    CSchYrChangeDlg(CWnd* pParent, CPermission* pPermission);
    ~CSchYrChangeDlg() override;

    // ---- Own virtual operations, in this order ------------------------------
    // The change button: enabled in the all-years mode; in the one-year mode
    // only while both years are chosen.
    virtual void UpdateOK();
    virtual void BuildYearMap();
    // Built only while "Also change roll class" is checked; emptied otherwise.
    virtual void BuildRollMap();
    virtual void EnableControls(bool bEnable);

    const CCodeMap& GetYearMap() const { return m_mapYears; }
    const CCodeMap& GetRollMap() const { return m_mapRolls; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    int InitDialog() override;
    void PostInitDialog() override;
    // Runs the change; the dialog stays open.
    void OnOK() override;

private:
    void OnAllYears();
    void OnOneYear();
    void OnDecrement();
    // Builds a map through fnBuild and, while it is empty, offers the file's
    // component; false when the user declines. Throws when the component
    // cannot be made.
    bool CompleteMap(void (CSchYrChangeDlg::*pfnBuild)(), const CCodeMap& map, unsigned nQuestion,
                     unsigned nCaption, const char* pszComponent, unsigned nMissing);
    // Moves the students on by rollover, with the progress window; true
    // when it reached every borrower.
    bool ChangeBorrowers(const CScholasticRollover& rollover);

    CLBorrow m_borrowers;
    CLRoll m_rolls;
    CLSchyr m_years;
    CCodeMap m_mapYears;
    CCodeMap m_mapRolls;

    CSchYrCombo m_cCurrent;
    CSchYrCombo m_cNew;
    CButton m_cChange;
};
