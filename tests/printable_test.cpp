// SPDX-License-Identifier: MIT
// The one printable form of outside text that the command lines and the back ends print: nothing a terminal acts on.
#include "platform/process/printable.h"

#include <gtest/gtest.h>

#include <string>

using pastolovina::platform::printable;

namespace {

// One row of the table: the text given to printable() and the exact text it must return. Both are
// std::string so that a row can hold a NUL, given its length as in std::string("a\0b", 3).
struct pripad {
  const char* name;
  std::string in, out;
};
// GoogleTest finds this overload by the argument's type and shows the row's name, not its raw
// bytes.
void PrintTo(const pripad& p, std::ostream* os) { *os << p.name; }

// A literal is split after \x9b because a hex escape takes in every hex digit that follows, here
// the 2 of "2J". A backslash in the input stays single, so the output cannot be turned back
// without doubt.
const pripad PRIPADY[] = {
    {"plain_ascii_stays", "replays/20261225-061500-won.replay", "replays/20261225-061500-won.replay"},
    {"escape_sequences_of_a_title_and_a_clear", "1.0.0\x1b]0;PWNED\x1b\\\x1b[2J\x1b[31m",
     "1.0.0\\x1B]0;PWNED\\x1B\\\\x1B[2J\\x1B[31m"},
    {"line_ends_tab_and_delete", std::string("a\nb\rc\td\x7f"), "a\\x0Ab\\x0Dc\\x09d\\x7F"},
    {"a_nul_inside", std::string("a\0b", 3), "a\\x00b"},
    {"czech_utf8_stays", "P\xc5\x99\xc3\xadli\xc5\xa1 \xc5\xbelu\xc5\xa5ou\xc4\x8dk\xc3\xbd",
     "P\xc5\x99\xc3\xadli\xc5\xa1 \xc5\xbelu\xc5\xa5ou\xc4\x8dk\xc3\xbd"},
    {"four_byte_utf8_stays", "\xf0\x9f\x92\xa3", "\xf0\x9f\x92\xa3"},
    {"a_c1_csi_in_utf8",
     "\xc2\x9b"
     "2J",
     "\\xC2\\x9B2J"},
    {"a_raw_c1_csi",
     "\x9b"
     "2J",
     "\\x9B2J"},
    {"the_code_page_letters_of_a_name", "Pep\x82\xa1", "Pep\\x82\\xA1"},
    {"an_overlong_slash", "\xc0\xaf", "\\xC0\\xAF"},
    {"a_surrogate", "\xed\xa0\x80", "\\xED\\xA0\\x80"},
    {"a_sequence_cut_short", "ok\xc5", "ok\\xC5"},
    {"past_the_last_code_point", "\xf4\x90\x80\x80", "\\xF4\\x90\\x80\\x80"},
};

class Printable : public ::testing::TestWithParam<pripad> {};

TEST_P(Printable, LeavesNothingATerminalActsOn) {
  const std::string out = printable(GetParam().in);
  EXPECT_EQ(out, GetParam().out);
  // Unsigned, or bytes from 0x80 up could be negative and fail. Bytes 0x80 to 0x9F pass here,
  // since ř is C5 99; the C1 rows rest on the exact comparison above.
  for (unsigned char ch : out) EXPECT_TRUE(ch >= 0x20 && ch != 0x7F) << static_cast<int>(ch);
}

// The row's name becomes part of the test's name, so it must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Texts, Printable, ::testing::ValuesIn(PRIPADY),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
