// CBorrListView: what the borrower list's two views (CBorrListBarcode,
// CBorrListName) share over their own borrower table: the criteria the
// dialog sets before each report, and the filter switch, which each view
// turns into "filter on" by its own activation rule (IsFilterWanted).
//
// Walks by group: a layout that loops over the groups (roll classes,
// scholastic years, categories) walks a member view once per group, with
// the group range set to that group. Walking every borrower for every
// group would read the table forty times over, so once the dialog has
// called WalkByGroup, the first such walk reads every record once (the
// columns the criteria read, and the view's order from its index) and
// notes in that order those the rest of the filter lets through (the
// group range left out), with their group values; each walk then goes to
// the noted records whose group value lies in the group range, and only
// to those, in that order: the records the engine's walk would deliver,
// in the same order, each read once more only to stand on it, by its
// number and with the fields the walk reads (GoToAsWalked). The notes
// last until the filter is switched off (every report begins and ends
// so) or a criterion other than the group range changes; a record is
// judged as the first read found it, and one deleted since is passed
// over. GoTop and Skip(1) go this way; any other move is the engine's,
// from the record the view stands on.
// One thread at a time.
#pragma once

#include "BorrListCriteria.h"
#include "BorrListRecord.h"

#include "QORDB32/DBWalk.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

template <class TTable>
class CBorrListView : public TTable
{
public:
    virtual void SetFilter(int bOn)
    {
        m_c.bFilterSwitch = bOn;
        m_c.bFilter = m_c.bFilterSwitch && IsFilterWanted() ? 1 : 0;
        if (!bOn)
            ForgetGroups();
    }
    // The next walks of this view are each of one group (see above).
    void WalkByGroup() { m_bByGroup = true; }

    int GoTop() override
    {
        m_bGroupWalk = m_bByGroup && GroupWalkApplies();
        if (!m_bGroupWalk)
            return TTable::GoTop();
        if (!m_bGroupsNoted || m_nGroupKind != m_c.nGroupKind)
            NoteGroups();
        // A range of one group value (as a layout's loop over the groups
        // sets it) walks that value's records; a wider one, the records of
        // every value in it, in noted order.
        std::vector<char> aValueIn(m_aGroupValues.size(), 0);
        size_t nValuesIn = 0;
        size_t nValueIn = 0;
        for (size_t i = 0; i < m_aGroupValues.size(); ++i)
            if (SBorrListCriteria::InKeyRange(m_aGroupValues[i], m_c.strGroupFrom, m_c.strGroupTo))
            {
                aValueIn[i] = 1;
                ++nValuesIn;
                nValueIn = i;
            }
        if (nValuesIn == 1)
            m_pGroupWalk = &m_aPlacesOfValue[nValueIn];
        else
        {
            m_aWalkPlaces.clear();
            for (size_t i = 0; i < m_aGroupOrder.size(); ++i)
                if (aValueIn[m_aGroupOrder[i].second])
                    m_aWalkPlaces.push_back(static_cast<uint32_t>(i));
            m_pGroupWalk = &m_aWalkPlaces;
        }
        m_nGroupAt = 0;
        return NextOfGroup();
    }
    int Skip(long nCount = 1) override
    {
        if (!m_bGroupWalk || nCount != 1 || this->RecNo() != m_nGroupRecNo || this->RecNo() < 0)
        {
            m_bGroupWalk = false;
            return TTable::Skip(nCount);
        }
        ++m_nGroupAt;
        return NextOfGroup();
    }
    virtual void SetBorrowerTypes(int bStudent, int bStaff, int bExternal, int bInstitution)
    {
        m_c.aTypes[0] = bStudent;
        m_c.aTypes[1] = bStaff;
        m_c.aTypes[2] = bExternal;
        m_c.aTypes[3] = bInstitution;
        CriteriaChanged();
    }
    virtual void SetGroupRange(int nKind, int bOn, const char* pszFrom, const char* pszTo)
    {
        m_c.SetGroupRange(nKind, bOn, pszFrom, pszTo);
    }
    virtual void SetCategoryList(const std::vector<CText>* pCodes)
    {
        m_c.pCategories = pCodes;
        CriteriaChanged();
    }
    virtual void SetContactRange(bool bOn, const char* pszFrom, const char* pszTo)
    {
        m_c.bContactOn = bOn;
        m_c.strContactFrom = pszFrom;
        m_c.strContactTo = pszTo;
        CriteriaChanged();
    }
    virtual void SetPrompt5Range(bool bOn, const char* pszFrom, const char* pszTo)
    {
        m_c.bPrompt5On = bOn;
        m_c.strPrompt5From = pszFrom;
        m_c.strPrompt5To = pszTo;
        CriteriaChanged();
    }
    virtual void SetStartRange(CDate from, CDate to)
    {
        m_c.startFrom = from;
        m_c.startTo = to;
        CriteriaChanged();
    }
    virtual void SetBarcodeRange(const char* pszFrom, const char* pszTo)
    {
        m_c.strBarcodeFrom = pszFrom;
        m_c.strBarcodeTo = pszTo;
        CriteriaChanged();
    }
    virtual void SetFullView(CDBView* pFull)
    {
        m_c.pFullView = pFull;
        CriteriaChanged();
    }
    virtual void SetBirthRange(CDate from, CDate to)
    {
        m_c.birthFrom = from;
        m_c.birthTo = to;
        CriteriaChanged();
    }
    virtual void SetMasterMember(int bMastersOnly, int bMembersOnly)
    {
        m_c.bMastersOnly = bMastersOnly;
        m_c.bMembersOnly = bMembersOnly;
        CriteriaChanged();
    }
    // pszFrom: values one a line (list mode, pszTo empty) or the lower bound.
    virtual void SetUserPrompts(const char* pszFrom, const char* pszTo, const std::vector<int>* pPrompts)
    {
        m_c.SetUserPrompts(pszFrom, pszTo, pPrompts);
        CriteriaChanged();
    }
    virtual void SetNoStudentCode(int bOn)
    {
        m_c.bNoStudentCode = bOn;
        CriteriaChanged();
    }

