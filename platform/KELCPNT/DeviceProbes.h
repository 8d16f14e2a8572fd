// Device probes: whether a device the library may have (a fingerprint
// reader) answers now, asked by name. The platform's stand-in of a device
// registers its probe when the platform is loaded; a dialog component
// offered only with a device (CDlgComponent::OfferOnlyWithDevice) asks it
// by that name, so that the host can ask it from a module's menu manifest
// without loading the module. Any thread.
#pragma once

namespace deviceprobes {

// True when the device answers; throws (CQorException) when it cannot be
// asked, as its probe does.
using Probe = bool (*)();

// The probe of the device pszName; a later registration replaces it.
void Register(const char* pszName, Probe pfnProbe);
// Asks the device pszName; throws CQorException when no probe has that name.
bool Answers(const char* pszName);

} // namespace deviceprobes
