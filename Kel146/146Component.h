// C146Component: the picture folders under System | Parameters | Glimmet.
// Opens CGlimmetFolderDlg with the build the framework runs as. The host
// owns it and runs it on the UI thread.
#pragma once

#include "KELCPNT/DlgComponent.h"

class C146Component : public CDlgComponent
{
public:
    C146Component();
    ~C146Component() override;

    CText GetAliasPart(unsigned nIndex, unsigned nPart) override;
    unsigned GetAliasPosition(unsigned nIndex) override;

protected:
    CQorDlg* NewDialog() override;
};
