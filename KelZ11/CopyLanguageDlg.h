// CCopyLanguageDlg: "Copy language file" - starts a new language by copying
// the master table or a language table of the library to the table of
// another language ("LANG" + the locale's code + an optional one-character
// suffix), optionally with every translation cleared. The copy and the
// clearing are one transaction: the destination is the whole new copy or
// stays as it was. Opened modally by CTranslateDlg. UI thread.
#pragma once

#include "KelDlg/LanguageCombo.h"
#include "KelDlg/LookUpCombos.h"
#include "QORDB32/QorDlg.h"

class CCopyLanguageDlg : public CQorDlg
{
public:
    explicit CCopyLanguageDlg(CWnd* pParent);
    ~CCopyLanguageDlg() override;

    CLanguageCombo& GetLanguageList() { return m_cLanguage; }
    CLocaleCombo& GetLocaleList() { return m_cLocale; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    int InitDialog() override;
    void OnOK() override;
    // Empties the translation (XLAT) of every record of table pszTable.
    // Runs inside the copy's transaction; throws when a record cannot be
    // cleared, so that the copy is undone with it.
    virtual void ClearTranslations(const char* pszTable);

private:
    void OnLocaleChanged();
    void OnLanguageChanged() { UpdateOK(); }
    void UpdateOK();
    // The destination table's name for the choices made.
    CText Destination() const;

    CLanguageCombo m_cLanguage;
    CLocaleCombo m_cLocale;
};
