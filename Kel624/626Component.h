// C626Component: repairs the desk's receipt layout RECPTD01.ZMT in the
// layout folder by copying over it the first RECPTN*.ZMT layout, in the
// order the file system lists them, whose title line (its first line) is
// the same, letter case included.
#pragma once

#include "KELCPNT/StartProcess.h"

class C626Component : public CStartProcess
{
public:
    explicit C626Component(int nFlags = 1);
    ~C626Component() override;

    void Run() override;

    // The repair in the folder pszDirectory (a path as the code writes it).
    virtual void CheckDodgyZMTs(const char* pszDirectory);
    // The first line of a layout file, without its line end; false when the
    // file cannot be read.
    virtual bool GetFirstLine(const char* pszPath, CText& strLine);
};
