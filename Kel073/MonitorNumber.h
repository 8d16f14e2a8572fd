// The number of the fingerprint monitor component this library uses: "1025"
// when the application parameters have FP2 set, "1020" otherwise, also when
// the parameter table cannot be opened. Any thread; opens and closes its own
// view of the parameters.
#pragma once

const char* FingerprintMonitorNumber();
