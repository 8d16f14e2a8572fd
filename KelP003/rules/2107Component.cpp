/*
 * Turns the detail's inter-library code into one line naming the library, which goes to the
 * detail's messages or into a prompt. Without a code it does nothing.
 */
#include "rules/2107Component.h"

#include "desk/ReturnDetail.h"
#include "rules/CirculationPrompt.h"

#include "VUMAX32/LILL.h"

namespace {

constexpr unsigned IDS_RETURN_TO = 302;
constexpr const char* kInterLibrarySound = "InterlibReturn.wav";

} // namespace

C2107Component::C2107Component() : CReturnWorker("2107") {}

C2107Component::~C2107Component() = default;

void C2107Component::ApplyRule(bool&, CText&)
{
    CReturnDetail& detail = *GetReturnDetail();
    CILLCode codes;
    codes.MustUse(0, 1);
    const CText strCode = detail.GetIllCode();
    if (strCode.IsEmpty())
        return;
    CText strLibrary;
    // A code not found leaves the library empty; the notice still goes out.
    if (codes.Seek(codes.Key(strCode.c_str())))
        strLibrary = codes.GetString("LLibrary->LIBRARY").AllTrim();
    const CText strLine = CText(IDS_RETURN_TO, true) + " " + strLibrary;
    if (!HasWindow())
    {
        detail.AddMessage((strLine + ".  ").c_str(), CReturnDetail::MSG_INFO);
        return;
    }
    CCirculationPrompt prompt;
    prompt.SetMessage1((strLine + ".").c_str());
    prompt.SetMessage2("");
    prompt.SetSound1(kInterLibrarySound);
    prompt.SetSound2("");
    prompt.m_nIcon = CCirculationPrompt::ICON_STOP;
    // With the first button hidden there is nothing to choose; the answer is dropped, so the
    // return goes on either way.
    prompt.m_bButton1Shown = false;
    (void)AskOperator(prompt);
}
