// The field-order editor: its lists as the operator changes them (one
// script through the edge cases), codes that share a display name, and the
// texts OK gives back.
#include "FieldOrderDlg.h"
#include "Kel307Ids.h"

#include "QORDB32/DragListBox.h"
#include "testing/Library.h"
#include "testing/ScreenCheck.h"
#include "testing/ScriptedUser.h"

#include <gtest/gtest.h>

#include <QWidget>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace
{

// Names of the test's field codes.
class CFakeSaver : public IBorrowerSaver
{
public:
    CText GetFieldOrder() override { return "A;B;C;D;"; }
    CText GetFieldCode(int) override { return {}; }
    CText GetFieldName(const char* pszCode) override
    {
        static const std::map<std::string, std::string> names = {
            {"A", "Alpha"}, {"B", "Beta"}, {"C", "Gamma"}, {"D", "Delta"},
            {"X1", "Same"}, {"X2", "Same"}, {"BLANK", "Blank (from the file)"}};
        const auto it = names.find(pszCode);
        return it == names.end() ? CText(pszCode) : CText(it->second);
    }
};

class FieldOrderDlgTest : public CLibraryTest
{
protected:
    // Runs the editor on the two texts; fnScript works it, then OK (true)
    // or Cancel.
    void Run(const char* pszOrder, const char* pszUnavailable, const std::function<bool(CFieldOrderDlg&)>& fnScript)
    {
        CFieldOrderDlg dlg(nullptr, nullptr, pszOrder, pszUnavailable, &m_saver);
        m_user.OnModal(IDD_FIELD_ORDER, [&](CWnd* pWnd) -> INT_PTR {
            auto* pDlg = static_cast<CFieldOrderDlg*>(pWnd);
            const bool bOK = fnScript(*pDlg);
            pDlg->SendMessage(WM_COMMAND, MAKEWPARAM(bOK ? IDOK : IDCANCEL, BN_CLICKED), 0);
            return bOK ? IDOK : IDCANCEL;
        });
        m_nResult = dlg.DoModal();
        m_strOrder = dlg.GetOrderText().str();
        m_strUnavailable = dlg.GetUnavailableText().str();
    }

    static CListBox& List(CFieldOrderDlg& dlg, int nID) { return *GetDlgItemAs<CListBox>(&dlg, nID); }
    static std::vector<std::string> Names(CFieldOrderDlg& dlg, int nID)
    {
        std::vector<std::string> vec;
        CListBox& list = List(dlg, nID);
        for (int i = 0; i < list.GetCount(); ++i)
        {
            CText str;
            list.GetText(i, str);
            vec.push_back(str.str());
        }
        return vec;
    }
    static void Click(CFieldOrderDlg& dlg, int nID) { dlg.SendMessage(WM_COMMAND, MAKEWPARAM(nID, BN_CLICKED), 0); }
    static void Choose(CFieldOrderDlg& dlg, int nID, int nIndex) { List(dlg, nID).SetCurSel(nIndex); }

    using Names_t = std::vector<std::string>;
    CFakeSaver m_saver;
    CScriptedUser m_user;
    INT_PTR m_nResult = 0;
    std::string m_strOrder;
    std::string m_strUnavailable;
};

TEST_F(FieldOrderDlgTest, TheEditorsCommandsThroughTheirEdgeCases)
{
    const std::string strBlank = CText(IDS_BLANK_FIELD, true).str();
    Run("A;BLANK;B;", "C;D;", [&](CFieldOrderDlg& dlg) {
        EXPECT_EQ(Names(dlg, IDC_FO_ORDER), (Names_t{"Alpha", "Blank (from the file)", "Beta"}));
        EXPECT_EQ(Names(dlg, IDC_FO_UNAVAILABLE), (Names_t{"Delta", "Gamma"}));
        EXPECT_EQ(List(dlg, IDC_FO_ORDER).GetHeadings(), CText("Field order"));
        EXPECT_EQ(List(dlg, IDC_FO_UNAVAILABLE).GetHeadings(), CText("Unavailable fields"));

        // Without the needed choice, or at the ends, nothing changes.
        for (int nID : {IDC_FO_UP, IDC_FO_DOWN, IDC_FO_REMOVE, IDC_FO_ADD, IDC_FO_BLANK})
            Click(dlg, nID);
        Choose(dlg, IDC_FO_ORDER, 0);
        Click(dlg, IDC_FO_UP);
        Choose(dlg, IDC_FO_ORDER, 2);
        Click(dlg, IDC_FO_DOWN);
        EXPECT_EQ(Names(dlg, IDC_FO_ORDER), (Names_t{"Alpha", "Blank (from the file)", "Beta"}));
        EXPECT_EQ(List(dlg, IDC_FO_ORDER).GetCurSel(), 2);

        // Blank fields, read or added, are dropped on removal.
        Choose(dlg, IDC_FO_ORDER, 1);
        Click(dlg, IDC_FO_REMOVE);
        Choose(dlg, IDC_FO_ORDER, 1);
        Click(dlg, IDC_FO_BLANK);
        EXPECT_EQ(Names(dlg, IDC_FO_ORDER), (Names_t{"Alpha", strBlank, "Beta"}));
        EXPECT_EQ(List(dlg, IDC_FO_ORDER).GetCurSel(), 1);
        Click(dlg, IDC_FO_REMOVE);
        EXPECT_EQ(Names(dlg, IDC_FO_ORDER), (Names_t{"Alpha", "Beta"}));
        EXPECT_EQ(Names(dlg, IDC_FO_UNAVAILABLE), (Names_t{"Delta", "Gamma"}));

        // A removed field goes to its sorted place, an added one to the end.
        Choose(dlg, IDC_FO_ORDER, 1);
        Click(dlg, IDC_FO_REMOVE);
        EXPECT_EQ(Names(dlg, IDC_FO_UNAVAILABLE), (Names_t{"Beta", "Delta", "Gamma"}));
        Choose(dlg, IDC_FO_ORDER, 0);
        Choose(dlg, IDC_FO_UNAVAILABLE, 2);
        Click(dlg, IDC_FO_ADD);
        Choose(dlg, IDC_FO_UNAVAILABLE, 1);
        dlg.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_FO_UNAVAILABLE, LBN_DBLCLK), 0);
        EXPECT_EQ(Names(dlg, IDC_FO_ORDER), (Names_t{"Alpha", "Gamma", "Delta"}));
        EXPECT_EQ(Names(dlg, IDC_FO_UNAVAILABLE), (Names_t{"Beta"}));
        EXPECT_EQ(List(dlg, IDC_FO_UNAVAILABLE).GetCurSel(), LB_ERR);
        EXPECT_EQ(List(dlg, IDC_FO_ORDER).GetCurSel(), 0);

        // Dragging: onto the entry below or itself changes nothing, onto the
        // first makes it first.
        auto& order = *GetDlgItemAs<CDragListBox>(&dlg, IDC_FO_ORDER);
        EXPECT_EQ(order.Drop(0, 1), LB_ERR);
        EXPECT_EQ(order.Drop(1, 1), LB_ERR);
        EXPECT_EQ(order.Drop(1, -1), LB_ERR);
        EXPECT_EQ(Names(dlg, IDC_FO_ORDER), (Names_t{"Alpha", "Gamma", "Delta"}));
        EXPECT_EQ(order.Drop(2, 0), 0);
        EXPECT_EQ(order.GetCurSel(), 0);
        EXPECT_EQ(order.Drop(0, 2), 1);
        EXPECT_EQ(Names(dlg, IDC_FO_ORDER), (Names_t{"Alpha", "Delta", "Gamma"}));

        // Move down and up carry the choice.
        Choose(dlg, IDC_FO_ORDER, 0);
        Click(dlg, IDC_FO_DOWN);
        EXPECT_EQ(Names(dlg, IDC_FO_ORDER), (Names_t{"Delta", "Alpha", "Gamma"}));
        EXPECT_EQ(List(dlg, IDC_FO_ORDER).GetCurSel(), 1);

        // Remove all; a blank into the empty list goes to the top, chosen;
        // with entries but no choice, Add blank does nothing.
        Click(dlg, IDC_FO_REMOVE_ALL);
        EXPECT_EQ(Names(dlg, IDC_FO_ORDER), Names_t{});
        EXPECT_EQ(Names(dlg, IDC_FO_UNAVAILABLE), (Names_t{"Alpha", "Beta", "Delta", "Gamma"}));
        Click(dlg, IDC_FO_BLANK);
        EXPECT_EQ(List(dlg, IDC_FO_ORDER).GetCurSel(), 0);
        Choose(dlg, IDC_FO_UNAVAILABLE, 0);
        Click(dlg, IDC_FO_ADD);
        Choose(dlg, IDC_FO_ORDER, -1);
        Click(dlg, IDC_FO_BLANK);
        EXPECT_EQ(Names(dlg, IDC_FO_ORDER), (Names_t{strBlank, "Alpha"}));

        auto* pWindow = static_cast<QWidget*>(dlg.GetNativeWidget());
        screencheck::Show(pWindow);
        EXPECT_FALSE(screencheck::SaveScreenshot(pWindow, "field-order-editor").empty());
        EXPECT_TRUE(screencheck::FitsScreen(pWindow)) << pWindow->width() << "x" << pWindow->height();
        for (const std::string& strFault : screencheck::LayoutFaults(pWindow))
            ADD_FAILURE() << strFault;
        for (const std::string& strFault : screencheck::ControlFaults(pWindow))
            ADD_FAILURE() << strFault;
        return true;
    });
    EXPECT_EQ(m_nResult, IDOK);
    // Line 2 in the order of the names, not of the codes.
    EXPECT_EQ(m_strOrder, "BLANK;A;");
    EXPECT_EQ(m_strUnavailable, "B;D;C;");
}

