// SPDX-License-Identifier: MIT
// The replay file's text form: the writer, and the strict reader that names what is wrong.
#include "platform/replay/replay.h"

#include <charconv>
#include <cstdio>
#include <limits>

#include "platform/process/printable.h"

namespace pastolovina::platform {

namespace {

// Writes a replay as lines of a key and its values, and reads such text back under strict checks.
// The reader takes the lines strictly in the writer's order: header, board, outcome, events, end.
// Each step returns false as soon as one fails, leaving a reason in the shared error string,
// usually with the line's number. Later steps lean on earlier ones, since the duration and the
// observation count read in the outcome bound the events. A change to the writer's order or keys
// therefore needs the same change in the reader.
constexpr const char* MAGIC = "pastolovina replay ";
constexpr std::size_t MAX_VERSION = 32;
// A quarter of the 64-bit range, so adding a few accepted counts together cannot overflow.
constexpr std::int64_t MAX_COUNT = std::numeric_limits<std::int64_t>::max() / 4;

// A holder's name: printable ASCII but the space and the backslash as they
// are, every other byte as \xNN, so a name is one word on its line.
std::string escaped(const std::string& name) {
  std::string out;
  // Unsigned matters: where char is signed, byte 8A would print as FFFFFF8A and be cut to the
  // wrong escape.
  for (unsigned char ch : name) {
    if (ch > 0x20 && ch < 0x7F && ch != '\\') {
      out += static_cast<char>(ch);
    } else {
      // Room for four characters, such as \x8A, and the closing zero.
      char hex[5];
      std::snprintf(hex, sizeof hex, "\\x%02X", ch);
      out += hex;
    }
  }
  return out;
}

// Both letter cases are needed, because the writer puts settings in lower case and holder escapes
// in upper case. Returns -1 for anything else.
int hex_digit(char ch) {
  if (ch >= '0' && ch <= '9') return ch - '0';
  if (ch >= 'A' && ch <= 'F') return ch - 'A' + 10;
  if (ch >= 'a' && ch <= 'f') return ch - 'a' + 10;
  return -1;
}

// Undoes escaped, and refuses an unfinished or unknown escape. On false, name may hold the part
// decoded so far.
bool unescaped(const std::string& word, std::string& name) {
  name.clear();
  for (std::size_t i = 0; i < word.size(); ++i) {
    if (word[i] != '\\') {
      name += word[i];
      continue;
    }
    // All four characters of an escape must be there: in the word \x4 the index i + 3 is already
    // past the end.
    if (i + 3 >= word.size() || word[i + 1] != 'x') return false;
    const int hi = hex_digit(word[i + 2]), lo = hex_digit(word[i + 3]);
    if (hi < 0 || lo < 0) return false;
    name += static_cast<char>(hi * 16 + lo);
    // The loop's own step adds the fourth, so the next character read is the one after the escape.
    i += 3;
  }
  // The limit is on decoded bytes, so a name of 29 escaped bytes passes although its word has 116
  // characters.
  return name.size() <= static_cast<std::size_t>(REPLAY_MAX_NAME) && name.find('\0') == std::string::npos;
}

// Splits the text into lines, a final line without its newline included.
class lines {
 public:
  // Keeps only a pointer to the text, which must outlive this object.
  lines(const char* data, std::size_t length) : data_(data), length_(length) {}
  bool next(std::string& line) {
    if (pos_ >= length_) return false;
    std::size_t end = pos_;
    while (end < length_ && data_[end] != '\n') ++end;
    line.assign(data_ + pos_, end - pos_);
    // Lets a file with CRLF line ends read the same as one with plain newlines.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // After a last line without a newline this is one past the length, which is why next compares
    // with >= and not with equality.
    pos_ = end + 1;
    ++number_;
    return true;
  }
  // Lines taken so far, hence the number, from 1, of the line last returned.
  int number() const { return number_; }
  // Whether the next line begins with the word key; the line stays to be taken.
  bool next_is(const std::string& key) const {
    // The length is tested before the bytes are compared, and the key must be followed by a
    // separator or the end of the text, so "shown-times" does not pass for "shown-time".
    const std::size_t n = key.size();
    return pos_ + n <= length_ && std::char_traits<char>::compare(data_ + pos_, key.data(), n) == 0 &&
           (pos_ + n == length_ || data_[pos_ + n] == ' ' || data_[pos_ + n] == '\n' || data_[pos_ + n] == '\r');
  }

