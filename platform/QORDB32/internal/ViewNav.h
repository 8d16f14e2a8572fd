// The internals the files of CDBView share (DBView*.cpp): the view's
// navigation (CViewNav), which keeps a walk to the view's key range, record
// range, filter and unique setting, and the few helpers more than one of
// those files calls. Private to the engine.
#pragma once

#include "QORDB32/DBView.h"
#include "QORDB32/internal/TableFile.h"
#include "QORDB32/internal/ViewState.h"

#include <string>

namespace qordb::dbview {

// ---- DBViewLocks.cpp ----
// A temporary table's lock, which this process alone sees.
bool PrivateTableLockedByOther(const std::string& strFile, const void* pOwner);
bool TakePrivateTableLock(const std::string& strFile, const void* pOwner);
void ReleasePrivateTableLock(const std::string& strFile, const void* pOwner);

// ---- DBView.cpp ----
// The smallest text greater than every text beginning with s; empty when
// there is none (s all 0xFF or empty): the end of a key range.
std::string Successor(std::string s);
void Asked(SViewState& s, int n);
void LoadWhole(SViewState& s);
void EnsureField(SViewState& s, int n);
void ApplyFields(SViewState& s);
void PrepareFields(SViewState& s, int nMode);
// The addresses the base CDBView::PassFilter goes by in the tables of
// virtual functions: this library's own (its calls bind inside it), and
// the one the dynamic linker gives every other module (a program built
// without position independence has a stand-in of its own for it). Null
// where not known (also before the library's initialisation has set them):
// an address missed only costs a call of the filter.
using FnFilter = int (*)(CDBView*);
struct SBaseFilter
{
    FnFilter pfnHere = nullptr;
    FnFilter pfnLinked = nullptr;
};
extern const SBaseFilter g_baseFilter;

// ---- DBViewRead.cpp ----
int FieldOrThrow(const SViewState& s, const char* pszName);

// ---- DBViewWrite.cpp ----
bool Logging(const SViewState& s);
void WritePending(SViewState& s);

// A view's navigation, kept out of the header.
struct CViewNav
{
    SViewState& s;
    CDBView& view;

    bool Keyed() const { return s.nOrder > 0; }
    const std::string& KeyOf(const SRecord& r) const { return r.aKey[static_cast<size_t>(s.nOrder - 1)]; }

    std::string PrefixKey() const
    {
        bool bAny = false;
        for (const auto& p : s.aPrefix)
            bAny = bAny || p.has_value();
        return bAny ? view.Key().str() : std::string();
    }

    void MakeBounds() const
    {
        if (s.bBoundsValid)
            return;
        const std::string strPrefix = PrefixKey();
        // Lowest key the range admits.
        const std::string strLow = s.strLower.value_or(std::string());
        s.strLowBound = strPrefix > strLow ? strPrefix : strLow;
        // Exclusive upper end: keys must be below it; empty when unbounded.
        std::string strEnd;
        if (s.strUpper && !s.strUpper->empty())
            strEnd = Successor(*s.strUpper);
        if (!strPrefix.empty())
        {
            const std::string strPrefixEnd = Successor(strPrefix);
            if (strEnd.empty() || (!strPrefixEnd.empty() && strPrefixEnd < strEnd))
                strEnd = strPrefixEnd;
        }
        s.strEndBound = strEnd;
        s.bBoundsValid = true;
    }

    const std::string& Lower() const
    {
        MakeBounds();
        return s.strLowBound;
    }

    const std::string& UpperExclusive() const
    {
        MakeBounds();
        return s.strEndBound;
    }

    // Tells the table the view's key range, so that what it reads ahead
    // ends where the view's walk ends.
    void WalkRange() const
    {
        if (Keyed())
            s.File().SetWalkRange(s.nOrder, Lower(), UpperExclusive());
    }

    bool BelowUpper(const SRecord& r) const
    {
        if (!Keyed())
            return true;
        const std::string& strEnd = UpperExclusive();
        return strEnd.empty() || KeyOf(r) < strEnd;
    }

    bool AboveLower(const SRecord& r) const
    {
        if (!Keyed())
            return true;
        const std::string& strLow = Lower();
        return strLow.empty() || KeyOf(r) >= strLow;
    }

    // The range's ends as the table's steps take them (null: none).
    const std::string* End() const { return Keyed() && !UpperExclusive().empty() ? &UpperExclusive() : nullptr; }
    const std::string* Low() const { return Keyed() && !Lower().empty() ? &Lower() : nullptr; }

    // The view's filter on the record it stands on; navigation inside it
    // ignores the filter while it runs, whatever way it ends.
    int RunFilter()
    {
        struct SInFilter
        {
            int& n;
            explicit SInFilter(int& nIn) : n(nIn) { ++n; }
            ~SInFilter() { --n; }
        } inFilter(s.nInFilter);
        return view.PassFilter();
    }

