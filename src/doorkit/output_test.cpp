#include "doorkit/output.h"

#include <gtest/gtest.h>

#include "support/fakes.h"

namespace vorlan {
namespace {

using testing::TestDoor;

}  // namespace
}  // namespace vorlan
