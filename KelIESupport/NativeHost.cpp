/*
 * Takes one page at a time from the stream, passes it to CKelBHO::Catalogue and writes one reply
 * before reading on.
 */
#include "NativeHost.h"

#include "KelBHO.h"
#include "win/NativeMessaging.h"

#include <map>
#include <string>

int RunNativeHost(std::istream& in, std::ostream& out, CKelBHO& bho)
{
    for (;;)
    {
        // A new map for each message keeps one page's values out of the next.
        std::map<std::string, std::string> mapPage;
        const nativemsg::ERead eRead = nativemsg::Read(in, mapPage);
        if (eRead == nativemsg::ERead::End)
            return 0;
        if (eRead == nativemsg::ERead::Malformed || !mapPage.contains("url") || !mapPage.contains("title"))
            return 1;
        const char* pszResult = "ignored";
        // operator[] turns a missing contentType into an empty string; url and title were checked
        // above.
        switch (bho.Catalogue(mapPage["url"], mapPage["title"], mapPage["contentType"]))
        {
        case CKelBHO::Catalogued: pszResult = "catalogued"; break;
        case CKelBHO::Refused: pszResult = "refused"; break;
        case CKelBHO::Unavailable: pszResult = "unavailable"; break;
        case CKelBHO::Ignored: break;
        }
        nativemsg::Write(out, {{"result", pszResult}});
    }
}
