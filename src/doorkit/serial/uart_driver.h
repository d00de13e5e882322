// The door's own interrupt-driven driver for an 8250/16450 UART on one of the
// four standard COM ports.
//
// Received bytes are collected by the interrupt handler into a ring of 128;
// bytes to send wait in a ring of 16 and are fed to the UART by the same
// handler while clear-to-send is on. A send or read that finds the carrier
// gone ends the call with "Carrier Dropped!" on the local screen. The port,
// its interrupt vector and the 8259 mask are given back at UartClose and,
// whatever way the program ends, by the end-of-program handler.
#pragma once

#include <cstdint>
#include <string_view>

namespace vorlan::doorkit {

inline constexpr uint16_t kUartOpened = 0;
inline constexpr uint16_t kUartNoSuchPort = 1;
inline constexpr uint16_t kUartNotPresent = 2;
inline constexpr uint16_t kUartAlreadyOpen = 3;

inline constexpr uint16_t kRxRingSize = 128;
inline constexpr uint16_t kTxRingSize = 16;

// `status`: 0 opened, 1 port not 1 to 4, 2 no UART answers, 3 already open.
void UartOpen(uint16_t port, uint16_t& status);
void UartClose();
void UartSetSpeed(uint16_t speed);
// `parity_code` 0 none (8 data bits), 1 even, 2 odd, 3 space, 4 mark (7 data
// bits); a code above 4 is taken as 0. `stop_bits` 2 gives two stop bits.
void UartSetLineControl(uint8_t parity_code, uint8_t stop_bits);
void UartSendChar(char ch);
void UartSendString(std::string_view s);
void UartSendLine(std::string_view s);
uint8_t UartReadChar();
bool UartRxEmpty();
bool UartTxReady();
bool UartCarrier();
void UartLowerDtr();
bool UartActive();
// The interrupt handler.
void UartInterrupt();

// Links the driver's end-of-program handler (UartClose) in front of the
// program's others; called once at start-up.
void UartInstallEndHandler();

// The end of a call whose caller has gone: "Carrier Dropped!" and the bell
// on the local screen, exit code 0.
[[noreturn]] void CarrierDropped();

}  // namespace vorlan::doorkit
