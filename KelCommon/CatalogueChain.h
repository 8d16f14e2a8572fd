// The selection chain of the subject, author and series catalogues: which
// copies, titles and heading-title links count. The catalogue dialog
// configures the chain before a report (CatalogueRptDlg.h) and the report
// walks it through the dialog's views.
//
// Each link of the chain is a filtered view whose filter seeks the next
// link's key in the next view; that seek succeeds only when the next view
// holds a record with that key which passes its own filter, and it leaves
// the next view standing on that record. So a heading-title link passes
// when its title passes, a title passes when one of its copies passes, and
// after a successful seek the passing title and its passing copy can be
// read.
//
//   link view (CLinkFilterView) --BRLK--> title view (CTitleFilterView)
//       --OWNER_BRLK--> copy view (CCopyFilterView)
//
// Every filter is off until the dialog switches it on (after setting its
// lists, ranges and views) and while off lets every record through without
// seeking. The filters keep pointers to the lists and views they are given
// and own none of them. The temporary title tables of the catalogues
// (CCatalogueTitlesTable) answer the title's fields through the title view.
// UI thread (the report's questions are carried over to it).
#pragma once

#include "QORDB32/Date.h"
#include "QORDB32/Text.h"
#include "VUMAX32/LBaritem.h"
#include "VUMAX32/LBibres.h"
#include "VUMAX32/TempView.h"

#include <memory>
#include <string>
#include <vector>

using CCodeList = std::vector<CText>;

// Copies: with the filter on, a copy passes when it is held locally, its
// call number lies in the range, and its loan category and location are
// among those listed (an empty list does not restrict).
class CCopyFilterView : public CCopyBRLK
{
public:
    CCopyFilterView();

    // On stays on only when something restricts: a call-number bound, a
    // loan category, a location or the local-only choice. Call it after
    // the restrictions are set.
    virtual void SetActive(int bOn);
    // Location, classification and suffix of the lower end, then of the
    // upper end. The lower end is padded to 3, 40 and 5 characters; the
    // upper end likewise, then stripped of trailing blanks so that it
    // works as a prefix. An empty end does not restrict.
    virtual void SetCallNumberRange(const char* pszLocFrom, const char* pszClasFrom, const char* pszSuffixFrom,
                                    const char* pszLocTo, const char* pszClasTo, const char* pszSuffixTo);
    virtual void SetLoanCategories(const CCodeList* pCodes);
    virtual void SetLocations(const CCodeList* pCodes);
    virtual void SetLocalOnly(int bLocalOnly);

    int PassFilter() override;
    // A new copy view with the filter off and nothing set.
    CDBViewOuter* NewView() override;

    int IsActive() const { return m_bActive; }
    const CText& GetFromKey() const { return m_strFromKey; }
    const CText& GetToKey() const { return m_strToKey; }

private:
    int m_bActive = 0;
    int m_bRangeSet = 0;
    CText m_strFromKey;
    CText m_strToKey;
    const CCodeList* m_pLoanCategories = nullptr;
    const CCodeList* m_pLocations = nullptr;
    int m_bLocalOnly = 0;
};

// Titles: with the filter on, a title passes when its catalogued date and
// publication year lie in their ranges, its GMD code is listed, a copy
// filed under its OWNER_BRLK passes the copy view, and the main/part
// selection admits it.
class CTitleFilterView : public CResBRLK
{
public:
    // Values of m_nInclude.
    enum EInclude
    {
        kIncludeAll = 0,
        kIncludeMainItems = 1,
        kIncludePartItems = 2,
        kIncludeNonPartItems = 3,
        kIncludeWithCopies = 4,
    };

    CTitleFilterView();
    ~CTitleFilterView() override;

