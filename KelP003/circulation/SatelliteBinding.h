// Binding a satellite worker or an outside component by number and
// interface, with the texts the caller reports when it cannot.
#pragma once

#include "QORDB32/Text.h"

#include <memory>

class CQorComponent;

// Makes component pszNumber and converts it to pszInterface. Throws
// CQorException(4) with strNoComponent or strNoInterface and strCaption when
// either fails; on success pComponent owns the component and the answer
// points into it.
void* BindComponent(std::unique_ptr<CQorComponent>& pComponent, const char* pszNumber, const char* pszInterface,
                    const CText& strNoComponent, const CText& strNoInterface, const CText& strCaption);
