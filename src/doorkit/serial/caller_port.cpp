// Line ends of the two serial drivers.
#include "doorkit/serial/caller_port.h"

#include <string>

namespace vorlan {

void CallerPort::SendLine(bool Fossil, std::string_view s) {
  SendString(Fossil, s);
  if (Fossil) {
    SendString(Fossil, "\r\n");
  } else {
    SendString(Fossil, std::string_view("\0\r\n", 3));
  }
}

}  // namespace vorlan
