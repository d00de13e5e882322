// Data files as bytes, and output as the reader sees it, for tests.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "data/game_record.h"
#include "data/user_record.h"

namespace vorlan::testing {

// The contents of a user file or a game file holding these records.
std::string Bytes(const std::vector<data::UserRecord>& users);
std::string Bytes(const std::vector<data::GameRecord>& games);

// The whole records in the bytes of a user file or a game file (a torn last
// record left out).
std::vector<data::UserRecord> UsersIn(std::string_view bytes);
std::vector<data::GameRecord> GamesIn(std::string_view bytes);

// The visible text of output or of a bulletin line: ANSI sequences left out.
std::string Visible(const std::string& bytes);

}  // namespace vorlan::testing
