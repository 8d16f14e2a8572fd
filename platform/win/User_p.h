// Between the user service's slot (UserService.cpp, in the platform's core)
// and the program's own service (User.cpp, in its windowed part).
#pragma once

#include "win/User.h"

namespace usersvc
{
// The program's own service, which the windowed part gives as it loads.
void SetProgramService(IUserService& (*pfnService)());
// What a box answers when it cannot be shown: the answer that does least,
// as closing the box would.
int NeutralAnswer(UINT nType);
} // namespace usersvc
