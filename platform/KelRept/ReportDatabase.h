// IReportDatabase: what a printing dialog offers the layout processor (402)
// while a layout runs. Report dialogs (CReportDlg and the others that print)
// implement it; the report printer ("401") hands it to the processor.
//
// The processor calls it on its own worker thread while the dialog's thread
// waits for the report: implementations read their views and selection
// inputs there and must not touch windows.
#pragma once

#include "QORDB32/Text.h"

class CDBViewOuter;

class IReportDatabase
{
public:
    // The view registered under pszName (the upper-case block name of an
    // INSERT), or null when the block has no view and runs once without a
    // record. Asked again each time an INSERT runs; the caller neither
    // closes nor deletes the view.
    virtual CDBViewOuter* GetDBFile(const char* pszName) = 0;
    // The value of a REPORTDB-> field pszName (upper case), asked each time
    // the field is printed; "CRITERIA" is the dialog's text of its choices.
    virtual CText Retrieve(const char* pszName) = 0;
    // Opens the registered views; true on success. Not called by the
    // processor (the dialog opens them before a report).
    virtual bool OpenViews() = 0;

protected:
    ~IReportDatabase() = default;
};
