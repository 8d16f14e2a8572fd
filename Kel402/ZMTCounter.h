// The counter statements of a layout: CREATE, ZERO, INCREMENT and ADD. A
// counter belongs to the whole layout file; where a statement stands
// decides when it changes (an INCREMENT in a block inserted per record
// counts records).
#pragma once

#include "ZMTElement.h"

#include <memory>

class CDBViewOuter;
class CZMTField;

// What the four share: the counter's name and the statement's run.
class CZMTCounterStatement : public CZMTElement
{
public:
    // Reads the counter name and the token after the statement.
    void Parse(CZMTFile& file, CText& strToken) override;
    // pView: the current record, for ADD; may be null.
    virtual void Execute(CZMTFile& file, CDBViewOuter* pView) = 0;

    CText m_sCounter;  // upper case, with its number sign
};

class CZMTCreate : public CZMTCounterStatement
{
public:
    EZMTKind GetKind() const override { return EZMTKind::Create; }
    const char* GetClassName() const override { return "CZMTCreate"; }
    void Execute(CZMTFile& file, CDBViewOuter* pView) override;
};

class CZMTZero : public CZMTCounterStatement
{
public:
    EZMTKind GetKind() const override { return EZMTKind::Zero; }
    const char* GetClassName() const override { return "CZMTZero"; }
    void Execute(CZMTFile& file, CDBViewOuter* pView) override;
};

class CZMTIncrement : public CZMTCounterStatement
{
public:
    EZMTKind GetKind() const override { return EZMTKind::Increment; }
    const char* GetClassName() const override { return "CZMTIncrement"; }
    void Execute(CZMTFile& file, CDBViewOuter* pView) override;
};

class CZMTAdd : public CZMTCounterStatement
{
public:
    CZMTAdd();
    ~CZMTAdd() override;
    EZMTKind GetKind() const override { return EZMTKind::Add; }
    const char* GetClassName() const override { return "CZMTAdd"; }
    // ADD counter field: the field is read as a real.
    void Parse(CZMTFile& file, CText& strToken) override;
    // Adds the field's value (as a number) to the counter.
    void Execute(CZMTFile& file, CDBViewOuter* pView) override;

    std::unique_ptr<CZMTField> m_pField;
};

// Runs a counter statement element; false when pElement is none.
bool ExecuteZMTCounter(CZMTFile& file, CZMTElement& element, CDBViewOuter* pView);
