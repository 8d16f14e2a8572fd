// The scripted user with a hook that runs while a message box is open,
// before the box is answered: a test does there what another workstation
// would do meanwhile.
#pragma once

#include "testing/ScriptedUser.h"

#include <functional>
#include <string>

class CHookedUser : public CScriptedUser
{
public:
    int MessageBox(HWND hOwner, const char* pszText, const char* pszCaption, UINT nType) override
    {
        if (fnOnBox)
            fnOnBox(pszText ? pszText : "");
        return CScriptedUser::MessageBox(hOwner, pszText, pszCaption, nType);
    }

    // Given the box's text.
    std::function<void(const std::string&)> fnOnBox;
};