 private:
  const char* data_;
  std::size_t length_;
  std::size_t pos_ = 0;
  int number_ = 0;
};

// Only the space separates. Runs of spaces give no empty words, while a tab stays inside its word
// and makes the later checks fail.
std::vector<std::string> words(const std::string& line) {
  std::vector<std::string> out;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && line[i] == ' ') ++i;
    std::size_t j = i;
    while (j < line.size() && line[j] != ' ') ++j;
    if (j > i) out.push_back(line.substr(i, j - i));
    i = j;
  }
  return out;
}

// A plain version, as the program writes its own: numbers separated by dots.
bool plain_version(const std::string& word) {
  if (word.empty() || word.size() > MAX_VERSION || word.front() == '.' || word.back() == '.') return false;
  // A dot must not follow a dot, so "1..2" is refused. Looking at i - 1 is in bounds, since the
  // first character is already known not to be a dot.
  for (std::size_t i = 0; i < word.size(); ++i)
    if (!(word[i] >= '0' && word[i] <= '9') && !(word[i] == '.' && word[i - 1] != '.')) return false;
  return true;
}

// The whole word must be the number: "12x" stops early and is refused, as is a value too large for
// 64 bits. A value outside lo to hi has already been stored in v when false is returned.
bool number(const std::string& word, std::int64_t lo, std::int64_t hi, std::int64_t& v) {
  if (word.empty() || word[0] == '+') return false;
  const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), v);
  return error == std::errc() && end == word.data() + word.size() && lo <= v && v <= hi;
}

// Holds references to the caller's replay and error string and a position in the text, so one
// reader serves a single run.
class reader {
 public:
  reader(const char* data, std::size_t length, replay& r, std::string& error)
      : in_(data, length), r_(r), error_(error), length_(length) {}

  bool run() {
    std::string line;
    // rfind from position 0 tests the beginning of the line only, without searching the rest.
    if (!in_.next(line) || line.rfind(MAGIC, 0) != 0) return fail("not a replay file");
    std::int64_t format = 0;
    if (!number(line.substr(std::char_traits<char>::length(MAGIC)), 1, MAX_COUNT, format))
      return fail("not a replay file");
    // Lower formats go on to the same steps, which allow for the one line they may lack.
    if (format > REPLAY_FORMAT)
      return fail("made by a newer version (format " + std::to_string(format) + ", this one reads " +
                  std::to_string(REPLAY_FORMAT) + ")");
    return header() && board() && outcome() && events() && ending();
  }

 private:
  bool fail(const std::string& why) {
    // A fault on the first line gets no number, since there the whole file is in question. When
    // the text ends too soon, the number is that of the last line read.
    error_ = in_.number() > 1 ? "line " + std::to_string(in_.number()) + ": " + why : why;
    return false;
  }
  bool truncated() { return fail("the file ends too soon"); }

  // The next line, which must begin with key; its words after it.
  bool field(const char* key, std::size_t count, std::vector<std::string>& w) {
    std::string line;
    if (!in_.next(line)) return truncated();
    w = words(line);
    if (w.empty() || w[0] != key) return fail(std::string("expected ") + key);
    w.erase(w.begin());
    if (w.size() != count) return fail(std::string("wrong ") + key + " line");
    return true;
  }
  // For a line with a single number; lo and hi are both allowed values.
  bool value(const char* key, std::int64_t lo, std::int64_t hi, std::int64_t& v) {
    std::vector<std::string> w;
    if (!field(key, 1, w)) return false;
    if (!number(w[0], lo, hi, v)) return fail(std::string("bad ") + key);
    return true;
  }

