// The translation maintenance's tests: a library with a master table and
// a language table of the texts each test needs, the scripted user, and
// readers of the tables and the list.
#pragma once

#include "CopyLanguageDlg.h"
#include "KelZ11Ids.h"
#include "TranslateDlg.h"

#include "QORDB32/Controls.h"
#include "QORDB32/LangTables.h"
#include "QORDB32/Language.h"
#include "QORDB32/Permission.h"
#include "testing/Library.h"
#include "testing/ScriptedUser.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

class CZ11Test : public CLibraryTest
{
protected:
    CZ11Test()
    {
        m_permission.SetRights(CPermission::RightAll);
        CLanguage::Clear();
    }
    ~CZ11Test() override
    {
        CLanguage::Clear();
        CTranslateDlg::SetImportBatchForTest(0);
        CTranslateDlg::SetImportHookForTest(nullptr);
    }

    static void AddMaster(const std::vector<const char*>& aTexts)
    {
        CLLangMas master;
        for (const char* psz : aTexts)
            CTestLibrary::AddRecord(master, {{"TEXT", psz}}, {});
    }
    // A text of a language table (the current language's without a code).
    static long AddText(const char* pszText, const char* pszXlat, const char* pszCode = nullptr)
    {
        CLLangXX table(pszCode);
        return CTestLibrary::AddRecord(table, {{"TEXT", pszText}, {"XLAT", pszXlat}}, {});
    }
    // A language table's records in record order, "TEXT=XLAT".
    static std::vector<std::string> Language(const char* pszCode = nullptr)
    {
        CLLangXX table(pszCode);
        std::vector<std::string> aRows;
        if (!CDBViewOuter::TableExists(table.GetName()))
            return aRows;
        EXPECT_TRUE(table.Use(0, 1));
        table.SetOrderTo(0);
        for (int bOn = table.GoTop(); bOn; bOn = table.Skip(1))
            aRows.push_back(table.GetString("TEXT").str() + "=" + table.GetString("XLAT").str());
        return aRows;
    }
    // The list's rows, "translation|original".
    static std::vector<std::string> Rows(CQorListCtrl& list)
    {
        std::vector<std::string> aRows;
        for (int i = 0; i < list.GetItemCount(); ++i)
            aRows.push_back(list.GetItemText(i, 0).str() + "|" + list.GetItemText(i, 1).str());
        return aRows;
    }
    static int RowOf(CQorListCtrl& list, const char* pszOriginal)
    {
        for (int i = 0; i < list.GetItemCount(); ++i)
            if (list.GetItemText(i, 1) == pszOriginal)
                return i;
        return -1;
    }
    static void Click(CQorDlg& dlg, int nID)
    {
        auto* pButton = GetDlgItemAs<CButton>(&dlg, nID);
        ASSERT_NE(pButton, nullptr) << nID;
        pButton->Click();
    }

    CScriptedUser m_user;
    CPermission m_permission;
};
