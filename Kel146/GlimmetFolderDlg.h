// CGlimmetFolderDlg: the folders of the picture browsing (template 14600),
// a list-and-edit dialog over the folder table. The folder list shows each
// folder's caption family tree, sorted; Previous and Next follow it. Left
// of the form a column of up to four thumbnails shows the pictures of the
// current folder's picture family tree, read from Glimmet\Image in the
// library home. CAddGlimmetFolderDlg (template 14603) asks for the caption
// of a new folder; CGlimmetFolderListDlg (template 14601) is the folder
// list. UI thread.
#pragma once

#include "KelDlg/FileMainDlg.h"
#include "KelDlg/FindDlg.h"
#include "KelDlg/LookUpEdit.h"
#include "QORDB32/Controls.h"
#include "QORDB32/ImageFrame.h"
#include "QORDB32/QorButton.h"
#include "VUMAX32/LGlimmet.h"
#include "VUMAX32/LSubhead.h"

#include <array>
#include <memory>
#include <vector>

class CAddGlimmetFolderDlg : public CQorDlg
{
public:
    // strInto: the caption family tree of the folder added into.
    CAddGlimmetFolderDlg(const CText& strInto, CWnd* pParent);
    const CText& GetInto() const { return m_strInto; }
    // The caption entered, trimmed, once OK closed the dialog.
    const CText& GetCaption() const { return m_strCaption; }

protected:
    int InitDialog() override;
    void OnOK() override;

private:
    void OnCaptionChanged();

    CText m_strInto;
    CText m_strCaption;
};

// Lists every folder (a library has tens of them, not thousands), sorted by
// the text of its lines.
class CGlimmetFolderListDlg : public CFindDlg
{
public:
    explicit CGlimmetFolderListDlg(CWnd* pParent);

    void FillListBox() override;
    int GoTo(long nRecNo, int bNotify = 0) override;

    // The selected line (-1 none) and the record of a line (-1 none).
    int GetSelectedLine() const;
    long GetLineRecNo(int nLine) const;
    // The line of a record (-1 none).
    int GetLineOf(long nRecNo) const;
    // Selects the line; false when there is no such line.
    bool SelectLine(int nLine);
};

class CGlimmetFolderDlg : public CFileMainDlg
{
public:
    static constexpr int kThumbnails = 4;
    // Side and step of the thumbnails, in pixels at the template's size.
    static constexpr int kThumbSide = 74;
    static constexpr int kThumbStep = 85;
    // The build whose folders are coded from the seed "A".
    static constexpr unsigned kBuildLetterCodes = 0x200;

    // nBuild: the framework's current build value, kept.
    CGlimmetFolderDlg(CWnd* pParent, CPermission* pPermission, unsigned nBuild);
    ~CGlimmetFolderDlg() override;

    void Size(int nStep) override;
    int OpenFiles() override;
    CWnd* CreateFindDlg() override;
    void Redraw() override;
    void Save() override;
    void SetControls(int nState) override;
    int PreAdd() override;
    int PreDelete() override;
    // Shows the record and selects its line of the folder list.
    int GoTo(long nRecNo) override;
    void EnableBrowse(bool bEnable) override;
    virtual void EnableFields(bool bEnable);

    // The picture names of a CAPTION_FAMILY_TREE_PLUS_PICTURE_FAMILY_TREE
    // value: what follows its first 0x1E, cut at every further 0x1E; none
    // when it holds no 0x1E.
    static std::vector<CText> PictureNames(const CText& strValue);
    // Side and step of the thumbnails at size step nStep, whole pixels
    // rounded up.
    static int ThumbSide(int nStep);
    static int ThumbStep(int nStep);

    const CImageFrame& GetThumbnail(int k) const { return *m_apThumbs[static_cast<std::size_t>(k)]; }
    bool IsThumbnailShown(int k) const { return m_abShown[static_cast<std::size_t>(k)]; }
    unsigned GetBuild() const { return m_nBuild; }
    CLGlimmet& GetFolders() { return m_folders; }
    CGlimmetFolderListDlg* GetFolderList() const { return m_pFolderList; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    int InitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    void OnDeleteFolder();
    void OnPreviousFolder();
    void OnNextFolder();
    void Step(int nLines);
    void OnClearAll();
    // Places the thumbnails below the anchor at the side and step given.
    void PlaceThumbnails(int nSide, int nStep);
    // Empties the thumbnails, then loads those of the current folder.
    void LoadThumbnails();
    // Marks the folders above the current one used (the root stays unused).
    void MarkAncestorsUsed();

    unsigned m_nBuild;
    CLGlimmet m_folders;
    CGlimmetParent m_parents;
    CGlimmetCode m_codes;
    CTopicCode m_topicCodes;
    CTopicName m_topicNames;
    CLookUpEdit m_edTopic;
    CEdit m_edCaption;
    CEdit m_edPicture;
    CQorButton m_btnSearch;
    CQorButton m_btnClearAll;
    CGlimmetFolderListDlg* m_pFolderList = nullptr;  // owned by the base
    std::array<std::unique_ptr<CImageFrame>, kThumbnails> m_apThumbs;
    std::array<bool, kThumbnails> m_abShown{};
    CText m_strCode;
    CText m_strCaption;
    CText m_strPicture;
    int m_nUsed = 0;
};