    [[nodiscard]] int GetFilter() const { return m_c.bFilter; }
    [[nodiscard]] const SBorrListCriteria& Criteria() const { return m_c; }

    // Whether a walk of this view judges every record of the table by the
    // filter: the filter is on and nothing else limits the walk.
    bool JudgesEveryRecord()
    {
        return m_c.bFilter && this->IsFilterActive() && this->GetNumKeyPrefix() == 0 && this->GetUnique() == 0 &&
               this->GetRestrictLower().IsEmpty() && this->GetRestrictUpper().IsEmpty();
    }
    // The distinct group values of the records the filter lets through with
    // the group range left out: the notes of a walk by group, made now when
    // they are not (the next walk by group goes by them). False when the
    // view has no group kind or does not judge every record, or the reading
    // was cancelled.
    bool NotedGroupValues(std::vector<CText>& aValues)
    {
        if (m_c.nGroupKind == 0 || !JudgesEveryRecord())
            return false;
        if (!m_bGroupsNoted || m_nGroupKind != m_c.nGroupKind)
            NoteGroups();
        if (!m_bGroupsNoted)
            return false;
        aValues = m_aGroupValues;
        return true;
    }

protected:
    // Whether the criteria set so far need the filter at all.
    [[nodiscard]] virtual bool IsFilterWanted() const = 0;
    // PassFilter's verdict on a record of a read of the whole table.
    virtual int PassRecord(CBorrListRecord& record) = 0;
    // Whether the criteria are read and applied as the name class does.
    [[nodiscard]] virtual bool IsNameClass() const = 0;
    // A criterion other than the group range changed: the notes of a walk
    // by group hold the filter's old verdicts, so the next walk reads again.
    void CriteriaChanged() { m_bGroupsNoted = false; }

