// The scripted user: a test's stand-in for the person at the desk. Installed
// as the user service for its lifetime (the program's service comes back
// when it is destroyed). The test queues answers for the next message boxes
// and handlers for modal dialogs by template id; every box, dialog, beep and
// sound is recorded. A box or dialog the script did not expect fails the test
// (ADD_FAILURE naming it) and gets the neutral answer (IDCANCEL, IDNO, or IDOK
// for an OK-only box), so nothing ever hangs. Answers are given on the
// thread that asks; any thread may ask. Join the workers that may ask before
// the scripted user is destroyed.
#pragma once

#include "win/User.h"

#include <cstddef>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

class CScriptedUser : public IUserService
{
public:
    // One message box that was shown.
    struct CShownBox
    {
        HWND hOwner = nullptr;
        std::string strText;
        std::string strCaption;
        UINT nType = 0;            // the whole style
        int nAnswer = 0;           // what the script answered
        bool bExpected = false;    // false: nothing in the script was waiting for it
        std::thread::id thread;    // the thread that asked

        UINT Icon() const { return nType & MB_ICONMASK; }
        UINT Buttons() const { return nType & MB_TYPEMASK; }
    };
    // One modal dialog that was run.
    struct CShownDialog
    {
        UINT nIDTemplate = 0;
        std::string strCaption;
        INT_PTR nResult = 0;
        bool bExpected = false;
        std::thread::id thread;
    };
    using DialogHandler = std::function<INT_PTR(CWnd* pDialog)>;

    CScriptedUser();
    // Restores the service that was in use before. A scripted answer or
    // handler that was never used fails the test.
    ~CScriptedUser() override;
    CScriptedUser(const CScriptedUser&) = delete;
    CScriptedUser& operator=(const CScriptedUser&) = delete;

    // ---- The script (consumed in order) ----

    // The next message box gets nAnswer, whatever it says.
    CScriptedUser& AnswerMessageBox(int nAnswer);
    // The next message box must have this text (and caption and style, when
    // given); a difference fails the test, the box still gets nAnswer.
    CScriptedUser& ExpectMessageBox(const std::string& strText, int nAnswer,
                                    std::optional<std::string> strCaption = std::nullopt,
                                    std::optional<UINT> nType = std::nullopt);
    // The next modal dialog with this template id runs fnHandler (on the
    // asking thread) with the dialog object; its return is the dialog's result.
    CScriptedUser& OnModal(UINT nIDTemplate, DialogHandler fnHandler);
    // The next modal dialog that no handler of its own template waits for,
    // whatever its template, runs fnHandler (a test that opens components
    // by number without knowing their templates).
    CScriptedUser& OnAnyModal(DialogHandler fnHandler);
    // The next modal dialog with this template id ends with nResult untouched.
    CScriptedUser& AnswerModal(UINT nIDTemplate, INT_PTR nResult);
    // Drops whatever of the script is still unused, without failing.
    void ForgetScript();

    // ---- What happened (copies; any thread) ----

    std::vector<CShownBox> MessageBoxes() const;
    std::vector<CShownDialog> Dialogs() const;
    std::vector<UINT> Beeps() const;
    std::vector<std::string> Sounds() const;
    // The texts the user was told without being asked (Notify), in order.
    std::vector<std::string> Notices() const;
    size_t MessageBoxCount() const;
    // Forgets the records (not the script).
    void ClearRecords();

    // Pumps the UI thread's queue until at least nCount message boxes have
    // been shown or timeoutMs has passed; true when they have.
    bool WaitForMessageBoxes(size_t nCount, unsigned timeoutMs);

    // ---- IUserService ----
    int MessageBox(HWND hOwner, const char* pszText, const char* pszCaption, UINT nType) override;
    void MessageBeep(UINT nType) override;
    void PlaySound(const char* pszFile) override;
    INT_PTR RunModal(const CModalRequest& request) override;
    void Notify(const char* pszText, const char* pszCaption) override;

private:
    struct CBoxAnswer
    {
        int nAnswer = 0;
        std::optional<std::string> strText;
        std::optional<std::string> strCaption;
        std::optional<UINT> nType;
    };

    IUserService* m_pPrevious; // restored by the destructor

    mutable std::mutex m_mutex; // guards every member below
    std::deque<CBoxAnswer> m_queBoxes;
    std::map<UINT, std::deque<DialogHandler>> m_mapDialogs;
    std::deque<DialogHandler> m_queAnyDialogs;  // OnAnyModal
    std::vector<CShownBox> m_vecBoxes;
    std::vector<CShownDialog> m_vecDialogs;
    std::vector<UINT> m_vecBeeps;
    std::vector<std::string> m_vecSounds;
    std::vector<std::string> m_vecNotices;
};
