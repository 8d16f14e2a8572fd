// The twelve lookup file components. Each opens CLookupFileDlg on the
// lookup codes of its type letter under its own menu place; they differ
// only in the row of the table in LookupComponents.cpp that they are made
// with. The host owns them and runs them on the UI thread.
#pragma once

#include "KELCPNT/DlgComponent.h"

// What sets one lookup component apart from the others.
struct SLookupKind
{
    const char* pszNumber;   // component number
    unsigned nMenuText;      // string ids of menu, submenu and item
    unsigned nSubmenuText;
    unsigned nItemText;
    char cType;              // the lookup type letter
    unsigned nPosition;      // place in its submenu
    unsigned nBuildMask;     // 0: the framework's own
};

class CLookupComponent : public CDlgComponent
{
public:
    CLookupComponent(const SLookupKind& kind, CQorDlg* pOwner = nullptr, int n = 0);
    ~CLookupComponent() override;

    CText GetAliasPart(unsigned nIndex, unsigned nPart) override;
    unsigned GetAliasPosition(unsigned nIndex) override;

    const SLookupKind& GetKind() const { return m_kind; }

protected:
    CQorDlg* NewDialog() override;

private:
    const SLookupKind& m_kind;
};

// The component of GetMenuComponent's index nIndex (0 to 11), null beyond.
CLookupComponent* NewLookupComponent(unsigned nIndex);

class C123Component : public CLookupComponent { public: C123Component(); };
class C124Component : public CLookupComponent { public: C124Component(); };
class C125Component : public CLookupComponent { public: C125Component(); };
class C126Component : public CLookupComponent { public: C126Component(); };
class C127Component : public CLookupComponent { public: C127Component(); };
class C128Component : public CLookupComponent { public: C128Component(); };
class C129Component : public CLookupComponent { public: C129Component(); };
class C133Component : public CLookupComponent { public: C133Component(); };
class C134Component : public CLookupComponent { public: C134Component(); };
class C315Component : public CLookupComponent { public: C315Component(); };
class C890Component : public CLookupComponent { public: C890Component(); };
class C891Component : public CLookupComponent { public: C891Component(); };
