// C077Component: the menu component of the fine receipt. From the menu it
// opens the receipt dialog (FineReceiptDlg.h); the desk's fines panel sets
// a receipt and copies through IPrintFineReceipt first, and the dialog then
// prints that receipt at once and closes itself.
#pragma once

#include "circfiles/PrintFineReceipt.h"
#include "KELCPNT/DlgComponent.h"

struct SReportComponent;

class C077Component : public CDlgComponent, public virtual IPrintFineReceipt
{
public:
    explicit C077Component(CQorDlg* pOwner = nullptr, int n = 2);
    ~C077Component() override;

    CText GetAliasPart(unsigned nIndex, unsigned nPart) override;
    unsigned GetAliasPosition(unsigned nIndex) override;
    void* ConvertTo(const char* pszName) override;

    void SetReceipt(const char* pszReceipt) override;
    void SetCopies(int nCopies) override;
    const CText& GetReceipt() const { return m_sReceipt; }
    int GetCopies() const { return m_nCopies; }

    static const SReportComponent& Definition();

protected:
    CQorDlg* NewDialog() override;

private:
    CText m_sReceipt;
    int m_nCopies = 1;
};
