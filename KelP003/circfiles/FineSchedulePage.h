// CFineSchedulePage: one page of the fine schedule dialog, a file-maintenance
// page over the fine schedules of one kind ("O" overdue loan, "N" new
// membership, "M" membership renewal). The view carries the kind as key
// prefix 0, so that a one-part key is a code within the kind and the same
// code may exist once per kind. The derived pages name their controls and
// the fields they show (SField); showing, saving and the limits of the edits
// are done here from that table. Adding and deleting take the locks and
// change logs of the shared scoped holders (RecordLock.h). UI thread.
#pragma once

#include "KelDlg/FileMainDlg.h"
#include "QORDB32/Text.h"

#include <memory>
#include <vector>

class CLFineSch;
class CThumbButton;

// Template of the find list every page shows.
constexpr UINT IDD_FINESCH_FIND = 15303;
constexpr int IDC_FINESCH_CODE = 1372;
constexpr int IDC_FINESCH_DESC = 1122;

class CFineSchedulePage : public CFileMainDlg
{
public:
    // How a control shows its field.
    enum EFieldKind : int
    {
        FieldText,     // text edit
        FieldMoney,    // CCurrencyEdit, 0 on an empty page
        FieldWhole,    // whole number as text, empty on an empty page
        FieldDays,     // whole number as text, "0" on an empty page
    };
    struct SField
    {
        int nID;
        const char* pszField;
        EFieldKind nKind;
    };

    CFineSchedulePage(UINT nIDTemplate, CWnd* pParent, int nTab, CThumbButton* pButton, const char* pszKind,
                      CPermission* pPermission);
    ~CFineSchedulePage() override;

    const CText& GetKind() const { return m_sKind; }
    CLFineSch* GetTable() const { return m_pTable.get(); }

    int OpenFiles() override;
    CWnd* CreateFindDlg() override;
    void Redraw() override;
    void Save() override;
    void SetControls(int nState) override;
    void EnableBrowse(bool bEnable) override;
    int PreAdd() override;
    int PreDelete() override;

protected:
    void PostInitDialog() override;
    // The page's controls beyond the code, in template order.
    virtual const std::vector<SField>& Fields() const = 0;

private:
    std::unique_ptr<CLFineSch> m_pTable;
    CText m_sKind;
};