  bool header() {
    std::vector<std::string> w;
    if (!field("version", 1, w)) return false;
    if (!plain_version(w[0])) return fail("bad version");
    r_.version = w[0];
    if (!field("settings", 1, w)) return false;
    // Two hex digits for each byte, so 276 characters; the exact length makes the indexing in the
    // loop valid.
    if (w[0].size() != 2 * REPLAY_SETTINGS_BYTES) return fail("bad settings");
    for (int i = 0; i < REPLAY_SETTINGS_BYTES; ++i) {
      const int hi = hex_digit(w[0][2 * i]), lo = hex_digit(w[0][2 * i + 1]);
      if (hi < 0 || lo < 0) return fail("bad settings");
      r_.settings[i] = static_cast<unsigned char>(hi * 16 + lo);
    }
    std::int64_t v = 0;
    // The bounds of 32 bits make the casts of the seed and the ticks lossless.
    constexpr std::int64_t LO = std::numeric_limits<std::int32_t>::min(), HI = std::numeric_limits<std::int32_t>::max();
    if (!value("seed", LO, HI, v)) return false;
    r_.seed = static_cast<std::int32_t>(v);
    if (!value("setup-ticks", LO, HI, v)) return false;
    r_.setup_ticks = static_cast<std::int32_t>(v);
    // Written since the read-out's carried seconds were kept; a file without
    // the line began with 0 shown.
    r_.shown_time = 0;
    // Looks ahead without taking the line, because when it is absent the next line must still be
    // there for the board.
    if (in_.next_is("shown-time")) {
      if (!value("shown-time", 0, 32767, v)) return false;
      r_.shown_time = static_cast<int>(v);
    }
    return true;
  }

  bool board() {
    std::vector<std::string> w;
    if (!field("board", 3, w)) return false;
    std::int64_t width = 0, height = 0, mines = 0;
    // The checks run left to right, so width and height are already within range when they bound
    // the mines. At least one cell must be free: 8 x 8 allows 1 to 63 mines, and 1 x 1 allows none
    // and is refused.
    if (!number(w[0], 1, REPLAY_MAX_WIDTH, width) || !number(w[1], 1, REPLAY_MAX_HEIGHT, height) ||
        !number(w[2], 1, width * height - 1, mines))
      return fail("bad board");
    r_.width = static_cast<int>(width), r_.height = static_cast<int>(height), r_.mines = static_cast<int>(mines);
    r_.layout.clear();
    for (int y = 0; y < r_.height; ++y) {
      if (!field("row", 1, w)) return false;
      if (w[0].size() != static_cast<std::size_t>(r_.width) || w[0].find_first_not_of("*.") != std::string::npos)
        return fail("bad row");
      // Rows are joined without separators, so the cell at x, y is at y * width + x, the layout
      // write_replay cuts up again.
      r_.layout += w[0];
    }
    std::int64_t count = 0;
    for (char ch : r_.layout) count += ch == '*';
    // The count in the board line and the rows must agree, so a replay that is accepted has one
    // consistent number of mines.
    if (count != r_.mines) return fail("the rows hold " + std::to_string(count) + " mines, not " + std::to_string(mines));
    return true;
  }

