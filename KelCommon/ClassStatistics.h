// The statistics family's shared parts (collection statistics 653, disposal
// list 651, disposal statistics 652, incoming registration 650): the 22
// classification letters, the class-bucket pass over copies in title order,
// the class table with its computed shares, the range groups of the
// dialogs and the criteria lines. Each module keeps its own texts and
// dialog; this file holds no text the user reads.
//
// The pass runs on the UI thread inside a report run; every few hundred
// copies it handles the waiting messages, so that Cancel (which raises the
// run's abort flag) is heard, and it stops as soon as the flag is up.
#pragma once

#include "QORDB32/Date.h"
#include "QORDB32/Text.h"
#include "VUMAX32/TempView.h"

#include <functional>
#include <string_view>
#include <vector>

class CPrintNeeds;

class CButton;
class CCtrlWnd;
class CDBViewOuter;

// "ABCDEFGHIJKNOPQRSTUVXZ": the main classes; no L, M, W or Y.
constexpr const char* kClassLetters = "ABCDEFGHIJKNOPQRSTUVXZ";
constexpr int kClassCount = 22;
// The bucket of a class letter (upper case), -1 for none.
int ClassIndex(char cLetter);

// Titles, copies and cost per class letter; each holds kClassCount entries
// during a pass and none outside one.
struct SClassBuckets
{
    std::vector<long> aTitles;
    std::vector<long> aCopies;
    std::vector<double> aCost;
    bool bFound = false;  // some title with a class had a qualifying copy

    void Reset();  // kClassCount zero entries each
    void Clear();  // no entries
};

// The class-bucket pass over copies in title-link order ("COPYBRLK"): a
// title counts once in the bucket of its class letter ("ResBRLK->CLASSN",
// upper-cased) when at least one of its copies passes fnPasses, with its
// passing copies and their COST; a title without a class is passed over;
// a class outside the letters counts nowhere but sets the found flag.
// pbAbort: the run's abort flag. False when the pass was aborted (the
// buckets are then cleared).
bool RunClassBucketPass(CDBViewOuter& copies, const std::function<bool(CDBViewOuter&)>& fnPasses,
                        SClassBuckets& buckets, const bool* pbAbort);

// The same pass for a test of a copy that reads only text and date fields
// of it: fnPassesValues judges a copy by the values of aFields that one read
// of every copy gives (CDBView::ReadFieldsOfAll), and only the copies it
// lets through are read through the view, each judged again there by
// fnPasses and counted in the order of the walk. A disposal list passes a
// few copies in a hundred; where more than a quarter pass, or the view
// keeps to a range of its own, the walk reads less and runs instead. The
// buckets are those of the walk of a moment earlier.
bool RunClassBucketPassByValues(CDBViewOuter& copies, const std::vector<const char*>& aFields,
                                const std::function<bool(const std::string_view* aValues)>& fnPassesValues,
                                const std::function<bool(CDBViewOuter&)>& fnPasses, SClassBuckets& buckets,
                                const bool* pbAbort);

// Handles the waiting messages every nEvery calls; true once *pbAbort is up
// or the program is asked to end.
class CAbortPoll
{
public:
    explicit CAbortPoll(const bool* pbAbort, int nEvery = 256) : m_pbAbort(pbAbort), m_nEvery(nEvery) {}
    bool Aborted();

private:
    const bool* m_pbAbort;
    int m_nEvery;
    int m_nCalls = 0;
    bool m_bEnded = false; // the program is asked to end
};

// The class table of a class-bucket report: 22 rows, one per letter in
// letter order, CLASSN (C10), INCDUPCNT (N10, copies), EXCDUPCNT (N10,
// titles), PRICE (N19.2); index "<stem>.X1" on CLASSN, read in record order.
// Computed: the share of copies ("INCTOTALPCT", or "TOTALPCT" without the
// title share), of titles ("EXCTOTALPCT", only with it) and of cost
// ("PRICEPCT"), each 0 when its total is 0; "CLASSDESC" the letter, two
// blanks and "Code <letter>" through the translation table.
class CClassStatTempView : public CTempView
{
public:
    // pszName: the table file ("LTMP_653.D"); bTitleShare: the collection
    // statistics' names (with the share of titles) or the disposal list's.
    CClassStatTempView(const char* pszName, bool bTitleShare);

    // Creates the table and its index and opens it; false when either fails.
    virtual bool CreateTempTable();
    // Empties the table and writes the 22 rows and the totals of buckets.
    void Fill(const SClassBuckets& buckets);
    // Empties the table; the totals become 0.
    void Empty();

    double GetDouble(const char* pszName) override;
    CText GetString(const char* pszName, int nTrim = 1) override;

    double GetTotalCopies() const { return m_fCopies; }
    double GetTotalTitles() const { return m_fTitles; }
    double GetTotalCost() const { return m_fCost; }

protected:
    bool m_bTitleShare;
    double m_fCopies = 0;
    double m_fTitles = 0;
    double m_fCost = 0;
};

// A range group of a statistics dialog: an "All" and a "Range" radio (and
// for the supplier of 653 a "One"), with the labels and fields each of them
// enables. Holds pointers to the dialog's controls, not owned.
struct SRangeGroup
{
    CButton* pAll = nullptr;
    CButton* pRange = nullptr;
    CButton* pOne = nullptr;
    std::vector<CCtrlWnd*> vecRange;  // enabled while Range is selected
    std::vector<CCtrlWnd*> vecOne;    // enabled while One is selected

    bool IsAll() const;
    bool IsRange() const;
    bool IsOne() const;
    // The fields follow bEnable and the selection (the dialog's EnableWindow,
    // and a click on one of the radios).
    void Enable(bool bEnable);
    // No radio selected, every field disabled.
    void Clear();
    // Print's needs of the group (CPrintNeeds): a radio chosen; with Range,
    // From given (bFrom, field nFromID) and not after To (bOrdered); with
    // One, bOneGiven (field nOneID). Returns whether all are met.
    bool NeedChoice(CPrintNeeds& needs, bool bFrom, bool bOrdered, int nFromID, bool bOneGiven = false,
                    int nOneID = 0) const;
};

// Check's tests of a range: From set and, when To is set, From <= To.
bool IsRangeValid(const CText& strFrom, const CText& strTo);
bool IsRangeValid(const CDate& from, const CDate& to);

// A criteria line: "\r\n" first when strText is not empty, then the label,
// ": ", From and, when To is not empty, " - " and To.
void AddCriteriaLine(CText& strText, const CText& strLabel, const CText& strFrom, const CText& strTo);
