// CAN addresses and identifiers of the console and its modules.
//
// Module traffic uses 29-bit identifiers in the proprietary-A layout of
// ISO 11783: priority 6, parameter group 0xEF00, the destination address in
// bits 8-15 and the source address in bits 0-7. The console is 0xC0.
#pragma once

#include <cstdint>

namespace CanIds {

constexpr uint8_t I_CONSOLE_ADDRESS = 0xC0;
constexpr uint8_t I_GLOBAL_ADDRESS = 0xFF;
constexpr uint8_t I_STEERING_MODULE_ADDRESS = 0xD0;  // steering and tilt module
constexpr uint8_t I_SECTION_CABLE_FIRST_ADDRESS = 0xB0; // section-driver cable, 0xB0-0xB4
constexpr uint8_t I_SECTION_CABLE_LAST_ADDRESS = 0xB4;
constexpr uint8_t I_VIDEO_SELECTOR_ADDRESS = 0xB5;

constexpr uint32_t uiProprietaryA(uint8_t ucDestination, uint8_t ucSource)
{
    return (6u << 26) | (0xEFu << 16) | (static_cast<uint32_t>(ucDestination) << 8) | ucSource;
}

// What the console sends on: to the steering module, to every section-driver
// cable (global; the ground-speed frame shares it) and to the video selector.
constexpr uint32_t I_STEERING_MODULE_ID = uiProprietaryA(I_STEERING_MODULE_ADDRESS, I_CONSOLE_ADDRESS);
constexpr uint32_t I_SECTION_CABLE_ID = uiProprietaryA(I_GLOBAL_ADDRESS, I_CONSOLE_ADDRESS);
constexpr uint32_t I_VIDEO_SELECTOR_ID = uiProprietaryA(I_VIDEO_SELECTOR_ADDRESS, I_CONSOLE_ADDRESS);
static_assert(I_STEERING_MODULE_ID == 0x18EFD0C0, "steering module identifier");
static_assert(I_SECTION_CABLE_ID == 0x18EFFFC0, "section-driver cable identifier");
static_assert(I_VIDEO_SELECTOR_ID == 0x18EFB5C0, "video selector identifier");

constexpr uint8_t ucSourceAddress(uint32_t uiId) { return static_cast<uint8_t>(uiId & 0xFF); }
constexpr uint8_t ucDestinationAddress(uint32_t uiId) { return static_cast<uint8_t>((uiId >> 8) & 0xFF); }

} // namespace CanIds
