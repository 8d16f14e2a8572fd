/*
 * Looks in the layout folder for a file whose first line equals that of RECPTD01.ZMT and copies it
 * over that file. Run does this inside RunCatching, with the progress set up before and reset
 * after; CheckDodgyZMTs makes the search and takes each title through GetFirstLine. A target that
 * is missing or cannot be opened ends the search quietly, with nothing copied.
 */
#include "626Component.h"

#include "LocaleTextFile.h"
#include "QORDB32/Progress.h"
#include "QORDB32/QorFile.h"
#include "win/FileFind.h"

namespace
{
constexpr unsigned IDS_626_CAPTION = 62401;
constexpr unsigned kPosition626 = 106;
} // namespace

C626Component::C626Component(int nFlags)
    : CStartProcess("626", nFlags, CText(IDS_626_CAPTION, true), kPosition626)
{
}

C626Component::~C626Component() = default;

void C626Component::Run()
{
    CQorComponent::Run();
    (void)RunCatching([this] {
        if (m_pProgress)
        {
            m_pProgress->SetCaption(Caption(), 0);
            m_pProgress->SetRange(1, 0);
        }
        CheckDodgyZMTs(".\\RZEMAR");
        if (m_pProgress)
            m_pProgress->Reset(0);
    });
}

void C626Component::CheckDodgyZMTs(const char* pszDirectory)
{
    const CText strDirectory = pszDirectory;
    const CText strTarget = strDirectory + "\\RECPTD01.ZMT";
    if (!CQorFile::Exists(strTarget))
        return;
    CText strTitle;
    if (!GetFirstLine(strTarget, strTitle))
        return;
    for (const SFoundFile& candidate : CFileFind::Find(strDirectory + "\\RECPTN*.ZMT"))
    {
        // A folder's name can fit the pattern too.
        if (candidate.bDirectory)
            continue;
        const CText strCandidate = strDirectory + "\\" + candidate.strName;
        CText strLine;
        if (GetFirstLine(strCandidate, strLine) && strLine == strTitle)
        {
            // A copy that fails leaves the layout as it was.
            (void)CQorFile::Copy(strCandidate, strTarget);
            // The first match ends the search, even when its copy failed; later candidates are not
            // tried.
            return;
        }
    }
}

bool C626Component::GetFirstLine(const char* pszPath, CText& strLine)
{
    CLocaleTextFile file(0);
    if (!file.Open(pszPath, CLocaleTextFile::modeRead | CLocaleTextFile::shareDenyWrite))
        return false;
    // Emptied first, so that text left by the caller cannot pass for a title when no line is read.
    strLine.Empty();
    (void)file.ReadLine(strLine);
    file.Close();
    return true;
}
