// CPseudoTerminal: a pseudo-terminal for tests of serial devices. The code
// under test opens Device() as it would a serial port; the test reads what
// arrived on the other side. The device side is held open as well, so the
// line keeps the settings the code gave it between its opens and closes,
// and the test can read them (DeviceFd). One test thread.
#pragma once

#include <string>

class CPseudoTerminal
{
public:
    CPseudoTerminal();
    ~CPseudoTerminal();
    CPseudoTerminal(const CPseudoTerminal&) = delete;
    CPseudoTerminal& operator=(const CPseudoTerminal&) = delete;

    // False when the system gave no pseudo-terminal.
    bool IsReady() const { return m_nDevice >= 0; }
    // The device path ("/dev/pts/N").
    const std::string& Device() const { return m_strDevice; }
    // The test's own descriptor of the device side (for tcgetattr).
    int DeviceFd() const { return m_nDevice; }

    // The bytes that arrived within timeoutMs (after the first, until 100 ms
    // pass quietly); empty when nothing came.
    std::string Read(int timeoutMs);

private:
    int m_nMaster = -1;
    int m_nDevice = -1;
    std::string m_strDevice;
};
