// CLanguage: the active user-interface language. Its name is the language
// folder's suffix: sounds come from ".\Lang" + GetActiveLanguage() + "\".
// The name is a setting of the desk (SetActiveLanguage); "English" until one
// is set. Any thread.
#pragma once

#include "QORDB32/Text.h"

class CLanguage
{
public:
    static CText GetActiveLanguage();
    // An empty name, or one that could leave the Lang folder ('/', '\\',
    // ".."), is refused and the language stays as it was.
    static bool SetActiveLanguage(const char* pszName);
};
