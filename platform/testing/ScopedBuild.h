// The build bits of the component framework set for a test's scope and
// restored after, so that a test of a build-dependent screen leaves the
// bits as it found them.
#pragma once

#include "KELCPNT/QorComponent.h"

class CScopedBuild
{
public:
    explicit CScopedBuild(unsigned nBits) : m_nOld(CQorComponent::m_nCurrentBuild)
    {
        CQorComponent::m_nCurrentBuild = nBits;
    }
    ~CScopedBuild() { CQorComponent::m_nCurrentBuild = m_nOld; }
    CScopedBuild(const CScopedBuild&) = delete;
    CScopedBuild& operator=(const CScopedBuild&) = delete;

private:
    unsigned m_nOld;
};
