// CUserDefinedDataPage: a page of ten of the borrower's user-defined fields
// (LUdborr PROMPT1 to PROMPT20, reached through the borrower view's links
// "LUdborr->PROMPTn"), each row captioned with the library's prompt for the
// field; a row whose prompt is blank is hidden and keeps its place.
// CUserDefinedDataPage1 holds fields 1 to 10, CUserDefinedDataPage2 11 to
// 20; both are sub-pages of the frame's Special page. The prompts are read
// once, when the page is made. UI thread.
#pragma once

#include "borrowers/BorrowerSubPage.h"

#include "QORDB32/Controls.h"
#include "QORDB32/Text.h"

#include <memory>
#include <utility>
#include <vector>

class CLUdborr;

class CUserDefinedDataPage : public CBorrowerSubPage
{
public:
    static constexpr int kRows = 10;

    ~CUserDefinedDataPage() override;

    // Captions the row of field n with its prompt; false (the row hidden
    // and disabled) when the prompt is blank.
    virtual bool SetupPrompt(CEdit& edit, CStatic& label, int n);
    void Refresh() override;
    void SetEditable(bool bEditable) override;

    // The first field of the page (1 or 11).
    int GetFirstField() const { return m_nFirst; }
    bool IsDefined(int nRow) const { return m_abDefined[nRow]; }
    // The defined rows' values as typed, by field number.
    std::vector<std::pair<int, CText>> GetDefinedValues() const;

protected:
    // anLabels and anEdits: the rows' control ids, top to bottom.
    CUserDefinedDataPage(UINT nIDTemplate, int nFirst, const int* anLabels, const int* anEdits, CWnd* pParent,
                         CBorrowerDetailsDlg* pFrame, int nTab, CThumbButton* pButton);
    void DoDataExchange(CDataExchange* pDX) override;
    int InitDialog() override;

    int m_nFirst;
    const int* m_anLabels;
    const int* m_anEdits;
    CEdit m_aEdits[kRows];
    CStatic m_aLabels[kRows];
    bool m_abDefined[kRows] = {};
    std::unique_ptr<CLUdborr> m_pUdborr; // for the fields' widths
};

class CUserDefinedDataPage1 : public CUserDefinedDataPage
{
public:
    CUserDefinedDataPage1(CWnd* pParent, CBorrowerDetailsDlg* pFrame, int nTab, CThumbButton* pButton);
};

class CUserDefinedDataPage2 : public CUserDefinedDataPage
{
public:
    CUserDefinedDataPage2(CWnd* pParent, CBorrowerDetailsDlg* pFrame, int nTab, CThumbButton* pButton);
};

constexpr UINT IDD_USER_DEFINED_PAGE1 = 15114;
constexpr UINT IDD_USER_DEFINED_PAGE2 = 15115;
