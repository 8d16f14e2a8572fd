// A module library for the host's tests: menu components with aliases (one
// hidden, one with two entries), three maintenance processes whose
// positions are out of catalogue order, and shutdown processes of which one
// does not run by default. Each process reports its number to the progress
// object it was given, so a test sees the order and that SetProgress came
// first.
#include "KELCPNT/DlgComponent.h"
#include "QORDB32/Progress.h"

#include <cstring>
#include <new>
#include <vector>

namespace {

// Hands out a new component for each index from 0 to 9 and null beyond, so a caller can count up
// until it gets null. Menu components answer from their own table of aliases, by entry index;
// process components answer by interface name, ConvertTo giving the pointer and GetAliasPosition
// the place. The components share no state with one another.
struct Alias
{
    const char* aszParts[3];
    unsigned nPosition;
};

class CMenuTestComponent : public CDlgComponent
{
public:
    CMenuTestComponent(const char* pszNumber, std::vector<Alias> vecAliases)
        : CDlgComponent(pszNumber, 66, nullptr, 2, true), m_vecAliases(std::move(vecAliases))
    {
        m_nDialog = 1;
    }
    CText GetAliasPart(unsigned nIndex, unsigned nPart) override
    {
        // An index or part out of range gives an empty text instead of a read past the table: for
        // 9013, entry 1 part 2 is "Rules", and entry 2 does not exist.
        return nIndex < m_vecAliases.size() && nPart < 3 ? CText(m_vecAliases[nIndex].aszParts[nPart]) : CText();
    }
    unsigned GetAliasPosition(unsigned nIndex) override
    {
        return nIndex < m_vecAliases.size() ? m_vecAliases[nIndex].nPosition : NoPosition;
    }

private:
    std::vector<Alias> m_vecAliases;
};

class CProcessTestComponent : public CQorComponent, public ISTAProcess, public IShutdown
{
public:
    CProcessTestComponent(const char* pszNumber, const char* pszAlias, unsigned nPosition, bool bByDefault = true)
        : CQorComponent(pszNumber, 1, false), m_pszAlias(pszAlias), m_nPosition(nPosition), m_bByDefault(bByDefault)
    {
    }
    void* ConvertTo(const char* pszName) override
    {
        // The cast goes to the interface first and to void* after: each base has its own address
        // within the object, and the caller needs that of the one it named. An alias other than
        // "ISTAProcess" is served as IShutdown, so only those two names fit here.
        if (std::strcmp(pszName, m_pszAlias) == 0)
            return std::strcmp(pszName, "ISTAProcess") == 0 ? static_cast<void*>(static_cast<ISTAProcess*>(this))
                                                             : static_cast<void*>(static_cast<IShutdown*>(this));
        return CQorComponent::ConvertTo(pszName);
    }
    unsigned GetAliasPosition(const char* pszAlias, unsigned nIndex) override
    {
        return nIndex == 0 && std::strcmp(pszAlias, m_pszAlias) == 0 ? m_nPosition : 0xFFFFFFFF;
    }
    void SetProgress(IProgress* pProgress) override { m_pProgress = pProgress; }
    bool GetUserModify() override { return false; }
    bool GetRunByDefault() override { return m_bByDefault; }
    void Run() override
    {
        if (m_pProgress)
            m_pProgress->SetCaption(GetID());
        m_bSucceeded = 1;
    }

private:
    // Held as a pointer, not copied: the text must outlive the component, as the literals Make
    // passes do.
    const char* m_pszAlias;
    unsigned m_nPosition;
    bool m_bByDefault;
    IProgress* m_pProgress = nullptr;
};

CQorComponent* Make(unsigned nIndex)
{
    switch (nIndex)
    {
    case 0: return new (std::nothrow) CMenuTestComponent("9010", {{{"Files", "Borrowers", ""}, 30}});
    case 1: return new (std::nothrow) CMenuTestComponent("9011", {{{"Files", "Loans", "Categories"}, 10}});
    case 2: return new (std::nothrow) CMenuTestComponent("9012", {{{"{HIDDEN}", "Circulate", "Self"}, 5}});
    case 3:
        return new (std::nothrow) CMenuTestComponent(
            "9013", {{{"Reports", "Fines", ""}, 20}, {{"Files", "Fines", "Rules"}, 40}});
    // Indices 4 to 6 carry positions 104, 100 and 198, so by position the order is 9100, 9104,
    // 9198; the shutdown ones below sort as 9050, 9221, 9320.
    case 4: return new (std::nothrow) CProcessTestComponent("9104", "ISTAProcess", 104);
    case 5: return new (std::nothrow) CProcessTestComponent("9100", "ISTAProcess", 100);
    case 6: return new (std::nothrow) CProcessTestComponent("9198", "ISTAProcess", 198);
    case 7: return new (std::nothrow) CProcessTestComponent("9221", "IShutdown", 221);
    case 8: return new (std::nothrow) CProcessTestComponent("9050", "IShutdown", 50);
    case 9: return new (std::nothrow) CProcessTestComponent("9320", "IShutdown", 320, false);
    default: return nullptr;
    }
}

} // namespace

extern "C" __attribute__((visibility("default"))) CQorComponent* GetMenuComponent(unsigned nIndex)
{
    return Make(nIndex);
}
