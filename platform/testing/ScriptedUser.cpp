// The scripted user (ScriptedUser.h): answers from the test's script on the
// asking thread, records everything, fails the test on the unexpected.
#include "testing/ScriptedUser.h"

#include "win/Wnd.h"

#include <gtest/gtest.h>

namespace
{
// The answer of a user who just closes the box.
int NeutralAnswer(UINT nType)
{
    // The mask strips icon and other flags, so MB_YESNO with MB_ICONQUESTION still counts as
    // MB_YESNO and gives IDNO, since such a box has no Cancel button.
    switch (nType & MB_TYPEMASK)
    {
    case MB_OK:
        return IDOK;
    case MB_YESNO:
        return IDNO;
    default:
        return IDCANCEL;
    }
}

// A std::string must not be built from a null pointer, so null text or caption is recorded as
// empty.
const char* Safe(const char* psz)
{
    return psz ? psz : "";
}
} // namespace

// SetUserService hands back the service it replaces; nested scripted users must end in reverse
// order, or the wrong service is put back.
CScriptedUser::CScriptedUser() : m_pPrevious(SetUserService(this)) {}

CScriptedUser::~CScriptedUser()
{
    // Put back first, so questions asked from here on go to the earlier service while the
    // leftovers are reported.
    SetUserService(m_pPrevious);
    std::lock_guard lock(m_mutex);
    for (const CBoxAnswer& a : m_queBoxes)
        ADD_FAILURE() << "scripted message box never shown: answer " << a.nAnswer
                      << (a.strText ? ", text \"" + *a.strText + "\"" : std::string());
    // A template's queue stays in the map once its handlers are used up, so an empty queue is no
    // leftover.
    for (const auto& [nID, que] : m_mapDialogs)
        if (!que.empty())
            ADD_FAILURE() << "scripted modal dialog " << nID << " never run (" << que.size() << " handler(s) left)";
    if (!m_queAnyDialogs.empty())
        ADD_FAILURE() << "scripted modal dialog of any template never run (" << m_queAnyDialogs.size()
                      << " handler(s) left)";
}

CScriptedUser& CScriptedUser::AnswerMessageBox(int nAnswer)
{
    std::lock_guard lock(m_mutex);
    // The three unset values make MessageBox skip its comparisons of text, caption and style.
    m_queBoxes.push_back(CBoxAnswer{nAnswer, std::nullopt, std::nullopt, std::nullopt});
    return *this;
}

CScriptedUser& CScriptedUser::ExpectMessageBox(const std::string& strText, int nAnswer,
                                               std::optional<std::string> strCaption, std::optional<UINT> nType)
{
    std::lock_guard lock(m_mutex);
    m_queBoxes.push_back(CBoxAnswer{nAnswer, strText, std::move(strCaption), nType});
    return *this;
}

CScriptedUser& CScriptedUser::OnModal(UINT nIDTemplate, DialogHandler fnHandler)
{
    std::lock_guard lock(m_mutex);
    // Handlers for one template queue up: the first registered runs for the first dialog, the
    // second for the next.
    m_mapDialogs[nIDTemplate].push_back(std::move(fnHandler));
    return *this;
}

CScriptedUser& CScriptedUser::OnAnyModal(DialogHandler fnHandler)
{
    std::lock_guard lock(m_mutex);
    m_queAnyDialogs.push_back(std::move(fnHandler));
    return *this;
}

CScriptedUser& CScriptedUser::AnswerModal(UINT nIDTemplate, INT_PTR nResult)
{
    // The handler ignores the dialog object, so its controls are not touched.
    return OnModal(nIDTemplate, [nResult](CWnd*) { return nResult; });
}

void CScriptedUser::ForgetScript()
{
    std::lock_guard lock(m_mutex);
    // What was already shown stays in the records; ClearRecords is the counterpart for those.
    m_queBoxes.clear();
    m_mapDialogs.clear();
    m_queAnyDialogs.clear();
}

std::vector<CScriptedUser::CShownBox> CScriptedUser::MessageBoxes() const
{
    std::lock_guard lock(m_mutex);
    return m_vecBoxes;
}

std::vector<CScriptedUser::CShownDialog> CScriptedUser::Dialogs() const
{
    std::lock_guard lock(m_mutex);
    return m_vecDialogs;
}

std::vector<UINT> CScriptedUser::Beeps() const
{
    std::lock_guard lock(m_mutex);
    return m_vecBeeps;
}

std::vector<std::string> CScriptedUser::Sounds() const
{
    std::lock_guard lock(m_mutex);
    return m_vecSounds;
}

size_t CScriptedUser::MessageBoxCount() const
{
    std::lock_guard lock(m_mutex);
    return m_vecBoxes.size();
}

void CScriptedUser::ClearRecords()
{
    std::lock_guard lock(m_mutex);
    m_vecBoxes.clear();
    m_vecDialogs.clear();
    m_vecBeeps.clear();
    m_vecSounds.clear();
    m_vecNotices.clear();
}