    // Whether a candidate goes to the view's filter: it is on, navigation
    // is not inside it already, and the view's class has a filter of its
    // own. The base filter lets every record through and changes nothing,
    // so a view without one stands on its candidates untried: a walk's step
    // then neither stands the candidate nor calls out. The class is asked
    // each time (the function its table of virtual functions holds), not
    // kept: a view's class is not its final one while it is built.
    bool FilterAsked() const
    {
        if (!s.bFilterActive || s.nInFilter > 0)
            return false;
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpmf-conversions"
        const FnFilter pfn = reinterpret_cast<FnFilter>(view.*(&CDBView::PassFilter));
#pragma GCC diagnostic pop
        return pfn != g_baseFilter.pfnHere && pfn != g_baseFilter.pfnLinked;
#else
        return true;
#endif
    }

    // Range of record numbers, filter; the key range is the caller's. True
    // with bStanding set when the view already stands on an untouched copy
    // of r (the filter saw it there and left it).
    bool Accepts(const SRecord& r, bool& bStanding)
    {
        bStanding = false;
        if (s.bRecRange && (r.nRecNo < s.nRecFrom || r.nRecNo > s.nRecTo))
            return false;
        if (!FilterAsked())
            return true;
        // The filter sees the candidate as the current record and may move
        // the view itself; the candidate is put back afterwards.
        Stand(r);
        const unsigned nStand = s.nStands;
        const int bPass = RunFilter();
        if (!s.bOnRecord || s.rec.nRecNo != r.nRecNo)
            Stand(r);
        bStanding = s.nStands == nStand && s.bOnRecord && !s.bDirty;
        return bPass != 0;
    }

    bool Accepts(const SRecord& r)
    {
        bool bStanding;
        return Accepts(r, bStanding);
    }

    // As Accepts, for a walk's candidate buffer r, which the filter sees as
    // the current record by the view taking r's buffers rather than a copy
    // of them: a walk's step then copies no record. True with bStanding set
    // when the view stands on the candidate as read; refused, r holds the
    // candidate again. A filter that moved the view or changed its record
    // leaves r the candidate read again by its number (as it is stored
    // now), or refused when it is packed away since.
    bool AcceptsTaking(SRecord& r, bool& bStanding)
    {
        bStanding = false;
        if (s.bRecRange && (r.nRecNo < s.nRecFrom || r.nRecNo > s.nRecTo))
            return false;
        if (!FilterAsked())
            return true;
        const long nRecNo = r.nRecNo;
        if (Keyed())
            AssignBytes(s.strCandidateKey, KeyOf(r));
        StandTaking(r);
        const unsigned nStand = s.nStands;
        const int bPass = RunFilter();
        if (s.nStands == nStand && s.bOnRecord && !s.bDirty && s.rec.nRecNo == nRecNo)
        {
            bStanding = bPass != 0;
            if (!bStanding)
                s.rec.Swap(r);
            return bStanding;
        }
        if (!s.File().ReadRecNoColumns(nRecNo, s.nOrder, r) || r.bDeleted ||
            (Keyed() && KeyOf(r) != s.strCandidateKey))
        {
            // Gone from where it stood: the walk goes on from there.
            r.nRecNo = nRecNo;
            if (Keyed())
                r.aKey[static_cast<size_t>(s.nOrder - 1)] = s.strCandidateKey;
            return false;
        }
        return bPass != 0;
    }

    void Stand(const SRecord& r)
    {
        ++s.nStands;
        s.File().CopyRecord(r, s.rec);
        s.OrigIsRec();
        s.bOnRecord = true;
        s.bDirty = false;
    }

    // As Stand, taking r's buffers (r is a candidate buffer no longer wanted):
    // a walk then copies no record.
    void StandTaking(SRecord& r)
    {
        ++s.nStands;
        s.rec.Swap(r);
        s.OrigIsRec();
        s.bOnRecord = true;
        s.bDirty = false;
    }

    void StandNowhere()
    {
        ++s.nStands;
        s.bOnRecord = false;
        s.bDirty = false;
        s.rec.nRecNo = -1;
    }

    // The candidate buffer of this level of navigation.
    SRecord& Candidate() const { return s.aCandidate[s.nInFilter > 0 ? 1 : 0]; }

    std::string Group(const SRecord& r) const { return KeyOf(r).substr(0, static_cast<size_t>(s.nUnique)); }
    bool Unique() const { return Keyed() && s.nUnique > 0; }

    // From candidate r (already read), forward to the first acceptable
    // record; stands on it or on none.
    int Forward(bool bFound, SRecord& r)
    {
        CTableFile& f = s.File();
        while (bFound)
        {
            if (!BelowUpper(r))
                break;
            bool bStanding = false;
            if (AboveLower(r) && AcceptsTaking(r, bStanding))
            {
                if (!bStanding)
                    StandTaking(r);
                return 1;
            }
            bFound = f.Next(s.nOrder, r, r, End());
        }
        StandNowhere();
        return 0;
    }

