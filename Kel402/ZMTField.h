// CZMTField: one FIELD of a column (or the value of an ADD): a literal, a
// field of the current record, a value the dialog retrieves, a value of the
// report, a library parameter or a counter, written as text by its type.
#pragma once

#include "ZMTElement.h"

class CDBViewOuter;
struct SZMTLineCounts;

class CZMTField : public CZMTElement
{
public:
    enum EType
    {
        typeString = 0,  // S (the default)
        typeNumber = 1,  // N
        typeDate = 2,    // D
        typeLogical = 3, // L
        typeReal = 4,    // R
        typeMoney = 5    // $
    };
    enum ESource
    {
        sourceLiteral = 0,
        sourceReport = 1,    // REPORT->
        sourceDialog = 2,    // REPORTDB->
        sourceView = 3,
        sourceParam = 4,     // PARAM->
        sourceCounter = 5    // #
    };

    EZMTKind GetKind() const override { return EZMTKind::Field; }
    const char* GetClassName() const override { return "CZMTField"; }
    // FIELD name [type letters].
    void Parse(CZMTFile& file, CText& strToken) override;
    // strName becomes the field (a real); reads the token after it.
    virtual void ParseName(CZMTFile& file, CText& strName, CText& strToken);
    // The field's text for pView's current record (null: none; a view
    // field then gives empty text). Advances pCounts when given. A string
    // field that proves to be a date field stays a date field from then on.
    virtual CText Evaluate(CZMTFile& file, CDBViewOuter* pView, SZMTLineCounts* pCounts);
    // As Evaluate, for the threads that build a block's lines beside the
    // layout thread: changes nothing of the field, so many may evaluate it
    // at once, each over a view of its own. The field must be one that
    // IsSharedSafe answers true for, settled (Settle) over a view of the
    // same table.
    CText EvaluateShared(CZMTFile& file, CDBViewOuter* pView, SZMTLineCounts* pCounts);
    // Whether EvaluateShared may be asked of this field: its text comes from
    // the record, the layout or fixed values of the run, not a counter or
    // the dialog.
    bool IsSharedSafe() const;
    // Learns here, on the layout thread, what a string field of view is
    // (a date field or not), as its first evaluation over view would.
    void Settle(CDBViewOuter& view);
    // dValue as a $ field writes it: as CText::FromDouble(dValue, 2, 0).
    static CText MoneyText(double dValue);

    CText m_sName;
    int m_nType = typeString;
    int m_nSource = sourceLiteral;

private:
    void Classify();
    CText ViewText(CDBViewOuter& view);
    // The text of a field of the kind m_nType says, m_nType settled.
    CText TypedText(CDBViewOuter& view) const;
    CText Text(CZMTFile& file, CDBViewOuter* pView, SZMTLineCounts* pCounts, bool bShared);

    // The view in which this string field proved not to be a date field (or
    // could not say its type at all):
    // its records are not asked again (a field's type is its table's).
    const CDBViewOuter* m_pPlainView = nullptr;
};