    virtual void SetActive(int bOn);
    // An empty from date does not restrict the lower end; a set range still
    // refuses a title without a catalogued date.
    virtual void SetDateRange(int bSet, const CDate& from, const CDate& to);
    // Compared as texts; a set range refuses a title without a year.
    virtual void SetYearRange(int bSet, const char* pszFrom, const char* pszTo);
    virtual void SetGMDCodes(const CCodeList* pCodes);
    virtual void SetCopyView(CCopyFilterView* pCopyView);
    // The catalogues that restrict by department through the titles: a
    // title then passes only when one of its subjects is filed under the
    // department (the department's code as stored; empty: no test). The
    // subject-link and department-subject views are opened on first need;
    // when they cannot be, no title passes.
    void SetDepartment(const char* pszDepCode);

    int PassFilter() override;
    CDBViewOuter* NewView() override;

    // "CopyBRLK->" names are read from the copy view, which stands on the
    // copy that made the title pass (not on the title's first copy).
    CText GetString(const char* pszName, int nTrim = 1) override;
    long GetLong(const char* pszName) override;
    CDate GetDate(const char* pszName) override;

    int IsActive() const { return m_bActive; }

    // The main/part selection (EInclude); another value admits every title.
    int m_nInclude = kIncludeAll;

protected:
    // The copy view as the link of "CopyBRLK->" names; false without one.
    virtual int HookCopyBRLK();

private:
    // Whether pszBrlk is found in the relation, opened on first need; -1
    // when the relation cannot be opened.
    int FindInRelation(std::unique_ptr<CDBViewOuter>& pView, bool bOwner, const CText& strBrlk);
    // Whether one of the title's subjects is filed under the department.
    bool InDepartment();

    int m_bActive = 0;
    int m_bDatesSet = 0;
    CDate m_dateFrom;
    CDate m_dateTo;
    int m_bYearsSet = 0;
    CText m_strYearFrom;
    CText m_strYearTo;
    const CCodeList* m_pGMDCodes = nullptr;
    CCopyFilterView* m_pCopyView = nullptr;
    std::unique_ptr<CDBViewOuter> m_pMulOwner;
    std::unique_ptr<CDBViewOuter> m_pMulOwned;
    CText m_strDepartment;
    std::unique_ptr<CDBViewOuter> m_pSubjectLinks;
    std::unique_ptr<CDBViewOuter> m_pDeptsub;
};

// The filter switch and link view of a heading-title link filter, whatever
// its table; the dialog reaches the links through it.
class ILinkFilter
{
public:
    virtual ~ILinkFilter() = default;
    virtual void SetActive(int bOn) = 0;
    virtual void SetLinkView(CDBViewOuter* pLinkView) = 0;
    virtual int IsActive() const = 0;
};

// Heading-title links (subject, author or series links of TBase): with the
// filter on, a link passes when its BRLK is found in the link view (the
// title view), that is when its title passes; the seek leaves the title
// view on that title. The concrete class adds NewView.
template <class TBase>
class CLinkFilterView : public TBase, public ILinkFilter
{
public:
    void SetActive(int bOn) override { m_bActive = bOn; }
    void SetLinkView(CDBViewOuter* pLinkView) override { m_pLinkView = pLinkView; }
    int IsActive() const override { return m_bActive; }

    int PassFilter() override
    {
        if (this->IsAborting())
            return 0;
        if (!m_bActive)
            return 1;
        if (!m_pLinkView)
            return 0;
        const CText strBrlk = this->GetString("BRLK", 0);
        return m_pLinkView->Seek(m_pLinkView->Key(strBrlk)) ? 1 : 0;
    }

private:
    int m_bActive = 0;
    CDBViewOuter* m_pLinkView = nullptr;
};