TEST_F(FieldOrderDlgTest, FieldsOfOneNameKeepTheirCodes)
{
    Run("X1;X2;", "", [](CFieldOrderDlg& dlg) {
        EXPECT_EQ(Names(dlg, IDC_FO_ORDER), (Names_t{"Same", "Same"}));
        Choose(dlg, IDC_FO_ORDER, 1);
        Click(dlg, IDC_FO_REMOVE);
        return true;
    });
    EXPECT_EQ(m_strOrder, "X1;");
    EXPECT_EQ(m_strUnavailable, "X2;");
}

TEST_F(FieldOrderDlgTest, ReadingStopsAtTheFirstEmptyCodeAndCancelGivesNothing)
{
    Run("A;;B;", ";C;", [](CFieldOrderDlg& dlg) {
        EXPECT_EQ(Names(dlg, IDC_FO_ORDER), (Names_t{"Alpha"}));
        EXPECT_EQ(Names(dlg, IDC_FO_UNAVAILABLE), Names_t{});
        return true;
    });
    EXPECT_EQ(m_strOrder, "A;");
    EXPECT_EQ(m_strUnavailable, "");

    Run("A;", "B;", [](CFieldOrderDlg& dlg) {
        Click(dlg, IDC_FO_REMOVE_ALL);
        return false;
    });
    EXPECT_EQ(m_nResult, IDCANCEL);
}

} // namespace
