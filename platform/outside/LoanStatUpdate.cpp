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

struct CLoanStatUpdateRegistration
{
    CLoanStatUpdateRegistration() { CLoanStatUpdate::Register(); }
} s_registrationLoanStatUpdate;

// Texts of the generator (platform.str).
constexpr unsigned IDS_363_TITLE = 9181;        // "Update loan statistics"
constexpr unsigned IDS_363_LOG_TITLE = 9182;    // "Set loan statistics"
constexpr unsigned IDS_363_NO_PERIOD = 9183;    // "No period to count"
constexpr unsigned IDS_363_UPDATING = 9184;     // "Updating loan statistics"
constexpr unsigned IDS_363_NO_LOG = 9185;       // "The calendar's change log could not be opened"
constexpr unsigned IDS_363_DAY_IN_USE = 9186;   // "The calendar day %s is in use"
constexpr unsigned IDS_363_ABORTED = 9187;      // "Statistics update aborted at user request"
constexpr unsigned IDS_363_NOT_COUNTED = 9188;  // "Days not in the calendar, not counted: %s"

CText Text(unsigned nID)
{
    return CText(nID, true);
}

// Loans and renewals of a day, by its key form.
using CDayCounts = std::map<CText, std::pair<long, long>>;

// Both ends belong to the period, so equal start and stop dates cover one day. An empty date is
// never inside.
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
    // Clears the progress display when Update ends by an exception before reaching its own Reset.
    if (!RunCatching([this] { Update(); }) && m_pProgress)
        m_pProgress->Reset(0);
}

void CLoanStatUpdate::Update()
{
    // Checked before any table is opened. A stop date equal to the start is accepted as a period
    // of one day.
    if (m_dStart.IsEmpty() || m_dStop.IsEmpty() || m_dStop < m_dStart)
        throw CQorException(4, Text(IDS_363_NO_PERIOD), Text(IDS_363_TITLE));

    CLCalendr calendar;
    calendar.MustUse(1, 1);
    // All counting is done in memory first, and the calendar is written afterwards. The map's keys
    // are made with DtoS, the same form the calendar is searched by below.
    CDayCounts counts;
    {
        CLLoan loans;
        loans.MustUse(0, 1);
        for (int b = loans.GoTop(); b; b = loans.Skip(1))
        {
            const CDate lent = loans.GetDate("LENT");
            // A day's first use creates its entry with both counts at zero, so no separate insert
            // is needed.
            if (InPeriod(lent, m_dStart, m_dStop))
                ++counts[lent.DtoS()].first;
        }
        CLLoanhis history;
        history.MustUse(0, 1);
        for (int b = history.GoTop(); b; b = history.Skip(1))
        {
            const CDate renewed = history.GetDate("RENEWDATE");
            // A history record with a RENEWDATE counts only as a renewal, even when that date is
            // outside the period; its SENT date is then not looked at. Sent on the 3rd and renewed
            // on the 10th, it adds one renewal to the 10th and nothing to the 3rd.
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

    // The difference leaves out one end, hence the 1: from the 1st to the 7th is 6 + 1 = 7 steps.
    // Days missing from the calendar take a step too.
    const long nDays = m_dStop - m_dStart + 1;
    if (m_pProgress)
    {
        m_pProgress->SetRange(nDays, 0);
        m_pProgress->SetStep(1, 0);
        m_pProgress->SetCaption(Text(IDS_363_UPDATING), 0);
    }
    CLogFileScope log(calendar, Text(IDS_363_LOG_TITLE));
    if (!log.IsOpen())
        throw CQorException(4, Text(IDS_363_NO_LOG), Text(IDS_363_TITLE));
    CText strMissing;
    int nMissing = 0;
    for (CDate day = m_dStart; day <= m_dStop; day += 1)
    {
        if (IsAborting())
            break;
        if (calendar.Seek(calendar.Key(day.DtoS().c_str())))
        {
            // The lock is held until both counts are written. A day in use elsewhere ends the run,
            // while the days before it keep their new figures, since each day is written on its
            // own with no transaction around the loop.
            CRecordLock lock(calendar, 1);
            if (!lock.IsLocked())
                throw CQorException(4, CText().Format(Text(IDS_363_DAY_IN_USE), day.Export(-2).c_str()), Text(IDS_363_TITLE));
            const auto it = counts.find(day.DtoS());
            // The counts replace the old figures and are not added to them, so running the same
            // period again does not double anything. A day without an entry in the map is set to
            // 0, which clears a figure left from before.
            calendar.Replace("LOANS", it == counts.end() ? 0L : it->second.first);
            calendar.Replace("RENEWALS", it == counts.end() ? 0L : it->second.second);
            calendar.ReplaceRecord();
        }
        else
        {
            // The separator is chosen from the count before it is raised: the first missing day
            // gets none and later ones get a comma, so days A and B give "A, B".
            strMissing += (nMissing++ ? ", " : "") + day.Export(-2);
        }
        if (m_pProgress)
            m_pProgress->Step(1, 0);
    }
    // Reached after an abort as well, so the log of the days already written is closed before the
    // exception below.
    log.Close();
    if (m_pProgress)
        m_pProgress->Reset(0);
    if (IsAborting())
        throw CQorException(4, Text(IDS_363_ABORTED), Text(IDS_363_TITLE));
    if (nMissing > 0)
    {
        // Missing days do not make the run fail by exception: the days found have been written,
        // and the outcome 2 carries the list of the others as its reason.
        m_bSucceeded = 2;
        SetReason(CText().Format(Text(IDS_363_NOT_COUNTED), strMissing.c_str()));
    }
}
