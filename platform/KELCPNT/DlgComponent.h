// CDlgComponent: the base of components that open a dialog. The host places
// a dialog component in its menu by its aliases (index 0, 1 ... until the
// position is 0xFFFFFFFF) and runs it with Do(true) on the UI thread: the
// framework's Run asks the class for its main dialog (NewDialog), shows it
// until the user closes it and deletes it. A class that cannot give its
// dialog returns null from NewDialog, after SetReason when it has a reason
// of its own; the run then fails with that reason.
// A component whose main dialog is modeless (m_bModeless) opens it and
// returns at once: the dialog stays open beside the rest of the program
// and is deleted when it closes (CDlgControl::Adopt); while one of its
// template is open, running the component again brings that one forward.
// Dialogs live on the UI thread: run a dialog component with Do(true) there.
#pragma once

#include "KELCPNT/QorComponent.h"

#include <atomic>
#include <memory>
#include <string>

class CQorDlg;

class CDlgComponent : public CQorComponent
{
public:
    // pOwner and n: as the class's constructor received them (null and 2 from
    // GetMenuComponent); bDialog true.
    CDlgComponent(const char* pszNumber, int nFlags, CQorDlg* pOwner, int n, bool bDialog);
    ~CDlgComponent() override;

    using CQorComponent::GetAliasPart;
    using CQorComponent::GetAliasPosition;
    using CQorComponent::GetAliasStartDlg;

    // Number of main dialogs of this component now open (modeless ones
    // until they close).
    virtual int GetDecRunning();
    // Menu entry nIndex of the component: part 0 menu, 1 submenu, 2 item
    // ("{HIDDEN}" as the menu keeps the entry out of the menu); empty by
    // default.
    virtual CText GetAliasPart(unsigned nIndex, unsigned nPart);
    // Position of menu entry nIndex; 0xFFFFFFFF: no such entry (the default).
    virtual unsigned GetAliasPosition(unsigned nIndex);
    // Dialog page to start on for menu entry nIndex; 0 by default.
    virtual int GetAliasStartDlg(unsigned nIndex);
    // Asks the open dialog to finish at its next chance: raises the abort
    // flag without closing anything.
    virtual void SoftAbort();

    // Offered here (IsRunnable) only while the library's flag setting
    // pszSetting is bValue, as the settings read afresh say; a class's
    // constructor sets it. Being a setting and not code of the class, the
    // host's menu manifest carries it, and the menu asks it without loading
    // the module. A class that overrides IsRunnable still calls this one.
    void OfferOnlyWhen(const char* pszSetting, bool bValue);
    // The condition; false when the component has none.
    bool GetOfferCondition(std::string& strSetting, bool& bValue) const;
    // Offered here only while the device pszDevice answers, asked by name
    // (DeviceProbes.h) after the setting; its probe's exception is this
    // component's. As the setting, the manifest carries it.
    void OfferOnlyWithDevice(const char* pszDevice);
    // The device; false when the component has none.
    bool GetDeviceCondition(std::string& strDevice) const;
    bool IsRunnable() override;

    // Shows and deletes a dialog made by NewDialog; returns when it closed.
    // The framework's own runs it modally (DoModal) and deletes it; a test
    // may install another, null restores the framework's. UI thread.
    using DialogRunner = void (*)(CQorDlg* pDlg);
    static DialogRunner SetDialogRunner(DialogRunner pfnRunner);

    CQorDlg* GetOwner() const { return m_pOwner; }
    int GetOwnerInt() const { return m_nOwnerInt; }

    // The dialog's main run: NewDialog, shown until closed (modeless: shown,
    // or the open one brought forward). m_bSucceeded 1 when the dialog was
    // shown, 0 with a reason when there was none or it could not open.
    void Run() override;

    static constexpr unsigned NoPosition = 0xFFFFFFFF;

protected:
    // The main dialog is modeless; set by the class's constructor.
    bool m_bModeless = false;

    // The component's main dialog, constructed with m_DlgPermission; the
    // framework shows and deletes it. Null when none could be made.
    virtual CQorDlg* NewDialog();

private:
    // Opens pDlg modeless and hands it to CDlgControl.
    void RunModeless(CQorDlg* pDlg);

    CQorDlg* m_pOwner;
    int m_nOwnerInt;
    std::string m_strOfferSetting; // empty: offered whatever the settings say
    std::string m_strOfferDevice;  // empty: offered whatever devices there are
    bool m_bOfferValue = true;
    // Shared with the close of a modeless dialog, which may come after the
    // component is gone.
    std::shared_ptr<std::atomic<int>> m_pOpenDialogs = std::make_shared<std::atomic<int>>(0);
};
