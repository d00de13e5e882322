// Secrets a program makes and keeps: random bytes from the kernel, and files
// only their owner may read.
#pragma once

#include <string>
#include <string_view>

namespace vorlan::platform {

// `n` bytes from the kernel's random source (getrandom); empty when it
// fails.
std::string RandomBytes(std::size_t n);

// Creates `path` with mode 0600 (refusing one that exists), writes `bytes`
// and syncs it. Answers an error text, empty on success.
std::string WriteNewPrivateFile(const std::string& path, std::string_view bytes);

// Removes a file this program wrote (one of a set that could not be
// finished); false when it could not.
bool RemovePrivateFile(const std::string& path);

}  // namespace vorlan::platform
