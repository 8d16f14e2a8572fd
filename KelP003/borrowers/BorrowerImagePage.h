// CBorrowerImagePage: the Other page's "Image" sub-page: the name of the
// borrower's picture file, which must lie in the library's borrower image
// directory, and the picture itself. Browse chooses the file with the
// platform's file chooser, opened in that directory; the process's current
// directory is never changed (it is the library home of every thread). The
// frame's SaveOtherPage writes the name. UI thread.
#pragma once

#include "borrowers/BorrowerSubPage.h"

#include "QORDB32/Controls.h"
#include "QORDB32/QorButton.h"
#include "desk/Img.h"

class CBorrowerImagePage : public CBorrowerSubPage
{
public:
    static constexpr int IDC_PICTURE = 1008;
    static constexpr int IDC_BROWSE = 1036;
    static constexpr int IDC_FILE = 1048;

    CBorrowerImagePage(CWnd* pParent, CBorrowerDetailsDlg* pFrame, int nTab, CThumbButton* pButton);
    ~CBorrowerImagePage() override;

    void Refresh() override;
    void SetEditable(bool bEditable) override;

    CImg& GetPicture() { return m_img; }
    // How often the picture was given a new file (a reload).
    int GetPictureLoads() const { return m_nPictureLoads; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    int InitDialog() override;
    void OnBrowse();

    CEdit m_editFile;
    CQorButton m_btnBrowse;
    CImg m_img;
    int m_nPictureLoads = 0;
};
