// The date text as a host hands it over: any bytes, any length. Reading must never go past the
// first 255 characters, never crash, and fail with a message of at most 255 characters for
// anything that is not a date. Formatting must end and stay within 255 characters whatever the
// layouts, including layouts that refer to each other.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "picker/datetext/DateText.h"
#include "platform/win/Exception.h"

namespace vespra::test {
namespace {

using win::EConvertError;

using namespace datetext;

const win::TFixedClock kClock({1997, 3, 5});

std::optional<TDateTime> Date(int y, int m, int d) {
  return TryEncodeDateValue(static_cast<std::uint16_t>(y), static_cast<std::uint16_t>(m),
                            static_cast<std::uint16_t>(d));
}

std::string Padded(std::string text, std::size_t length, char pad = ' ') {
  text.resize(length, pad);
  return text;
}

struct TParseCase {
  const char* Name;
  std::string Text;
  std::optional<TDateTime> Expected;  // nullopt: the text is refused
};

class HostText : public ::testing::TestWithParam<TParseCase> {};

TEST_P(HostText, IsReadOrRefusedWithAShortMessage) {
  const TParseCase& c = GetParam();
  const TDateSettings settings;  // m/d/yy with "/"
  EXPECT_EQ(TryParseDateText(c.Text, settings, kClock), c.Expected);
  if (c.Expected) return;
  try {
    ParseDateText(c.Text, settings, kClock);
    ADD_FAILURE() << "no EConvertError";
  } catch (const EConvertError& e) {
    const std::string message = e.what();
    EXPECT_LE(message.size(), 255u);
    // The message quotes the text as it was passed, as far as it fits (a NUL may end it: the
    // message is a C string for the host).
    const std::string quoted = c.Text.substr(0, std::min<std::size_t>(c.Text.find('\0'), 20));
    EXPECT_EQ(message.substr(0, 1 + quoted.size()), "'" + quoted);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Table, HostText,
    ::testing::Values(
        TParseCase{"Empty", "", std::nullopt},
        TParseCase{"OnlyBlanks", std::string(255, ' '), std::nullopt},
        TParseCase{"Chars255", Padded("3/5/1997", 255), Date(1997, 3, 5)},
        // Only the first 255 characters count: what stands at 256 and after is never read.
        TParseCase{"Chars256CutBeforeJunk", Padded("3/5/1997", 255) + "x", Date(1997, 3, 5)},
        TParseCase{"Chars300CutBeforeJunk", Padded("3/5/1997", 255) + std::string(45, 'x'),
                   Date(1997, 3, 5)},
        TParseCase{"JunkAtChar255", Padded("3/5/1997", 254) + "x", std::nullopt},
        TParseCase{"Chars300OfJunk", std::string(300, 'x'), std::nullopt},
        TParseCase{"Digits300", std::string(300, '9'), std::nullopt},
        TParseCase{"LeadingZeros", std::string(240, '0') + "3/5/1997", Date(1997, 3, 5)},
        TParseCase{"HighByteAfter", "3/5/1997\xE9", std::nullopt},
        TParseCase{"NoBreakSpaceIsNoBlank", "3/5/1997\xA0", std::nullopt},
        TParseCase{"EuroSignAsSeparator", "3\x80" "5\x80" "1997", std::nullopt},
        TParseCase{"AllHighBytes", "\xFF\xFE\xFD\x81\x8D\x8F\x90\x9D", std::nullopt},
        TParseCase{"Tab", "3/5/1997\t", std::nullopt},
        TParseCase{"Newline", "3/5/1997\n", std::nullopt},
        TParseCase{"CarriageReturnBefore", "\r3/5/1997", std::nullopt},
        TParseCase{"Escape", "\x1B[2J3/5/1997", std::nullopt},
        TParseCase{"EmbeddedNul", std::string("3/5\0/1997", 9), std::nullopt},
        TParseCase{"FormatDirective", "%s%s%s%n%n", std::nullopt},
        TParseCase{"Sign", "-3/5/1997", std::nullopt},
        TParseCase{"HugeNumber", "3/5/99999999999999999999", std::nullopt}),
    [](const auto& info) { return std::string(info.param.Name); });

// Every byte value after a valid date: only the blank may stand there.
TEST(HostTextByte, OnlyABlankMayFollowADate) {
  const TDateSettings settings;
  for (int b = 0; b < 256; ++b) {
    const std::string text = std::string("3/5/1997") + static_cast<char>(b);
    const auto value = TryParseDateText(text, settings, kClock);
    const auto expected = b == ' ' ? Date(1997, 3, 5) : std::nullopt;
    EXPECT_EQ(value, expected) << "byte " << b;
  }
}

struct TLayoutCase {
  const char* Name;
  std::string ShortLayout, LongLayout, Layout;
  std::optional<std::string> Expected;  // nullopt: only "ends, at most 255 characters"
};

class HostLayout : public ::testing::TestWithParam<TLayoutCase> {};

TEST_P(HostLayout, EndsWithinTheTextLimit) {
  const TLayoutCase& c = GetParam();
  TDateSettings s;
  s.ShortDateLayout = c.ShortLayout;
  s.LongDateLayout = c.LongLayout;
  for (std::size_t i = 1; i <= 12; ++i) s.MonthFullNames[i] = "Month" + std::to_string(i);
  for (std::size_t i = 1; i <= 7; ++i) s.DayFullNames[i] = "Day" + std::to_string(i);
  const TDateTime date = *Date(1997, 3, 5);
  const std::string text = FormatDateLayout(c.Layout, date, s);
  EXPECT_LE(text.size(), 255u);
  EXPECT_LE(FormatDateText(date, s).size(), 255u);
  if (c.Expected) {
    EXPECT_EQ(text, *c.Expected);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Table, HostLayout,
    ::testing::Values(
        TLayoutCase{"UnclosedSingleQuote", "m/d/yy", "mmmm d, yyyy", "d 'of mmmm", "5 of mmmm"},
        TLayoutCase{"UnclosedDoubleQuote", "m/d/yy", "mmmm d, yyyy", "d \"yy", "5 yy"},
        TLayoutCase{"ShortRefersToItself", "ddddd", "mmmm d, yyyy", "[ddddd]", "[]"},
        TLayoutCase{"LongRefersToItself", "m/d/yy", "dddddd", "[dddddd]", "[]"},
        TLayoutCase{"CRefersToShort", "c", "mmmm d, yyyy", "[c]", "[]"},
        TLayoutCase{"LayoutsReferToEachOther", "dddddd", "ddddd", "ddddd|dddddd", std::nullopt},
        TLayoutCase{"EachOtherThroughC", "dddddd c", "ddddd c", "c|ddddd|dddddd", std::nullopt},
        TLayoutCase{"LongNamesCut", "m/d/yy", "mmmm d, yyyy", std::string(200, 'd') + " mmmm",
                    std::nullopt},
        TLayoutCase{"ManyNamesCut", "m/d/yy", "mmmm d, yyyy", [] {
                      std::string l;
                      for (int i = 0; i < 100; ++i) l += "dddd ";
                      return l;
                    }(), std::nullopt},
        TLayoutCase{"ManyExpansions", "dddddd dddddd", "mmmm mmmm mmmm yyyy", [] {
                      std::string l;
                      for (int i = 0; i < 500; ++i) l += "c ";
                      return l;
                    }(), std::nullopt},
        TLayoutCase{"ControlAndHighBytes", "m/d/yy", "mmmm d, yyyy", "\t\n\x01\xE9\xFF d",
                    "\t\n\x01\xE9\xFF 5"}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(HostLayoutCut, ResultIsCutAfter255Characters) {
  const TDateSettings s;
  const std::string text = FormatDateLayout(std::string(300, 'x'), *Date(1997, 3, 5), s);
  EXPECT_EQ(text, std::string(255, 'x'));
}

}  // namespace
}  // namespace vespra::test
