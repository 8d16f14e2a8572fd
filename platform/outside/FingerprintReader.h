// The fingerprint reader as the library sees it: which monitor component the
// library uses ("1025" when its FP2 setting is on, "1020" otherwise) and
// whether that monitor has a reader, registered as the device probe
// FingerprintReaderDevice (KELCPNT/DeviceProbes.h) when the platform loads.
// Any thread.
#pragma once

// The device name of the fingerprint reader for OfferOnlyWithDevice.
constexpr const char* FingerprintReaderDevice = "fingerprint reader";

// The number of the fingerprint monitor component the library uses: "1025"
// when the application parameters have FP2 set, "1020" otherwise, also when
// the parameter table cannot be opened. Opens and closes its own view.
const char* FingerprintMonitorNumber();

// Whether the library's monitor has a reader; the monitor asked is deleted
// before the answer. Throws CQorException when the monitor component or its
// interface cannot be had.
bool FingerprintReaderAnswers();
