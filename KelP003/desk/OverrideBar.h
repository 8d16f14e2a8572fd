// COverrideBar: the prompt bar that the circulation desk lays over its
// message area while a prompt (CCirculationPrompt) waits for the operator:
// the prompt's two message lines beside its icon, a first button that lets
// the transaction go on (Override, or Renew) and a second that stops it
// (Finish). The bar never answers the prompt itself: its buttons post the
// two messages it was given to the desk, which writes the answer, sets the
// raiser's event and closes the bar. A modeless child of the desk, made and
// destroyed by it on the UI thread.
#pragma once

#include "desk/BarcodeButton.h"

#include "QORDB32/Controls.h"
#include "QORDB32/QorDlg.h"

#include <list>

class CCirculationPrompt;

class COverrideBar : public CQorDlg
{
public:
    static constexpr int IDC_ICON = 1079;
    static constexpr int IDC_MESSAGE = 1022;
    static constexpr int IDC_OVERRIDE_TIP = 1003;
    static constexpr int IDC_FINISH_TIP = 1015;

    // nOverride, nFinish: posted to pDesk for the first and the second
    // button. pPrompt is not owned. The window is created at once.
    COverrideBar(UINT nOverride, UINT nFinish, CWnd* pDesk, CCirculationPrompt* pPrompt);
    ~COverrideBar() override;

    static UINT TemplateId();

    // Line 1, and line 2 below it unless empty (null counts as empty).
    virtual void SetMessage(const char* pszLine1, const char* pszLine2);
    // The first button for a loan renewal (0), a membership renewal (1) or
    // an override (any other value).
    virtual void SetOverrideMode(int nMode);
    virtual void ResetFinishButton();
    // Shows the first button unless it is disabled in self-circulation mode.
    virtual void ShowOverrideButton();

    CText GetMessage1() const { return m_sMessage1; }
    CText GetMessage2() const { return m_sMessage2; }
    CCirculationPrompt* GetPrompt() const { return m_pPrompt; }
    void SetSelfCirculation(bool b) { m_bSelfCirculation = b; }

    CStatic m_stMessage;
    CBarcodeButton m_btnFinish;
    CStatic m_stFinishTip;
    CBarcodeButton m_btnOverride;
    CStatic m_stOverrideTip;
    CStatic m_stIcon;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    int InitDialog() override;
    // The first button: posts the override message to the desk.
    void OnOK() override;
    // The second button: posts the finish message to the desk.
    void OnCancel() override;

    LRESULT OnBarcodeButton(WPARAM wParam, LPARAM lParam);
    LRESULT OnBarcodeText(WPARAM wParam, LPARAM lParam);
    // In self-circulation mode an unattended prompt is answered Finish.
    LRESULT OnTimerMessage(WPARAM wParam, LPARAM lParam);

private:
    // Resets both buttons, posts nMessage to the desk and stops the timer.
    void Answer(UINT nMessage);

    CText m_sMessage1;
    CText m_sMessage2;
    CWnd* m_pDesk;                    // not owned
    UINT m_nOverrideMessage;
    UINT m_nFinishMessage;
    CCirculationPrompt* m_pPrompt;    // not owned
    bool m_bSelfCirculation = false;
    std::list<int> m_lstButtonIds;    // the hot-key buttons: 1, then 2
    CText m_sKeys;                    // keys typed on either button
};
