// C057Component: the host's menu entry that opens the circulation desk in
// loans mode. The host owns it and runs it on the
// UI thread; the component keeps no state, it only makes the desk dialog.
// It also gives the host the "Circulation" folder of the navigate screen.
#pragma once

#include "KELCPNT/DlgComponent.h"
#include "KELCPNT/Interfaces.h"

class C057Component : public CDlgComponent, public INavigateComponent
{
public:
    explicit C057Component(CQorDlg* pOwner = nullptr, int n = 2);
    ~C057Component() override;

    CText GetAliasPart(unsigned nIndex, unsigned nPart) override;
    unsigned GetAliasPosition(unsigned nIndex) override;
    // -1 for every entry: the desk chooses its own page.
    int GetAliasStartDlg(unsigned nIndex) override;

    // "INavigateComponent" and "ICustomFolder" here, other names as the
    // framework answers.
    void* ConvertTo(const char* pszName) override;

    // ICustomFolder: one folder, index 0, "Circulation" at position 10.
    unsigned GetFolderPosition(unsigned nIndex) override;
    bool IsFolderIndex(unsigned nIndex) override;
    int GetFolderImage(unsigned nIndex) override;
    CText GetFolderName(unsigned nIndex) override;

protected:
    CQorDlg* NewDialog() override;
};