  bool outcome() {
    std::vector<std::string> w;
    if (!field("result", 1, w)) return false;
    if (w[0] == "won")
      r_.result = game_result::won;
    else if (w[0] == "lost")
      r_.result = game_result::lost;
    else if (w[0] == "abandoned")
      r_.result = game_result::abandoned;
    else
      return fail("bad result");
    std::int64_t v = 0;
    if (!value("time", 0, 32767, v)) return false;
    r_.time = static_cast<int>(v);
    // The holder line is optional, so the line is taken first and then examined; if it was a
    // holder, another is read for the choice.
    std::string line;
    if (!in_.next(line)) return truncated();
    w = words(line);
    r_.holder_set = !w.empty() && w[0] == "holder";
    if (r_.holder_set) {
      if (r_.result != game_result::won) return fail("a holder for a game not won");
      if (w.size() > 2 || (w.size() == 2 && !unescaped(w[1], r_.holder))) return fail("bad holder");
      // The key alone is a holder with an empty name, which differs from having no holder line.
      if (w.size() == 1) r_.holder.clear();
      if (!in_.next(line)) return truncated();
      w = words(line);
    }
    if (w.size() != 2 || w[0] != "choice" || (w[1] != "0" && w[1] != "1")) return fail("expected choice 0 or 1");
    r_.choice = w[1][0] - '0';
    // This and the duration come before the events because event checks each event against both.
    if (!value("observations", 1, MAX_COUNT, r_.observations)) return false;
    if (!value("duration", 0, MAX_COUNT, r_.duration_ms)) return false;
    return true;
  }

  bool events() {
    std::int64_t count = 0;
    if (!value("events", 0, MAX_COUNT, count)) return false;
    // Tested before any memory is reserved, which caps the count at REPLAY_MAX_EVENTS.
    if (!replay_events_possible(count, r_.duration_ms))
      return fail("more events than a game of " + std::to_string(r_.duration_ms) + " ms can make");
    // Every event takes a line of at least eight bytes: a count past what
    // the file could hold is damage, and reserves nothing.
    if (static_cast<std::uint64_t>(count) > length_ / 8) return fail("more events than the file holds");
    r_.events.clear();
    r_.events.reserve(static_cast<std::size_t>(count));
    // Running totals from event to event: the observation reached and the time of the last one.
    std::int64_t at = 0, ms = 0;
    std::string line;
    for (std::int64_t i = 0; i < count; ++i) {
      if (!in_.next(line)) return truncated();
      if (!event(line, at, ms)) return false;
    }
    return true;
  }

  bool event(const std::string& line, std::int64_t& at, std::int64_t& ms) {
    const std::vector<std::string> w = words(line);
    if (w.empty() || w[0].size() != 1) return fail("bad event");
    // The enum's underlying type is char, so any character can be held here, and the test below
    // then refuses the unknown ones.
    replay_event e{static_cast<observed>(w[0][0]), 0, 0};
    const std::size_t args = e.what == observed::mouse ? 3 : 1;
    if (e.what != observed::mouse && e.what != observed::clock && e.what != observed::calendar && e.what != observed::key)
      return fail("unknown event '" + printable(w[0]) + "'");
    // Three words come before the values: the letter, the time and the step.
    if (w.size() != 3 + args) return fail("bad event");
    std::int64_t t = 0, step = 0, a = 0, b = 0, c = 0;
    // The lower bound is the previous event's time, so times may repeat but not go back, nor pass
    // the duration.
    if (!number(w[1], ms, r_.duration_ms, t)) return fail("event time out of order");
    // The file holds the distance from the previous observation. With 10 observations and 7
    // reached, a step of 1 to 3 is accepted; once all are used up, no step fits.
    if (!number(w[2], 1, r_.observations - at, step)) return fail("event observation out of order");
    constexpr std::int64_t LO = std::numeric_limits<std::int32_t>::min(), HI = std::numeric_limits<std::int32_t>::max();
    bool ok = true;
    switch (e.what) {
      case observed::mouse:
        ok = number(w[3], 0, 7, a) && number(w[4], -32768, 32767, b) && number(w[5], -32768, 32767, c);
        break;
      case observed::key: ok = number(w[3], 0, 255, a); break;
      default: ok = number(w[3], LO, HI, a); break;
    }
    if (!ok) return fail("bad event value");
    // The totals move only after all values have passed.
    at += step;
    ms = t;
    e.ms = t, e.at = at, e.a = static_cast<int>(a), e.b = static_cast<int>(b), e.c = static_cast<int>(c);
    r_.events.push_back(e);
    return true;
  }

