// The fingerprint enrolment entry; see 073Component.h.
#include "073Component.h"

#include "FingerprintEnrolDlg.h"
#include "Kel073Ids.h"

#include "outside/FingerprintReader.h"

#include <new>

namespace
{
// Gives the fingerprint entry its menu texts and position, restricts it to the modify right and to
// a present reader device, and creates the enrolment dialog when asked.
constexpr unsigned kMenuPosition = 100;
} // namespace

C073Component::C073Component(CQorDlg* pOwner, int n) : CDlgComponent("073", 66, pOwner, n, true)
{
    m_Permission.Add(CPermission::RightModify);
    OfferOnlyWithDevice(FingerprintReaderDevice);
}

C073Component::~C073Component() = default;

CText C073Component::GetAliasPart(unsigned nIndex, unsigned nPart)
{
    // Index 0 is the sole alias; another index, or a part above 2, yields an empty text.
    if (nIndex != 0)
        return CText();
    switch (nPart)
    {
    case 0: return CText(IDS_073_CIRCULATION, true);
    case 1: return CText(IDS_073_UTILITIES, true);
    case 2: return CText(IDS_073_FINGERPRINT, true);
    default: return CText();
    }
}

unsigned C073Component::GetAliasPosition(unsigned nIndex)
{
    return nIndex == 0 ? kMenuPosition : NoPosition;
}

// Gives null when the dialog's own memory cannot be had.
CQorDlg* C073Component::NewDialog()
{
    return new (std::nothrow) CFingerprintEnrolDlg(nullptr, &m_DlgPermission);
}