    // A step of a walk by record numbers (GoTopOverRecords), from
    // candidate r (already read in record order) on: the first record up to
    // the walk's last that the filter lets through; stands on it or on none.
    int ForwardInRecords(bool bFound, SRecord& r)
    {
        CTableFile& f = s.File();
        while (bFound && r.nRecNo <= s.nRecWalkTo)
        {
            bool bStanding = false;
            if (Accepts(r, bStanding))
            {
                if (!bStanding)
                    StandTaking(r);
                s.nRecWalkAt = s.rec.nRecNo;
                return 1;
            }
            bFound = f.Next(0, r, r);
        }
        StandNowhere();
        s.nRecWalkAt = -1;
        return 0;
    }

    int Backward(bool bFound, SRecord& r)
    {
        CTableFile& f = s.File();
        while (bFound)
        {
            if (!AboveLower(r))
                break;
            bool bStanding = false;
            if (BelowUpper(r) && Accepts(r, bStanding))
            {
                if (Unique())
                    return FirstOfGroupBackward(r);
                if (!bStanding)
                    Stand(r);
                return 1;
            }
            bFound = f.Prev(s.nOrder, r, r, Low());
        }
        StandNowhere();
        return 0;
    }

    // With unique on, a group is represented by its first acceptable
    // record: having found an acceptable one going backward, settle on the
    // group's first acceptable record.
    int FirstOfGroupBackward(const SRecord& found)
    {
        CTableFile& f = s.File();
        const std::string strGroup = Group(found);
        SRecord r;
        bool bFound = f.SeekGE(s.nOrder, std::max(strGroup, Lower()), r);
        while (bFound && KeyOf(r).starts_with(strGroup))
        {
            if (r.nRecNo == found.nRecNo || (AboveLower(r) && BelowUpper(r) && Accepts(r)))
            {
                Stand(r);
                return 1;
            }
            bFound = f.Next(s.nOrder, r, r);
        }
        Stand(found);
        return 1;
    }

    int Top()
    {
        WalkRange();
        CTableFile& f = s.File();
        SRecord& r = Candidate();
        bool bFound;
        if (!Keyed())
            bFound = f.First(0, r);
        else
        {
            const std::string strLow = Lower();
            bFound = strLow.empty() ? f.First(s.nOrder, r) : f.SeekGE(s.nOrder, strLow, r, true);
        }
        return Forward(bFound, r);
    }

    int Bottom()
    {
        WalkRange();
        CTableFile& f = s.File();
        SRecord& r = Candidate();
        bool bFound;
        if (!Keyed())
            bFound = f.Last(0, r);
        else
        {
            const std::string strEnd = UpperExclusive();
            bFound = strEnd.empty() ? f.Last(s.nOrder, r) : f.SeekLT(s.nOrder, strEnd, r);
        }
        return Backward(bFound, r);
    }

    // bInGuard: the caller's read guard of the table was made just before,
    // with nothing run since but the navigation's own reads.
    int StepForward(bool bInGuard = false)
    {
        WalkRange();
        CTableFile& f = s.File();
        // Nothing to try the next record with but the range's end: it is
        // read straight into the view's own buffer, which the table only
        // changes when it has the record (a failed step leaves it as it
        // was). A record at or above the range's start has every record
        // after it there too.
        if (!Unique() && !s.bRecRange && !FilterAsked() && AboveLower(s.rec))
        {
            const bool bFound = bInGuard ? f.NextInGuard(s.nOrder, s.rec, s.rec, End())
                                         : f.Next(s.nOrder, s.rec, s.rec, End());
            if (bFound && BelowUpper(s.rec))
            {
                ++s.nStands;
                s.OrigIsRec();
                s.bOnRecord = true;
                s.bDirty = false;
                return 1;
            }
            StandNowhere();
            return 0;
        }
        SRecord& r = Candidate();
        bool bFound;
        if (Unique())
        {
            const std::string strNext = Successor(Group(s.rec));
            bFound = !strNext.empty() && f.SeekGE(s.nOrder, strNext, r);
        }
        else
            bFound = f.Next(s.nOrder, s.rec, r, End());
        return Forward(bFound, r);
    }

    int StepBackward()
    {
        WalkRange();
        CTableFile& f = s.File();
        SRecord& r = Candidate();
        bool bFound;
        if (Unique())
            bFound = f.SeekLT(s.nOrder, Group(s.rec), r);
        else
            bFound = f.Prev(s.nOrder, s.rec, r, Low());
        return Backward(bFound, r);
    }
};

inline CViewNav Nav(CDBView& v, SViewState& s) { return CViewNav{s, v}; }

}  // namespace qordb::dbview
