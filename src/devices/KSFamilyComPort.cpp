/*
 * Translates between board device names and port numbers: a name is matched against a fixed table
 * to choose the port, while the device to open is asked from the device library at each call.
 */
#include "devices/KSFamilyComPort.h"

#include "devices/KSFamily.h"

#include <cstdio>
#include <cstring>

namespace {

const char* const S_APC_BOARD_PORTS[] = {"/dev/ttymxc0", "/dev/ttymxc1", "/dev/ttymxc2"};

} // namespace

CKSFamilyComPort::CKSFamilyComPort(EPort ePort) : CLinuxComPort(ePort)
{
    vWarnWhenReserved();
}

CKSFamilyComPort::CKSFamilyComPort(const char* pcDeviceName) : CLinuxComPort(ePortOfName(pcDeviceName))
{
    vWarnWhenReserved();
}

CComPort::EPort CKSFamilyComPort::ePortOfName(const char* pcDeviceName)
{
    // The loop value is both table index and port, so the table must keep the order of the EPort
    // values.
    for (int i = Port0; i <= Port2; ++i)
        if (pcDeviceName != nullptr && std::strcmp(pcDeviceName, S_APC_BOARD_PORTS[i]) == 0)
            return static_cast<EPort>(i);
    return NoPort;
}

const char* CKSFamilyComPort::pcGetPortName() const
{
    // A nullptr from the library also ends as "BadPort".
    const char* pcName = bIsBoardPort() ? KSFamily::pcGetComPortName(m_iPort) : nullptr;
    return pcName != nullptr ? pcName : "BadPort";
}

void CKSFamilyComPort::vWarnWhenReserved() const
{
    if (m_iPort == Port2)
        std::printf("Warning:  Application opened the reserved RS232 port for the IOC8051\n");
}
