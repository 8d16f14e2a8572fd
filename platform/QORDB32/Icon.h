// Icons the host ships, by resource name ("IDI_BAR_SAVE", "IDI_SEARCH"), and
// the system icons by number (IDI_HAND ...). An HICON names an icon; icons are
// shared for the life of the process and never freed, so a handle stays valid
// wherever it is copied. The images come from the icon set in platform/icons;
// a name the set does not hold still gives a handle (drawn as a blank icon), so
// a button keeps its place when artwork is missing.
// Any thread may load an icon; drawing happens in the dialog layer.
#pragma once

#include "win/WinTypes.h"

struct HICON__;
using HICON = HICON__*;

// The icon named pszName from the host's resources; hInstance is ignored
// (every module shares the host's set). Null for a null or empty name.
HICON LoadIcon(void* hInstance, const char* pszName);
// A system icon: IDI_HAND, IDI_QUESTION, IDI_EXCLAMATION, IDI_ASTERISK.
HICON LoadIcon(void* hInstance, UINT nSystemIcon);
// The resource name of an icon ("IDI_BAR_SAVE"), or "" for null.
const char* GetIconName(HICON hIcon);
// True when the host's icon set has an image for the icon.
bool IsIconShipped(HICON hIcon);
// The name of the icon for the current build: with build bit 2 set (the
// larger desk layouts) pszLarge ("IDI_JNR_PERSON", "IDI_INQ_OK"), otherwise
// pszSmall ("IDI_BAR_PERSON").
const char* IconNameForBuild(unsigned nBuild, const char* pszLarge, const char* pszSmall);
