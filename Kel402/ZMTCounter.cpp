// The counter statements: parsing and execution.
#include "ZMTCounter.h"

#include "KelRept/ReportCommand.h"
#include "ZMTField.h"
#include "ZMTFile.h"

// Parses the counter statements and carries them out on counters that the layout file keeps by
// name; a statement holds just the name and, for ADD, a field. Each Parse ends with the following
// token in strToken, as the body loop expects. Blocks run their statements through
// ExecuteZMTCounter, which picks them out by kind.
void CZMTCounterStatement::Parse(CZMTFile& file, CText& strToken)
{
    NextToken(file, strToken);
    m_sCounter = strToken;
    NextToken(file, strToken);
}

void CZMTCreate::Execute(CZMTFile& file, CDBViewOuter*)
{
    file.CreateCounter(m_sCounter);
}

void CZMTZero::Execute(CZMTFile& file, CDBViewOuter*)
{
    file.ZeroCounter(m_sCounter);
}

void CZMTIncrement::Execute(CZMTFile& file, CDBViewOuter*)
{
    file.IncrementCounter(m_sCounter);
}

CZMTAdd::CZMTAdd() = default;
CZMTAdd::~CZMTAdd() = default;

void CZMTAdd::Parse(CZMTFile& file, CText& strToken)
{
    NextToken(file, strToken);
    m_sCounter = strToken;
    CText strName;
    // The field name gets its own variable because ParseName takes strToken as well, for the token
    // after the statement.
    NextToken(file, strName, false);
    m_pField = std::make_unique<CZMTField>();
    m_pField->ParseName(file, strName, strToken);
}

void CZMTAdd::Execute(CZMTFile& file, CDBViewOuter* pView)
{
    file.AddCounter(m_sCounter, m_pField->Evaluate(file, pView, nullptr).AsDouble());
}

bool ExecuteZMTCounter(CZMTFile& file, CZMTElement& element, CDBViewOuter* pView)
{
    switch (element.GetKind())
    {
    case EZMTKind::Create:
    case EZMTKind::Zero:
    case EZMTKind::Increment:
    case EZMTKind::Add:
        static_cast<CZMTCounterStatement&>(element).Execute(file, pView);
        return true;
    default:
        return false;
    }
}
