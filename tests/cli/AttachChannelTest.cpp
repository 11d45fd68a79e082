// The value that names the window to attach to: the library takes only a value made for its own
// process, so one inherited from whoever started the host attaches nothing.
#include "platform/win/AttachChannel.h"

#include <gtest/gtest.h>

#include <optional>
#include <string_view>

namespace vespra::test {
namespace {

constexpr long kSelf = 4242;

TEST(AttachChannelTest, AValueIsTakenOnlyByTheProcessItNames) {
  EXPECT_EQ(win::AttachedWindowOf(win::AttachWindowValue(0x40000e, kSelf), kSelf), 0x40000eUL);
  EXPECT_EQ(win::AttachedWindowOf(win::AttachWindowValue(0xFFFFFFFF, kSelf), kSelf), 0xFFFFFFFFUL);
  EXPECT_FALSE(win::AttachedWindowOf(win::AttachWindowValue(0x40000e, kSelf + 1), kSelf));
  EXPECT_EQ(win::AttachedWindowOf(win::AttachWindowValue(win::kNoHostWindow, kSelf), kSelf),
            win::kNoHostWindow);
  EXPECT_FALSE(win::AttachedWindowOf(win::AttachWindowValue(win::kNoHostWindow, kSelf + 1), kSelf));

  const std::string_view refused[] = {
      "",        ":",       "5",       "5:",      ":4242",    "0:4243",
      "5:-4242", "-5:4242", "5:4242x", "5 :4242", "0x5:4242", "5:4242:1",
  };
  for (const std::string_view value : refused)
    EXPECT_EQ(win::AttachedWindowOf(value, kSelf), std::nullopt) << "'" << value << "'";
}

}  // namespace
}  // namespace vespra::test
