// The stand-in statistics generator "363"; see LoanStatUpdate.h.
#include "outside/LoanStatUpdate.h"

#include "KELCPNT/MenuComponents.h"
#include "QORDB32/Progress.h"
#include "QORDB32/QorException.h"
#include "QORDB32/RecordLock.h"
#include "VUMAX32/LCalendr.h"
#include "VUMAX32/LLoan.h"
#include "VUMAX32/LLoanhis.h"

#include <cstring>
#include <map>
#include <utility>

namespace {

struct CRegistration
{
    CRegistration() { CLoanStatUpdate::Register(); }
} s_registration;

constexpr const char* kTitle = "Update loan statistics";
constexpr const char* kLogTitle = "Set loan statistics";

// Loans and renewals of a day, by its key form.
using CDayCounts = std::map<CText, std::pair<long, long>>;

bool InPeriod(const CDate& date, const CDate& start, const CDate& stop)
{
    return !date.IsEmpty() && date >= start && date <= stop;
}

} // namespace

CLoanStatUpdate::CLoanStatUpdate() : CQorComponent("363", 1, false) {}
CLoanStatUpdate::~CLoanStatUpdate() = default;

void CLoanStatUpdate::Register()
{
    CMenuComponents::RegisterFactory("363", [] { return new CLoanStatUpdate; });
}

void* CLoanStatUpdate::ConvertTo(const char* pszName)
{
    if (pszName && std::strcmp(pszName, "ILoanStatUpdate") == 0)
        return static_cast<ILoanStatUpdate*>(this);
    return CQorComponent::ConvertTo(pszName);
}

void CLoanStatUpdate::Run()
{
    CQorComponent::Run();
    if (!RunCatching([this] { Update(); }) && m_pProgress)
        m_pProgress->Reset(0);
}

void CLoanStatUpdate::Update()
{
    if (m_dStart.IsEmpty() || m_dStop.IsEmpty() || m_dStop < m_dStart)
        throw CQorException(4, "No period to count", kTitle);

    CLCalendr calendar;
    calendar.MustUse(1, 1);
    CDayCounts counts;
    {
        CLLoan loans;
        loans.MustUse(0, 1);
        for (int b = loans.GoTop(); b; b = loans.Skip(1))
        {
            const CDate lent = loans.GetDate("LENT");
            if (InPeriod(lent, m_dStart, m_dStop))
                ++counts[lent.DtoS()].first;
        }
        CLLoanhis history;
        history.MustUse(0, 1);
        for (int b = history.GoTop(); b; b = history.Skip(1))
        {
            const CDate renewed = history.GetDate("RENEWDATE");
            if (!renewed.IsEmpty())
            {
                if (InPeriod(renewed, m_dStart, m_dStop))
                    ++counts[renewed.DtoS()].second;
                continue;
            }
            const CDate sent = history.GetDate("SENT");
            if (InPeriod(sent, m_dStart, m_dStop))
                ++counts[sent.DtoS()].first;
        }
    }

    const long nDays = m_dStop - m_dStart + 1;
    if (m_pProgress)
    {
        m_pProgress->SetRange(nDays, 0);
        m_pProgress->SetStep(1, 0);
        m_pProgress->SetCaption("Updating loan statistics", 0);
    }
    CLogFileScope log(calendar, kLogTitle);
    if (!log.IsOpen())
        throw CQorException(4, "The calendar's change log could not be opened", kTitle);
    CText strMissing;
    int nMissing = 0;
    for (CDate day = m_dStart; day <= m_dStop; day += 1)
    {
        if (IsAborting())
            break;
        if (calendar.Seek(calendar.Key(day.DtoS().c_str())))
        {
            CRecordLock lock(calendar, 1);
            if (!lock.IsLocked())
                throw CQorException(4, ("The calendar day " + day.Export(-2) + " is in use").c_str(), kTitle);
            const auto it = counts.find(day.DtoS());
            calendar.Replace("LOANS", it == counts.end() ? 0L : it->second.first);
            calendar.Replace("RENEWALS", it == counts.end() ? 0L : it->second.second);
            calendar.ReplaceRecord();
        }
        else
        {
            strMissing += (nMissing++ ? ", " : "") + day.Export(-2);
        }
        if (m_pProgress)
            m_pProgress->Step(1, 0);
    }
    log.Close();
    if (m_pProgress)
        m_pProgress->Reset(0);
    if (IsAborting())
        throw CQorException(4, "Statistics update aborted at user request", kTitle);
    if (nMissing > 0)
    {
        m_bSucceeded = 2;
        SetReason(("Days not in the calendar, not counted: " + strMissing).c_str());
    }
}
