#include "doorkit/output.h"

#include <gtest/gtest.h>

#include "support/fakes.h"

namespace vorlan::doorkit {
namespace {

using testing::TestDoor;

}  // namespace
}  // namespace vorlan::doorkit
