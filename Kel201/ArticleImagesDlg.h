// CArticleImagesDlg: the image files of one article (Images on both article
// pages): a description, the file's full location and its format per image.
// Only references are kept; no picture is opened. The image view lists
// the article images (TYPE "I") of the owner key the caller sets. Every
// change is written while the dialog runs. UI thread, run modally.
//
// CImageFileDlg, the file chooser of its Browse, lives here too: the
// platform's chooser, laid out right to left when the library reads so,
// topmost; it leaves the process's current directory alone.
#pragma once

#include "KelDlg/FileMainDlg.h"
#include "QORDB32/Controls.h"
#include "QORDB32/Text.h"
#include "VUMAX32/LImage.h"
#include "win/FileDialog.h"

class CImageFileDlg : public CFileDialog
{
public:
    explicit CImageFileDlg(CWnd* pParent);
};

class CArticleImagesDlg : public CFileMainDlg
{
public:
    explicit CArticleImagesDlg(CWnd* pParent);
    ~CArticleImagesDlg() override;

    // The owner key (an article's: ARTKEY at full width + SOURCE trimmed);
    // set before the dialog runs. Answers the key it replaces.
    CText SetOwnerKey(const char* pszKey);
    const CText& GetOwnerKey() const { return m_sOwnerKey; }
    CImage& GetImageView() { return *m_pImage; }

    // ---- CFileMainDlg ----
    int OpenFiles() override;
    CWnd* CreateFindDlg() override;
    void Redraw() override;
    void Save() override;
    void SetControls(int nState) override;
    int PreAdd() override;
    int PreDelete() override;
    void EnableBrowse(bool bEnable) override;

    // ---- own ----
    virtual void EnableEditing(bool bOn);

    void OnBrowse();
    void OnLocationLeft();

protected:
    int InitDialog() override;

private:
    // Selects the format named by strExtension (upper-cased); the focus goes
    // to the Format box when there is none of that name.
    void SelectFormat(const CText& strExtension);
    CText Title() const { return m_sImageType + m_sOwnerKey; }

    CText m_sOwnerKey = CText("        ");
    CText m_sImageType = CText("I");
    CImage* m_pImage; // owned
};
