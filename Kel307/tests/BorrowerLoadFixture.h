// The borrower load dialog on a fresh library with one borrower loan
// category, opened modeless with every right, and helpers that work its
// controls as the operator does.
#pragma once

#include "BorrowerLoadDlg.h"
#include "Kel307Ids.h"

#include "QORDB32/FieldOrderFile.h"
#include "QORDB32/MarcLoadHeader.h"
#include "QORDB32/Permission.h"
#include "VUMAX32/LBorrow.h"
#include "testing/Library.h"
#include "testing/ScriptedUser.h"
#include "win/Path.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace kel307test
{

namespace fs = std::filesystem;

// Numbers of the two sources the platform registers.
constexpr const char* kFixed = "3071";
constexpr const char* kUserDefined = "3072";

class CBorrowerLoadFixture : public CLibraryTest
{
protected:
    CBorrowerLoadFixture()
    {
        Library().AddBorrowerCategory("A", "Students");
        Library().AddBorrowerCategory("B", "Staff");
        m_permission.SetRights(CPermission::RightAll);
    }

    std::string WriteFile(const std::string& strName, const std::string& strBytes)
    {
        const std::string strPath = Library().GetHome() + "/" + strName;
        std::ofstream(strPath, std::ios::binary) << strBytes;
        return strPath;
    }
    static std::string ReadFile(const std::string& strPath)
    {
        std::ifstream in(strPath, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    static std::string FieldOrderPath() { return CPath::MapPath(CFieldOrderFile::kPath); }
    static void WriteOrder(const std::string& strBytes)
    {
        std::ofstream(FieldOrderPath(), std::ios::binary | std::ios::trunc) << strBytes;
    }

    // Files waiting in the MARC load directory.
    static std::vector<std::string> LoadFiles()
    {
        std::vector<std::string> vec;
        std::error_code error;
        for (const auto& entry : fs::directory_iterator(CMarcLoadHeader::GetMarcLoadDirectory().str(), error))
            if (entry.is_regular_file())
                vec.push_back(entry.path().filename().string());
        return vec;
    }
    static long Borrowers()
    {
        CBorrBarcode borrowers;
        borrowers.MustUse(0, 1);
        long n = 0;
        for (int bOn = borrowers.GoTop(); bOn && !borrowers.IsEof(); bOn = borrowers.Skip(1))
            ++n;
        return n;
    }
    static std::string Borrower(const char* pszBarcode, const char* pszField)
    {
        CBorrBarcode borrowers;
        borrowers.MustUse(0, 1);
        if (!borrowers.Seek(borrowers.Key(pszBarcode)))
            return "(none)";
        return borrowers.GetFieldType(pszField) == 'D' ? borrowers.GetDate(pszField).DtoS().str()
                                                        : borrowers.GetString(pszField).AllTrim().str();
    }

    // ---- the dialog as the operator works it ----
    void Open()
    {
        m_pDlg = std::make_unique<CBorrowerLoadDlg>(nullptr, &m_permission);
        ASSERT_TRUE(m_pDlg->Create());
    }
    void TearDown() override
    {
        if (m_pDlg)
            m_pDlg->DestroyWindow();
        m_pDlg.reset();
    }
    CBorrowerLoadDlg& Dlg() { return *m_pDlg; }
    template <class T>
    T& Item(int nID)
    {
        return *GetDlgItemAs<T>(m_pDlg.get(), nID);
    }
    void Type(int nID, const char* pszText) { m_pDlg->SetDlgItemText(nID, pszText); }
    CText Text(int nID) { return m_pDlg->GetDlgItemText(nID); }
    void Choose(int nID, int nIndex)
    {
        Item<CComboBox>(nID).SetCurSel(nIndex);
        m_pDlg->SendMessage(WM_COMMAND, MAKEWPARAM(nID, CBN_SELCHANGE), 0);
    }
    void ChooseFormat(const char* pszNumber)
    {
        auto& combo = Item<CComponentCombo>(IDC_BL_FORMAT);
        ASSERT_TRUE(combo.SelectNumber(pszNumber)) << pszNumber;
        m_pDlg->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_BL_FORMAT, CBN_SELCHANGE), 0);
    }
    void ChooseLocale(long nLocale)
    {
        ASSERT_TRUE(Item<CLocaleCombo>(IDC_BL_LOCALE).SelectValue(nLocale));
        m_pDlg->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_BL_LOCALE, CBN_SELCHANGE), 0);
    }
    long Locale() { return Item<CLocaleCombo>(IDC_BL_LOCALE).GetValue(); }
    void Click(int nID) { m_pDlg->SendMessage(WM_COMMAND, MAKEWPARAM(nID, BN_CLICKED), 0); }
    bool Enabled(int nID) { return m_pDlg->GetDlgItem(nID)->IsWindowEnabled(); }
    // Every setting for a load of the file, type D and category A.
    void Fill(const std::string& strFile, const char* pszFormat = kFixed, long nLocale = 0x409)
    {
        ChooseFormat(pszFormat);
        ChooseLocale(nLocale);
        Choose(IDC_BL_TYPE, 0);
        Choose(IDC_BL_LOANCAT, 0);
        Type(IDC_BL_FILE, strFile.c_str());
    }

    CScriptedUser m_user;
    CPermission m_permission;
    std::unique_ptr<CBorrowerLoadDlg> m_pDlg;
};

} // namespace kel307test
