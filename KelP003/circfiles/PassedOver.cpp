// The message about records a global change passed over; see PassedOver.h.
#include "circfiles/PassedOver.h"

#include "circfiles/GlobalChangeTexts.h"

namespace
{
// Enough to find them; a whole school's worth would not fit a message box.
constexpr size_t kNamed = 40;
} // namespace

CText PassedOverMessage(const std::vector<CText>& aNames)
{
    if (aNames.empty())
        return {};
    CText strMessage = CText().FromLong(static_cast<long>(aNames.size())) + " " + CText(IDS_RUN_PASSED_OVER, true);
    for (size_t i = 0; i < aNames.size() && i < kNamed; ++i)
        strMessage += (i == 0 ? "\r\n" : ", ") + aNames[i];
    if (aNames.size() > kNamed)
        strMessage += " " + CText(IDS_RUN_AND, true) + " " + CText().FromLong(static_cast<long>(aNames.size() - kNamed)) +
                      " " + CText(IDS_RUN_MORE, true);
    return strMessage;
}
