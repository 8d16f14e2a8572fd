// The membership renewal calculation; see 1005Component.h.
#include "circulation/1005Component.h"

#include "QORDB32/QorException.h"
#include "VUMAX32/LMemtype.h"

#include <cstring>
#include <memory>

namespace
{
constexpr unsigned IDS_MEMTYPE_NOT_FOUND = 10250; // "Membership type not found"

// Sets a pointer for the length of a scope and puts null back however the
// scope ends, so the component never keeps a view that Run deleted.
class CBorrowedPointer
{
public:
    CBorrowedPointer(CDBViewOuter*& rpView, CDBViewOuter* pView) : m_rpView(rpView) { m_rpView = pView; }
    ~CBorrowedPointer() { m_rpView = nullptr; }
    CBorrowedPointer(const CBorrowedPointer&) = delete;
    CBorrowedPointer& operator=(const CBorrowedPointer&) = delete;

private:
    CDBViewOuter*& m_rpView;
};
} // namespace

C1005Component::C1005Component() : CQorComponent("1005", 1, false) { m_nDialog = 0; }

C1005Component::~C1005Component() = default;

void* C1005Component::ConvertTo(const char* pszName)
{
    if (pszName && std::strcmp(pszName, "IRenewalCalculation") == 0)
        return static_cast<IRenewalCalculation*>(this);
    if (pszName && std::strcmp(pszName, "IProgressSupport") == 0)
        return static_cast<IProgressSupport*>(this);
    return CQorComponent::ConvertTo(pszName);
}

void C1005Component::Run()
{
    CQorComponent::Run();
    (void)RunCatching([&] {
        if (m_pLMemtype)
            Calculate(*m_pLMemtype);
        else
        {
            auto pOwn = std::make_unique<CLMemtype>();
            pOwn->MustUse(0, 1);
            const CBorrowedPointer borrowed(m_pLMemtype, pOwn.get());
            Calculate(*pOwn);
        }
    });
}

// The period by the type's rule: a fixed expiry date when the type has one,
// else PERIOD units of UNIT ("D", "W", "M", "Y"; any other letter gives a
// period of no length). Dates change only once the type has been found.
void C1005Component::Calculate(CDBViewOuter& memtypes)
{
    const CDate today = CDate::GetSysDate();
    if (m_sMemtype.IsEmpty())
        return;
    if (!memtypes.Seek(memtypes.Key(m_sMemtype.c_str())))
        throw CQorException(4, (CText(IDS_MEMTYPE_NOT_FOUND, true) + ": " + m_sMemtype).c_str());

    const CDate fixedExpiry = memtypes.GetDate("EXPIRY");
    if (m_bRollToNext)
    {
        if (m_dExpiry.IsEmpty())
            return;
        m_dStart = m_dExpiry;
    }
    else if (m_dStart.IsEmpty())
        return;

    m_dExpiry = CLMemtype::PeriodEnd(m_dStart, fixedExpiry, memtypes.GetLong("PERIOD"),
                                     memtypes.GetString("UNIT").c_str());

    if (today > m_dExpiry)
        m_nWarning = WARNING_PAST;
    else if (today < m_dStart)
        m_nWarning = WARNING_FUTURE;
}
