#include "KelDlg/LanguageCombo.h"

#include "QORDB32/DBView.h"

void CLanguageCombo::AddEntryText(const char* pszText)
{
    AddFixedEntry(pszText, pszText);
}

void CLanguageCombo::FillFixed()
{
    // The language tables are tables of the library, not files of a folder.
    for (const CText& strTable : CDBViewOuter::FindTables("LANG"))
        AddFixedEntry(strTable, strTable);
}