// A temporary table of the titles of one heading (TITLE, BRLK and the
// catalogue's own fields). "ResBRLK->" names are answered from the title
// view given with SetTitleView, sought by the table's BRLK; any other
// linked name reads as empty (0 for numbers). Keys follow the table's index:
// COMPACT(TITLE), or GMDCODE+COMPACT(TITLE).
//
// A printer run lists a heading's titles in title order from memory rather
// than writing them to the table (SetRunLines): the lines, sorted as index
// 1 sorts them (by COMPACT(TITLE) as the table would hold it, lines of
// equal keys in the order given), are walked by GoTop and Skip and read by
// name: BRLK, TITLE and the heading's code field as the table would hold
// them, every other field blank. While the walk is on a line the view
// stands on a blank record of the table, written once, since a walk's
// callers ask the engine whether the view stands on a record (RecNo); past
// the last line it stands on none. Emptying the table (ZapTitles) ends it.
class CCatalogueTitlesTable : public CTempView
{
public:
    enum EKeyForm
    {
        kTitleKeys = 0,
        kGMDTitleKeys = 1,
    };

    explicit CCatalogueTitlesTable(EKeyForm eKeys = kTitleKeys);

    void SetTitleView(CDBViewOuter* pTitleView) { m_pTitleView = pTitleView; }
    CDBViewOuter* GetTitleView() const { return m_pTitleView; }

    // The title view as the link of "ResBRLK->" names; false without one.
    virtual int HookResBRLK();
    // The engine's COMPACT form of the text.
    virtual CText Compact(const char* pszText);
    // Creates the table and its indexes, leaves it open on its first index;
    // nonzero on success, 0 (never an exception) when it cannot be made.
    virtual int Create() = 0;

    CText GetString(const char* pszName, int nTrim = 1) override;
    long GetLong(const char* pszName) override;
    CDate GetDate(const char* pszName) override;
    CText Key(const char* pszPart1 = nullptr, const char* pszPart2 = nullptr, const char* pszPart3 = nullptr,
              const char* pszPart4 = nullptr) override;

    // One title line of a heading: the values its record would be given.
    struct SRunLine
    {
        CText strBrlk;
        CText strTitle;
        CText strCode;
    };
    // Lists vecLines from memory from now on (see above); pszCodeField names
    // the field strCode answers. False, with nothing changed, when the
    // table cannot hold the blank record to stand on.
    bool SetRunLines(const char* pszCodeField, std::vector<SRunLine> vecLines);
    // Lists the table's records again; the table is emptied.
    void EndRunLines();
    bool HasRunLines() const { return m_bRunLines; }
    int GoTop() override;
    int Skip(long nCount = 1) override;

protected:
    // A field of the current record, or of the current line while lines
    // are listed, read as CTempView::GetString reads it.
    CText Field(const char* pszName, int nTrim);
    // Creates the table from aFields and one index per expression (files
    // <stem>.X1 ...), reindexes and selects index 1.
    int CreateWithIndexes(const std::vector<CDBField>& aFields,
                          const std::vector<std::pair<const char*, int>>& aIndexes);
    // Whether the name is "ResBRLK->FIELD" (FIELD returned) or another
    // linked name (bLinked without a field); false for a plain field.
    static bool SplitLinked(const char* pszName, bool& bResBRLK, CText& strField);
    // The title view sought for the current record's BRLK; false when it
    // cannot be.
    bool SeekTitle(const CText& strBrlk);

private:
    CText GmdKey(const char* pszCode, const char* pszTitle);

    // The walk's line put on the blank record; 0 past the last line.
    int StandOnLine();

    EKeyForm m_eKeys;
    CDBViewOuter* m_pTitleView = nullptr;
    // The lines listed from memory, with their values at the fields' widths.
    struct SHeldLine
    {
        std::string strKey;
        std::string strBrlk;
        std::string strTitle;
        std::string strCode;
    };
    bool m_bRunLines = false;
    CText m_strRunCodeField;
    std::vector<SHeldLine> m_vecRunLines;
    long m_nRunAt = -1;
    long m_nStandRecNo = -1;
    // The last title found: for which record of this table and BRLK, and
    // the title view's record it left the view on.
    long m_nSoughtFor = -1;
    CText m_strSoughtBrlk;
    long m_nSoughtTitle = -1;
};
