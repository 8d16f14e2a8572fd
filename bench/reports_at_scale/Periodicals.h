// The periodicals of the big school's library, for the periodical reports:
// subscription agencies, sixty periodicals each on a title of the library
// with a subscription renewed in the coming months, a journal record
// keeping issues six months, and the issues (the copies of those titles)
// dated over the last three years. Written once per run, into the run's
// library.
#pragma once

namespace scale
{

void AddPeriodicals();

}  // namespace scale
