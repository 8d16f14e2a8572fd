// CTranslateDlg: the translation dialog of component "Z11". A two-column
// list shows each text of the current language's table (CLLangXX) with its
// translation; the staff translate in place (column 0), list the untranslated
// texts or all, search either column, take new texts over from the master
// table (Import) and copy language tables (CCopyLanguageDlg). A saved
// translation is written under a change log and given to the language layer
// at once (CLanguage::Load). The tables are opened and closed again for each
// command; the list holds copies of the texts, each row the record number
// of its record. Language marking is on while the dialog exists. UI thread.
#pragma once

#include "KelDlg/QorListCtrl.h"
#include "QORDB32/QorButton.h"
#include "QORDB32/QorDlg.h"

#include <functional>

class CTranslateDlg : public CQorDlg
{
public:
    CTranslateDlg(CWnd* pParent, CPermission* pPermission);
    ~CTranslateDlg() override;

    CQorListCtrl& GetList() { return m_list; }

    // The commands, as their buttons run them.
    void LoadAll() { Fill(false); }
    void LoadNew() { Fill(true); }
    void Import();
    // Selects the next row below the selected one whose text in nColumn
    // (0 translation, 1 original) holds the text of that column's search
    // box, case ignored; false, after telling the user, when none does.
    bool FindNext(int nColumn);

    // How many texts one transaction of Import adds at most (each batch is
    // also ended after about 50 ms); 0 restores the default. Tests only.
    static void SetImportBatchForTest(int nTexts);
    // Tests only: called after each text Import appends, with the number
    // appended so far in this run (null: none).
    static void SetImportHookForTest(std::function<void(int)> fnHook);

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    int InitDialog() override;

private:
    // Rows of the language table: every record, or only those without a
    // translation.
    void Fill(bool bNewOnly);
    LRESULT OnNotify(WPARAM wParam, LPARAM lParam);
    // Writes the translation of row nItem; true when it was written.
    bool SaveTranslation(int nItem, const CText& strText);
    void OnLoadNew() { LoadNew(); }
    void OnLoadAll() { LoadAll(); }
    void OnImport() { Import(); }
    void OnCopy();
    void OnFindTranslation() { FindNext(0); }
    void OnFindOriginal() { FindNext(1); }
    void OnTranslationTyped() { SetDefID(57672); }
    void OnOriginalTyped() { SetDefID(57671); }

    CQorListCtrl m_list;
    CQorButton m_btnFindTranslation;
    CQorButton m_btnFindOriginal;
};
