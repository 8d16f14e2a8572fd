// CWebPageListener: the host's hand-over point "IE: Kel" (win/WebHandOver.h
// has the wire format). While the object lives the host listens on the
// socket in the user's runtime folder; each page a process of the same user
// hands over goes to the registered handlers (CataloguePage) and the
// answer goes back. A second host finds the point taken and leaves it to
// the first. UI thread.
#pragma once

#include <memory>
#include <string>

class CWebPageListener
{
public:
    CWebPageListener();
    ~CWebPageListener();
    CWebPageListener(const CWebPageListener&) = delete;
    CWebPageListener& operator=(const CWebPageListener&) = delete;

    // Starts listening; false when there is no runtime folder or another
    // host holds the point.
    bool Listen();
    bool IsListening() const;

private:
    struct CPrivate;
    std::unique_ptr<CPrivate> d;
};
