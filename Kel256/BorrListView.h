// CBorrListView: what the borrower list's two views (CBorrListBarcode,
// CBorrListName) share over their own borrower table: the criteria the
// dialog sets before each report, and the filter switch, which each view
// turns into "filter on" by its own activation rule (IsFilterWanted).
//
// Walks by group: a layout that loops over the groups (roll classes,
// scholastic years, categories) walks a member view once per group, with
// the group range set to that group. Walking every borrower for every
// group would read the table forty times over, so once the dialog has
// called WalkByGroup, the first such walk notes every record of the view's
// order (its number and group value, the filter off), and each walk then
// visits only the records whose group value lies in the group range, in
// that order, through PassFilter as the engine's walk would: the same
// records pass, in the same order. The notes last until the filter is
// switched off (every report begins and ends so); a record deleted since
// is passed over. GoTop and Skip(1) go this way; any other move is the
// engine's, from the record the view stands on.
// One thread at a time.
#pragma once

#include "BorrListCriteria.h"

#include <cstdint>
#include <map>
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
        m_aValueIn.assign(m_aGroupValues.size(), 0);
        for (size_t i = 0; i < m_aGroupValues.size(); ++i)
            m_aValueIn[i] = SBorrListCriteria::InKeyRange(m_aGroupValues[i], m_c.strGroupFrom, m_c.strGroupTo) ? 1 : 0;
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
    }
    virtual void SetGroupRange(int nKind, int bOn, const char* pszFrom, const char* pszTo)
    {
        m_c.SetGroupRange(nKind, bOn, pszFrom, pszTo);
    }
    virtual void SetCategoryList(const std::vector<CText>* pCodes) { m_c.pCategories = pCodes; }
    virtual void SetContactRange(bool bOn, const char* pszFrom, const char* pszTo)
    {
        m_c.bContactOn = bOn;
        m_c.strContactFrom = pszFrom;
        m_c.strContactTo = pszTo;
    }
    virtual void SetPrompt5Range(bool bOn, const char* pszFrom, const char* pszTo)
    {
        m_c.bPrompt5On = bOn;
        m_c.strPrompt5From = pszFrom;
        m_c.strPrompt5To = pszTo;
    }
    virtual void SetStartRange(CDate from, CDate to)
    {
        m_c.startFrom = from;
        m_c.startTo = to;
    }
    virtual void SetBarcodeRange(const char* pszFrom, const char* pszTo)
    {
        m_c.strBarcodeFrom = pszFrom;
        m_c.strBarcodeTo = pszTo;
    }
    virtual void SetFullView(CDBView* pFull) { m_c.pFullView = pFull; }
    virtual void SetBirthRange(CDate from, CDate to)
    {
        m_c.birthFrom = from;
        m_c.birthTo = to;
    }
    virtual void SetMasterMember(int bMastersOnly, int bMembersOnly)
    {
        m_c.bMastersOnly = bMastersOnly;
        m_c.bMembersOnly = bMembersOnly;
    }
    // pszFrom: values one a line (list mode, pszTo empty) or the lower bound.
    virtual void SetUserPrompts(const char* pszFrom, const char* pszTo, const std::vector<int>* pPrompts)
    {
        m_c.SetUserPrompts(pszFrom, pszTo, pPrompts);
    }
    virtual void SetNoStudentCode(int bOn) { m_c.bNoStudentCode = bOn; }

    [[nodiscard]] int GetFilter() const { return m_c.bFilter; }

protected:
    // Whether the criteria set so far need the filter at all.
    [[nodiscard]] virtual bool IsFilterWanted() const = 0;

    SBorrListCriteria m_c;

private:
    // A group range is what the filter tests first, and nothing else
    // limits the walk.
    bool GroupWalkApplies()
    {
        return m_c.bFilter && m_c.nGroupKind != 0 && m_c.bGroupOn && this->IsFilterActive() &&
               this->GetNumKeyPrefix() == 0 && this->GetUnique() == 0 && this->GetRestrictLower().IsEmpty() &&
               this->GetRestrictUpper().IsEmpty();
    }
    // Every record of the view's order with its group value, read by the
    // engine's walk with the filter off.
    void NoteGroups()
    {
        m_aGroupOrder.clear();
        m_aGroupValues.clear();
        struct SFilterOff
        {
            TTable& view;
            ~SFilterOff() { view.SetFilterActive(true); }
        } filterOff{*this};
        this->SetFilterActive(false);
        std::map<CText, uint32_t> mapValues;
        for (int bOn = TTable::GoTop(); bOn; bOn = TTable::Skip(1))
        {
            const CText strValue = SBorrListCriteria::GroupValue(*this, m_c.nGroupKind);
            auto it = mapValues.find(strValue);
            if (it == mapValues.end())
            {
                it = mapValues.emplace(strValue, static_cast<uint32_t>(m_aGroupValues.size())).first;
                m_aGroupValues.push_back(strValue);
            }
            m_aGroupOrder.emplace_back(this->RecNo(), it->second);
        }
        m_nGroupKind = m_c.nGroupKind;
        m_bGroupsNoted = true;
    }
    void ForgetGroups()
    {
        m_bByGroup = false;
        m_bGroupsNoted = false;
        m_bGroupWalk = false;
        m_aGroupOrder.clear();
        m_aGroupValues.clear();
    }
    // From the noted record m_nGroupAt on, the first of the group that
    // passes; past the end (as a finished walk leaves the view) when none.
    int NextOfGroup()
    {
        for (; m_nGroupAt < m_aGroupOrder.size() && !this->IsAborting(); ++m_nGroupAt)
        {
            const auto [nRecNo, nValue] = m_aGroupOrder[m_nGroupAt];
            if (!m_aValueIn[nValue] || !this->GoTo(nRecNo) || this->IsDeleted() || !this->PassFilter())
                continue;
            // The filter may move the view; the walk stands on the record.
            if (this->RecNo() != nRecNo)
                this->GoTo(nRecNo);
            m_nGroupRecNo = nRecNo;
            return 1;
        }
        m_bGroupWalk = false;
        this->GoTo(-1);
        return 0;
    }

    bool m_bByGroup = false;      // WalkByGroup was called this report
    bool m_bGroupsNoted = false;  // m_aGroupOrder holds the view's records
    bool m_bGroupWalk = false;    // GoTop began a walk by group
    int m_nGroupKind = 0;         // the group kind the values were read for
    std::vector<std::pair<long, uint32_t>> m_aGroupOrder;  // record number, index into m_aGroupValues
    std::vector<CText> m_aGroupValues;  // distinct group values, as the filter compares them
    std::vector<char> m_aValueIn;       // per value: in the walk's group range
    size_t m_nGroupAt = 0;              // the walk's place in m_aGroupOrder
    long m_nGroupRecNo = -1;            // the record the walk stands on
};
