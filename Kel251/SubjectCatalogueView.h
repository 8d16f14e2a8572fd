// CSubjectCatalogueView: the subject catalogue's heading view
// ("SUBJECTCATALOGUE"), subjects in name order. With its filter on, a
// subject passes when a subject-title link of it passes the chain (the
// FILTER link view): a see-reference subject is judged by the subject it
// refers to while see-references are followed (the default; the subject
// index switches it off for the rest of a report). With a department set,
// only subjects linked to that department pass, whether the filter is on
// or not. The department-subject and see-reference views are the view's
// own, opened on first need. During a run the dialog gives it the run's
// title index, which answers for the subject's links from the links and
// titles it read once instead of the FILTER link view.
#pragma once

#include "CatalogueChain.h"
#include "HeadingTitleIndex.h"

#include "VUMAX32/LSubhead.h"

#include <memory>

class CSubjectCatalogueView : public CSubjectName, public ILinkFilter
{
public:
    CSubjectCatalogueView();
    ~CSubjectCatalogueView() override;

    void SetActive(int bOn) override;
    void SetLinkView(CDBViewOuter* pLinkView) override;
    int IsActive() const override { return m_bActive; }
    // The department's code as stored; empty: no department test.
    virtual void SetDepartment(const char* pszDepCode);
    virtual void SetFollowSee(int bFollow);
    // Not owned; null: the link view is sought.
    void SetTitleIndex(CHeadingTitleIndex* pIndex) { m_pIndex = pIndex; }

    int PassFilter() override;
    // A new subject view with the filter off and nothing set.
    CDBViewOuter* NewView() override;

    int GetFollowSee() const { return m_bFollowSee; }

protected:
    // The department-subject links, opened on first need; false when they
    // cannot be.
    virtual int HookDeptsubSub();

private:
    int m_bActive = 0;
    CDBViewOuter* m_pLinkView = nullptr;
    CHeadingTitleIndex* m_pIndex = nullptr;
    CText m_strDepartment;
    int m_bFollowSee = 1;
    std::unique_ptr<CDBViewOuter> m_pSee;
    std::unique_ptr<CDBViewOuter> m_pDeptsub;
};
