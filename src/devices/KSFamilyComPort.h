// The board's serial ports 0-2 ("/dev/ttymxc0" .. "/dev/ttymxc2") as
// terminal ports. The device opened is the device library's name of the port
// (KSFamily::pcGetComPortName: the LIBKESTRANE_COMn override, or the board
// path under the board root in the host build). Port 2 belongs to the
// board's I/O controller: taking it prints a warning.
#pragma once

#include "devices/LinuxComPort.h"

class CKSFamilyComPort : public CLinuxComPort {
public:
    explicit CKSFamilyComPort(EPort ePort);
    // A board device name, matched exactly; any other name gives NoPort
    // (check with bIsBoardPort before use).
    explicit CKSFamilyComPort(const char* pcDeviceName);

    // The device, "BadPort" for a port outside the table.
    const char* pcGetPortName() const override;
    bool bIsBoardPort() const { return m_iPort >= Port0 && m_iPort <= Port2; }

    // The port of a board device name; NoPort for any other name.
    static EPort ePortOfName(const char* pcDeviceName);

private:
    void vWarnWhenReserved() const;
};
