// CPeriodicalPage: the Periodical tab of the periodical details dialog. It
// shows the periodical's descriptive fields (code, item code, titles and
// title change, catalogue resource, suppliers, publisher, notes, order-by,
// automatic circulation and, in the alternative build, the location),
// editable only while the details dialog edits the periodical; the details
// dialog validates and writes them. "&New resource" makes a catalogue
// record for a periodical that has none and links it. UI thread; created
// once by the details dialog.
#pragma once

#include "TabPage.h"

#include "KelDlg/LookUpCombos.h"
#include "KelDlg/LookUpEdit.h"
#include "QORDB32/Controls.h"
#include "QORDB32/Date.h"
#include "QORDB32/DateEdit.h"
#include "QORDB32/QorButton.h"
#include "VUMAX32/LBibres.h"
#include "VUMAX32/LNote.h"
#include "VUMAX32/LPublish.h"
#include "VUMAX32/LSupplr.h"

class CPeriodicalPage : public CTabPage
{
public:
    CPeriodicalPage(CPeriodicalDetailsDlg* pParent, int nTab, CThumbButton* pButton);
    ~CPeriodicalPage() override;

    // ---- the tab contract ----
    void ShowRecord(long nRecNo, bool bForce) override;
    void SetControls(int nState) override;

    virtual void Refresh();
    // Makes a catalogue record from the periodical and links it (button
    // 1031, and command 1031 from the Subscriptions sub-page).
    void OnNewResource();

    // The entries as the controls hold them, after UpdateData(TRUE).
    CText m_strCode;
    CText m_strTitle;
    CText m_strPrevTitle;
    CText m_strNote;
    CText m_strOrderBy;
    CText m_strItemCode;
    int m_nNewIssue = 0;
    int m_nTrack = 0;
    // The title-change date (empty when the text is not a date).
    CDate GetChanged() const;
    // The lookups' codes: empty when none is chosen.
    CText GetResourceCode() const;
    CText GetSupplierCode() const;
    CText GetPrevSupplierCode() const;
    CText GetPublisherCode() const;
    CText GetLocationCode() const;

    CLookUpEdit& GetResourceLookup() { return m_edResource; }
    long GetShownRecNo() const { return m_nShownRecNo; }
    int GetRefreshCount() const { return m_nRefreshes; }
    void FocusTitle();

protected:
    int InitDialog() override;
    void PostInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

private:
    int State() const;
    void EnableNewResource();
    void OnResourceChange();

    CEdit m_edCode;
    CEdit m_edItemCode;
    CEdit m_edTitle;
    CEdit m_edPrevTitle;
    CDateEdit m_edChanged;
    CLookUpEdit m_edResource;
    CLookUpEdit m_edSupplier;
    CLookUpEdit m_edPrevSupplier;
    CLookUpEdit m_edPublisher;
    CEdit m_edNotes;
    CEdit m_edOrderBy;
    CQorButton m_btnNewResource;
    CLocnCombo m_cbLocation;

    // Own views of the lookups.
    CSuppCode m_suppCode;
    CSuppName m_suppName;
    CSuppCode m_prevSuppCode;
    CSuppName m_prevSuppName;
    CResBRLK m_resBrlk;
    CResTitle m_resTitle;
    CLNote m_note;
    CPublishName m_publishName;
    CPublishCode m_publishCode;
    CLBibres m_bibres;   // appends the catalogue records of "&New resource"

    long m_nShownRecNo = 0;
    int m_nRefreshes = 0;
};
