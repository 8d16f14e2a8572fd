// CResourceBoxDlg: the resource boxes (or, in binder mode, the binders):
// lists them, makes an item into a box through the contents dialog, opens
// the contents of the current box, and empties a box (Delete), which turns
// its copy back into a normal item. UI thread.
#pragma once

#include "KelDlg/FileMainDlg.h"

#include <memory>

class CLGroupl;
class CLBaritem;
class CLBibres;
class CLOverFlw;
class CLGMD;
class CLLucodes;
class CGrOwning;
class CCopyBarcode;
class CResourceBoxListView;

constexpr UINT IDD_RESOURCE_BOX = 15202;
constexpr UINT IDD_RESOURCE_BOX_LIST = 15203;

class CResourceBoxDlg : public CFileMainDlg
{
public:
    static constexpr int IDC_BARCODE = 1000;
    static constexpr int IDC_BINDER_NOTE = 1005;
    static constexpr int IDC_BARCODE_LABEL = 1006;
    static constexpr int IDC_PHYSICAL_LABEL = 1007;
    static constexpr int IDC_TIP_FIND = 1012;
    static constexpr int IDC_TIP_CONTENT = 1013;
    static constexpr int IDC_TIP_ADD = 1014;
    static constexpr int IDC_TIP_DELETE = 1015;
    static constexpr int IDC_CONTENT = 1427;
    static constexpr int IDC_PHYSICAL = 1429;
    static constexpr int IDC_HELP = 57670;

    CResourceBoxDlg(CWnd* pParent, CPermission* pPermission, bool bBinder);
    ~CResourceBoxDlg() override;

    bool IsBinderMode() const { return m_bBinder; }
    CResourceBoxListView* GetBoxList() const { return m_pBoxList.get(); }

    virtual void EnableFields(bool bEnable);

    int OpenFiles() override;
    CWnd* CreateFindDlg() override;
    void Redraw() override;
    void SetControls(int nState) override;
    int PreFind() override;
    int PreDelete() override;
    void EnableBrowse(bool) override {}

    void OnAddBox();
    void OnContent();

protected:
    int InitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    // Runs the contents dialog of strBox; its title from the box's copy.
    void RunContents(const CText& strBox);

    bool m_bBinder;
    CText m_strBarcode;
    int m_bPhysical = 0;

    std::unique_ptr<CLGroupl> m_pGroups;
    std::unique_ptr<CLBaritem> m_pCopies;
    std::unique_ptr<CLBibres> m_pTitles;
    std::unique_ptr<CLOverFlw> m_pOverflow;
    std::unique_ptr<CLGMD> m_pGMD;
    std::unique_ptr<CLLucodes> m_pCodes;
    std::unique_ptr<CGrOwning> m_pOwning;    // empties a box
    std::unique_ptr<CResourceBoxListView> m_pBoxList; // the index view
    std::unique_ptr<CCopyBarcode> m_pCopy;
};
