// CSerialPort: a serial device opened for writing, given its line settings,
// written and closed, in the shape of the Win32 calls the system makes
// (CreateFile on "COM2", BuildCommDCB and SetCommState, WriteFile,
// CloseHandle). POSIX termios underneath.
//
// Port names are Windows names ("COM2", "COM2:"). The program's settings file
// maps each to a device, profile section "serial", key the name without its
// colon ("COM2=/dev/ttyUSB0"); a COMn without a setting is /dev/ttyS<n-1>.
// Any other name without a setting names no device.
//
// Opening never waits for a modem line and never makes the device the
// program's controlling terminal; writes never block (a device whose buffer
// is full refuses the byte). One object belongs to one thread; it closes the
// device when destroyed.
#pragma once

#include <cstddef>
#include <string>

class CSerialPort
{
public:
    CSerialPort() = default;
    ~CSerialPort();
    CSerialPort(const CSerialPort&) = delete;
    CSerialPort& operator=(const CSerialPort&) = delete;

    // The device path of a port name (see the file header); empty when the
    // name maps to no device.
    [[nodiscard]] static std::string DevicePath(const char* pszPort);

    // Opens the port's device for writing; it must exist already and be a
    // character device (a terminal, a serial line). False when there is no
    // such device, the path names anything else (a file, a directory, a
    // FIFO), or it cannot be opened (also when this object has a device open).
    [[nodiscard]] bool Open(const char* pszPort);
    // Applies line settings written as "COM2:1200,n,8,1" (the part after the
    // last colon: baud, parity n/e/o, data bits 5 to 8, stop bits 1 or 2).
    // Raw output, no flow control, modem lines ignored. False when the text
    // is not understood or the device refuses (a device that is no terminal).
    [[nodiscard]] bool SetLine(const char* pszDefinition);
    // Writes nBytes; true when all were written.
    [[nodiscard]] bool Write(const void* pData, std::size_t nBytes);
    void Close();
    [[nodiscard]] bool IsOpen() const { return m_fd >= 0; }

private:
    int m_fd = -1; // the open device; -1 none
};
