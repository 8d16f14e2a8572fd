// Asking a component one of its questions about itself (IsRunnable,
// IsBanned) where a check that throws must not end what the host is doing.
#pragma once

#include "QORDB32/QorException.h"

#include <exception>
#include <string>

namespace kelhost
{
// bAnswer := fn(); false with the reason in strWhy ("unknown error" when the
// exception is of no known kind) when fn throws.
template <typename Fn>
bool AskComponent(Fn fn, bool& bAnswer, std::string& strWhy)
{
    try
    {
        bAnswer = fn();
        return true;
    }
    catch (CException* pEx)
    {
        strWhy = pEx->what();
        pEx->Delete();
    }
    catch (const std::exception& ex)
    {
        strWhy = ex.what();
    }
    catch (...)
    {
        strWhy = "unknown error";
    }
    return false;
}
} // namespace kelhost