bool CScriptedUser::WaitForMessageBoxes(size_t nCount, unsigned timeoutMs)
{
    // nCount is the total since the last ClearRecords: with two boxes already recorded, waiting
    // for one more takes 3. The mutex is locked just for each count, not while pumping, so a box
    // shown by a pumped message can be recorded.
    return PumpMessagesUntil([&] { return MessageBoxCount() >= nCount; }, timeoutMs);
}

int CScriptedUser::MessageBox(HWND hOwner, const char* pszText, const char* pszCaption, UINT nType)
{
    CShownBox box;
    box.hOwner = hOwner;
    box.strText = Safe(pszText);
    box.strCaption = Safe(pszCaption);
    box.nType = nType;
    box.thread = std::this_thread::get_id();

    std::optional<CBoxAnswer> answer;
    {
        // Taking the answer and recording the box under one lock keeps both in the same order when
        // several threads ask at once.
        std::lock_guard lock(m_mutex);
        if (!m_queBoxes.empty())
        {
            // The answer is used up even if the text turns out to differ; it is not kept for a
            // later box that might match.
            answer = std::move(m_queBoxes.front());
            m_queBoxes.pop_front();
        }
        box.bExpected = answer.has_value();
        box.nAnswer = answer ? answer->nAnswer : NeutralAnswer(nType);
        m_vecBoxes.push_back(box);
    }
    // Failures are reported outside the lock: gtest may call back into us.
    if (!answer)
        ADD_FAILURE() << "unexpected message box: caption \"" << box.strCaption << "\", text \"" << box.strText
                      << "\", style 0x" << std::hex << nType << std::dec << "; answered " << box.nAnswer;
    else
    {
        // Each value is compared on its own, so one box can report up to three differences. The
        // scripted answer is returned all the same.
        if (answer->strText && *answer->strText != box.strText)
            ADD_FAILURE() << "message box text: expected \"" << *answer->strText << "\", shown \"" << box.strText << "\"";
        if (answer->strCaption && *answer->strCaption != box.strCaption)
            ADD_FAILURE() << "message box caption: expected \"" << *answer->strCaption << "\", shown \"" << box.strCaption
                          << "\" (text \"" << box.strText << "\")";
        if (answer->nType && *answer->nType != nType)
            ADD_FAILURE() << "message box style: expected 0x" << std::hex << *answer->nType << ", shown 0x" << nType
                          << std::dec << " (text \"" << box.strText << "\")";
    }
    return box.nAnswer;
}

std::vector<std::string> CScriptedUser::Notices() const
{
    std::lock_guard lock(m_mutex);
    return m_vecNotices;
}

void CScriptedUser::Notify(const char* pszText, const char*)
{
    std::lock_guard lock(m_mutex);
    // A notice needs no script and cannot fail the test; its caption is not recorded.
    m_vecNotices.emplace_back(pszText ? pszText : "");
}

void CScriptedUser::MessageBeep(UINT nType)
{
    std::lock_guard lock(m_mutex);
    m_vecBeeps.push_back(nType);
}

void CScriptedUser::PlaySound(const char* pszFile)
{
    if (!pszFile || !*pszFile)
        return; // a stop: nothing to record
    std::lock_guard lock(m_mutex);
    m_vecSounds.emplace_back(pszFile);
}

INT_PTR CScriptedUser::RunModal(const CModalRequest& request)
{
    // The handler is moved out under the lock but run after it is released: it may show message
    // boxes or further dialogs, which come back into this object and lock m_mutex again.
    DialogHandler fnHandler;
    {
        std::lock_guard lock(m_mutex);
        // A handler for this very template goes before one from OnAnyModal. Looking it up with
        // find avoids leaving an empty queue for each unknown template.
        auto it = m_mapDialogs.find(request.nIDTemplate);
        if (it != m_mapDialogs.end() && !it->second.empty())
        {
            fnHandler = std::move(it->second.front());
            it->second.pop_front();
        }
        else if (!m_queAnyDialogs.empty())
        {
            fnHandler = std::move(m_queAnyDialogs.front());
            m_queAnyDialogs.pop_front();
        }
    }
    CShownDialog shown;
    shown.nIDTemplate = request.nIDTemplate;
    shown.strCaption = request.strCaption;
    shown.thread = std::this_thread::get_id();
    // An empty std::function in the script counts as no handler, so the dialog is reported as
    // unexpected.
    shown.bExpected = static_cast<bool>(fnHandler);
    // When the request carries fnScripted, that function receives the handler and supplies the
    // result; otherwise the handler is called directly with the dialog.
    if (!fnHandler)
    {
        shown.nResult = IDCANCEL;
        ADD_FAILURE() << "unexpected modal dialog: template " << request.nIDTemplate << ", caption \"" << request.strCaption
                      << "\"; answered IDCANCEL";
    }
    else
        shown.nResult = request.fnScripted ? request.fnScripted(fnHandler) : fnHandler(request.pDialog);
    // Recorded once the handler has returned and the result is known, so a dialog opened from
    // within a handler stands before the outer one in Dialogs().
    std::lock_guard lock(m_mutex);
    m_vecDialogs.push_back(shown);
    return shown.nResult;
}
