// CBorrowerAddressPage: the frame's Address page: the borrower's mailing
// title, postal address, postcode, contact, e-mail and phones, read from
// the frame's borrower view (which takes them from the borrower's family
// or non-student address record, see LBorrow.h). A student (the frame's
// parent-phones flag) has his father's and mother's work phones where
// anyone else has a fax number; the "Fax" pair sits on the line of the
// "Father Work" pair. The page shows and edits; the frame's save writes
// the values (GetValues). UI thread.
#pragma once

#include "borrowers/BorrowerDataPage.h"

#include "QORDB32/Text.h"

class CBorrowerAddressPage : public CBorrowerDataPage
{
public:
    static constexpr int IDC_TITLE = 1013;
    static constexpr int IDC_ADDRESS = 1015;
    static constexpr int IDC_POSTCODE = 1020;
    static constexpr int IDC_CONTACT = 1056;
    static constexpr int IDC_EMAIL = 1057;
    static constexpr int IDC_EMAIL_LABEL = 1087;
    static constexpr int IDC_PHONE = 1053;
    static constexpr int IDC_FATHER_WORK = 1084;
    static constexpr int IDC_FATHER_WORK_LABEL = 1085;
    static constexpr int IDC_FAX = 1055;
    static constexpr int IDC_FAX_LABEL = 1086;
    static constexpr int IDC_MOTHER_WORK = 1083;
    static constexpr int IDC_MOTHER_WORK_LABEL = 1088;

    CBorrowerAddressPage(CBorrowerDetailsDlg* pFrame, int nTab, CThumbButton* pButton);
    ~CBorrowerAddressPage() override;

    // ---- own operations, in this order --------------------------------------
    virtual void ShowFamilyFields(bool bFamily);
    virtual void Refresh();
    void Load(long nRecNo, bool bForce) override;
    void SetEditable(bool bEditable) override;

    // The values as the controls hold them (for the frame's save).
    struct SValues
    {
        CText strTitle, strAddress, strPostcode, strContact, strEmail, strPhone, strFatherWork, strFax, strMotherWork;
    };
    SValues GetValues();

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    int InitDialog() override;

private:
    SValues m_values;
    int m_nForceLayout = 1;
};