    SBorrListCriteria m_c;

private:
    // A group range is what the filter tests first, and nothing else
    // limits the walk.
    bool GroupWalkApplies() { return m_c.nGroupKind != 0 && m_c.bGroupOn && JudgesEveryRecord(); }
    // The records of the view's order that the filter lets through with the
    // group range left out, each with its group value, with the engine's
    // filter off: from one read of the table and the order's record
    // numbers (NoteFromRead), or, where the criteria read more than the
    // borrower's own columns, from one walk of the view, each record judged
    // as it is read (NoteFromWalk).
    void NoteGroups()
    {
        m_pGroupWalk = nullptr;
        m_aGroupOrder.clear();
        m_aGroupValues.clear();
        // Puts the engine's filter and the group range back however the
        // walk ends.
        struct SGroupRangeOff
        {
            TTable& view;
            SBorrListCriteria& c;
            int bGroupOn;
            ~SGroupRangeOff()
            {
                c.bGroupOn = bGroupOn;
                view.SetFilterActive(true);
            }
        } groupRangeOff{*this, m_c, m_c.bGroupOn};
        this->SetFilterActive(false);
        m_c.bGroupOn = 0;
        bool bWhole = false;
        if (!NoteFromRead(bWhole))
        {
            m_aGroupOrder.clear();
            m_aGroupValues.clear();
            bWhole = NoteFromWalk();
        }
        m_nGroupKind = m_c.nGroupKind;
        m_bGroupsNoted = bWhole;
        m_aPlacesOfValue.assign(m_aGroupValues.size(), {});
        for (size_t i = 0; i < m_aGroupOrder.size(); ++i)
            m_aPlacesOfValue[m_aGroupOrder[i].second].push_back(static_cast<uint32_t>(i));
    }
    // The table read once for the columns the criteria read, each record
    // judged and its group value taken from them (CBorrListRecord), then the
    // view's order walked for its record numbers alone, which its index
    // answers without the rows: about a walk's reading of the table, without
    // a seek of the row and a view's work for each record. bWhole: every
    // record was read and judged (not cancelled). False, with the notes
    // unfinished, when the criteria asked what such a read does not hold (a
    // link, as the prompts are read).
    bool NoteFromRead(bool& bWhole)
    {
        if (m_c.bPrompt5On || m_c.nPromptMode != SBorrListCriteria::PromptsOff)
            return false;
        CBorrListRecord record(*this, m_c, IsNameClass());
        // The records the filter lets through, in record order, each with
        // its group value (an index into aValues).
        std::vector<std::pair<long, int32_t>> aPassed;
        std::vector<CText> aValues;
        std::map<CText, int32_t> mapValues;
        // The group value is the group column's text as read, made over:
        // made once for each text met.
        const char* pszGroup = m_c.nGroupKind == 1 ? "ROLLCLASS" : m_c.nGroupKind == 2 ? "SCHYEAR" : "BORRCAT";
        std::map<std::string, int32_t, std::less<>> mapRead;
        const bool bRead = this->ReadFieldsOfAll(record.Names(), [&](long nRecNo, const std::string_view* aFields) {
            record.Set(nRecNo, aFields);
            const bool bPass = PassRecord(record) != 0;
            if (record.Missed())
                return false;
            if (!bPass || nRecNo < 0)
                return true;
            const std::string_view svRead = record.Value(pszGroup);
            auto itRead = mapRead.find(svRead);
            if (itRead == mapRead.end())
            {
                const CText strValue = SBorrListCriteria::GroupValue(record, m_c.nGroupKind);
                if (record.Missed())
                    return false;
                auto it = mapValues.find(strValue);
                if (it == mapValues.end())
                {
                    it = mapValues.emplace(strValue, static_cast<int32_t>(aValues.size())).first;
                    aValues.push_back(strValue);
                }
                itRead = mapRead.emplace(std::string(svRead), it->second).first;
            }
            aPassed.emplace_back(nRecNo, itRead->second);
            return true;
        });
        if (record.Missed())
            return false;
        if (!bRead)
            return true;
        // The values numbered as the walk meets them.
        std::vector<int32_t> aNumbered(aValues.size(), -1);
        const CReadNumbersOnly numbersOnly(*this);
        for (int bOn = TTable::GoTop(); bOn; bOn = TTable::Skip(1))
        {
            if (this->IsAborting())
                return true;
            const long nRecNo = this->RecNo();
            const auto itPassed = std::lower_bound(aPassed.begin(), aPassed.end(), std::pair<long, int32_t>(nRecNo, -1));
            if (itPassed == aPassed.end() || itPassed->first != nRecNo)
                continue;
            const int32_t nRead = itPassed->second;
            int32_t& nValue = aNumbered[static_cast<size_t>(nRead)];
            if (nValue < 0)
            {
                nValue = static_cast<int32_t>(m_aGroupValues.size());
                m_aGroupValues.push_back(aValues[static_cast<size_t>(nRead)]);
            }
            m_aGroupOrder.emplace_back(nRecNo, static_cast<uint32_t>(nValue));
        }
        bWhole = !this->IsAborting();
        return true;
    }
    // One walk of the engine, each record judged as it is read; true when
    // every record was read and judged.
    bool NoteFromWalk()
    {
        std::map<CText, uint32_t> mapValues;
        bool bWhole = true;  // every record was read and judged
        for (int bOn = TTable::GoTop(); bOn; bOn = TTable::Skip(1))
        {
            const long nRecNo = this->RecNo();
            const CText strValue = SBorrListCriteria::GroupValue(*this, m_c.nGroupKind);
            const bool bPass = this->PassFilter() != 0;
            // The filter may move the view; the walk goes on from the record.
            // Cancelled, the walk ends here, and so do the notes.
            if (this->IsAborting() || (this->RecNo() != nRecNo && !this->GoTo(nRecNo)))
            {
                bWhole = false;
                break;
            }
            if (!bPass)
                continue;
            auto it = mapValues.find(strValue);
            if (it == mapValues.end())
            {
                it = mapValues.emplace(strValue, static_cast<uint32_t>(m_aGroupValues.size())).first;
                m_aGroupValues.push_back(strValue);
            }
            m_aGroupOrder.emplace_back(nRecNo, it->second);
        }
        return bWhole;
    }
    void ForgetGroups()
    {
        m_bByGroup = false;
        m_bGroupsNoted = false;
        m_bGroupWalk = false;
        m_pGroupWalk = nullptr;
        m_aGroupOrder.clear();
        m_aGroupValues.clear();
        m_aPlacesOfValue.clear();
        m_aWalkPlaces.clear();
    }
    // From the walk's place m_nGroupAt on, the first of its records that is
    // still on file; past the end (as a finished walk leaves the view) when
    // none.
    int NextOfGroup()
    {
        const size_t nPlaces = m_pGroupWalk ? m_pGroupWalk->size() : 0;
        for (; m_nGroupAt < nPlaces && !this->IsAborting(); ++m_nGroupAt)
        {
            const long nRecNo = m_aGroupOrder[(*m_pGroupWalk)[m_nGroupAt]].first;
            if (!this->GoToAsWalked(nRecNo) || this->IsDeleted())
                continue;
            m_nGroupRecNo = nRecNo;
            return 1;
        }
        m_bGroupWalk = false;
        this->GoTo(-1);
        return 0;
    }

    bool m_bByGroup = false;      // WalkByGroup was called this report
    bool m_bGroupsNoted = false;  // m_aGroupOrder holds the records the filter lets through
    bool m_bGroupWalk = false;    // GoTop began a walk by group
    int m_nGroupKind = 0;         // the group kind the values were read for
    std::vector<std::pair<long, uint32_t>> m_aGroupOrder;  // record number, index into m_aGroupValues
    std::vector<CText> m_aGroupValues;  // distinct group values, as the filter compares them
    // Per value, the places in m_aGroupOrder of its records, in order.
    std::vector<std::vector<uint32_t>> m_aPlacesOfValue;
    std::vector<uint32_t> m_aWalkPlaces;  // the places of a walk over several values
    // The places the walk by group goes to: one value's, or m_aWalkPlaces.
    const std::vector<uint32_t>* m_pGroupWalk = nullptr;
    size_t m_nGroupAt = 0;                // the walk's place in *m_pGroupWalk
    long m_nGroupRecNo = -1;            // the record the walk stands on
};