  bool ending() {
    std::string line;
    if (!in_.next(line)) return truncated();
    if (line != "end") return fail("expected end");
    // Empty lines after the end are tolerated, any other text is not.
    while (in_.next(line))
      if (!line.empty()) return fail("text after the end");
    return true;
  }

  lines in_;
  replay& r_;
  std::string& error_;
  std::size_t length_;
};

}  // namespace

bool replay_events_possible(std::int64_t events, std::int64_t duration_ms) {
  if (events < 0 || events > REPLAY_MAX_EVENTS) return false;
  // The first 1000 events need no time, and the rest are divided by ten, rounded up: 1011 events
  // leave 11, so 2 ms are needed. The cap above keeps this sum small.
  const std::int64_t beyond = events - REPLAY_EVENTS_AT_ONCE;  // each needs its share of a millisecond
  return beyond <= 0 || duration_ms >= (beyond + REPLAY_EVENTS_PER_MS - 1) / REPLAY_EVENTS_PER_MS;
}

// These words are part of both file forms: the replay reader and the games log's parser compare
// against them, so changing one makes existing files unreadable.
const char* result_name(game_result result) {
  switch (result) {
    case game_result::won: return "won";
    case game_result::lost: return "lost";
    default: return "abandoned";
  }
}

std::string write_replay(const replay& r) {
  std::string out = MAGIC + std::to_string(REPLAY_FORMAT) + "\n";
  out += "version " + r.version + "\n";
  out += "settings ";
  for (unsigned char b : r.settings) {
    char hex[3];
    std::snprintf(hex, sizeof hex, "%02x", b);
    out += hex;
  }
  out += "\nseed " + std::to_string(r.seed) + "\nsetup-ticks " + std::to_string(r.setup_ticks) + "\n";
  out += "shown-time " + std::to_string(r.shown_time) + "\n";
  out += "board " + std::to_string(r.width) + " " + std::to_string(r.height) + " " + std::to_string(r.mines) + "\n";
  for (int y = 0; y < r.height; ++y) out += "row " + r.layout.substr(static_cast<std::size_t>(y) * r.width, r.width) + "\n";
  out += std::string("result ") + result_name(r.result) + "\ntime " + std::to_string(r.time) + "\n";
  // Without a holder no line is written at all, and an empty name gives the bare key, which the
  // reader tells apart.
  if (r.holder_set) out += r.holder.empty() ? "holder\n" : "holder " + escaped(r.holder) + "\n";
  out += "choice " + std::to_string(r.choice) + "\nobservations " + std::to_string(r.observations) + "\n";
  out += "duration " + std::to_string(r.duration_ms) + "\nevents " + std::to_string(r.events.size()) + "\n";
  // Observations are written as steps: 3, 7 and 8 become 3, 4 and 1, which the reader adds up
  // again.
  std::int64_t at = 0;
  for (const replay_event& e : r.events) {
    out += static_cast<char>(e.what);
    out += " " + std::to_string(e.ms) + " " + std::to_string(e.at - at) + " " + std::to_string(e.a);
    if (e.what == observed::mouse) out += " " + std::to_string(e.b) + " " + std::to_string(e.c);
    out += "\n";
    at = e.at;
  }
  out += "end\n";
  return out;
}

bool read_replay(const char* data, std::size_t length, replay& r, std::string& error) {
  // Clears whatever the caller's replay held, so that optional lines missing from the text leave
  // defaults. After a failure r may be partly filled.
  r = replay{};
  return reader(data, length, r, error).run();
}

// The same three boards as category_of in the games log, and the two must stay in step.
int replay_category(const replay& r) {
  if (r.width == 8 && r.height == 8 && r.mines == 10) return 1;
  if (r.width == 16 && r.height == 16 && r.mines == 40) return 2;
  if (r.width == 30 && r.height == 16 && r.mines == 99) return 3;
  return 0;
}

}  // namespace pastolovina::platform
