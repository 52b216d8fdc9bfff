// SPDX-License-Identifier: MIT
// Replays through the runner: games recorded by a scripted run (won with a name, lost,
// abandoned, two in a row) played again give the same end picture, leave last.cfg and the
// replays alone; damaged and foreign files are refused with one line and status 2.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <zlib.h>

#include "game_skript.h"
#include "platform/graphics.h"

using namespace testy;

namespace {

constexpr long S = 1000000005;

// The runner with these arguments in dir; outputs in dir/run.out and run.err.
beh runner(const std::string& dir, const std::string& args) {
  const std::string cmd = "cd '" + dir + "' && '" HEADLESS_BINARY "' " + args + " > run.out 2> run.err";
  const int rc = std::system(cmd.c_str());
  return {WIFEXITED(rc) ? WEXITSTATUS(rc) : -1, soubor(dir + "/run.out"), soubor(dir + "/run.err"), dir};
}

// The replays in dir/replays, oldest first.
std::vector<std::string> replays(const std::string& dir) {
  std::vector<std::string> out;
  if (!std::filesystem::is_directory(dir + "/replays")) return out;
  for (const auto& e : std::filesystem::directory_iterator(dir + "/replays")) out.push_back(e.path().string());
  std::sort(out.begin(), out.end());
  return out;
}

// Plays the script with recording on in a fresh folder holding last.cfg of n.
beh recorded(const nastaveni& n, const std::string& script) {
  const std::string dir = novyadresar();
  zapis(dir + "/last.cfg", cfg(n));
  zapis(dir + "/script.txt", "time " + std::to_string(S) + "\n" + script);
  return runner(dir, "--record script.txt");
}

nastaveni beginner(int record) {
  nastaveni n;
  n.sirka = n.vyska = 8, n.miny = 10, n.zact = record;
  return n;
}

// The first mine, column by column.
void mine_of(const deska& d, int& x, int& y) {
  for (x = 0; x < d.sirka; ++x)
    for (y = 0; y < d.vyska; ++y)
      if (d.mina[x][y]) return;
}

struct game_case {
  const char* name;
  nastaveni settings;
  std::string script;  // ends each game's end dialog with shot end-N.png, then the choice
  const char* result;  // the first game's, as the file name says it
};
void PrintTo(const game_case& c, std::ostream* os) { *os << c.name; }

std::vector<game_case> cases() {
  const deska d = rozlozeni(S, 8, 8, 10);
  int mx = 0, my = 0;
  mine_of(d, mx, my);
  int fx = 0, fy = 0;
  d.najdi(-1, fx, fy);
  const std::string menu_end = klik(MENUKONECX, MENUKONECY);
  const std::string flags = klik(d.stredx(fx), d.stredy(fy), "right") + klik(d.stredx(mx), d.stredy(my), "right") +
                            klik(d.stredx(mx), d.stredy(my), "right");
  return {
      {"WonWithAName", beginner(666),
       dohry() + vyhraj(d) + "type Pepa <b>\nkey 13\nshot end-1.png\n" + klik(DOMENUX, DIALOGY) + menu_end, "won-best-beginner"},
      {"WonWithoutARecord", beginner(1), dohry() + vyhraj(d) + "shot end-1.png\n" + klik(DOMENUX, DIALOGY) + menu_end,
       "won"},
      {"Lost", beginner(666),
       dohry() + flags + "wait 2300\n" + klik(d.stredx(mx), d.stredy(my)) + "shot end-1.png\n" +
           klik(DOMENUX, DIALOGY) + menu_end,
       "lost"},
      {"AbandonedThenAnother", nastaveni{},
       dohry() + klik(d.stredx(fx), d.stredy(fy)) + "wait 1500\n" + klik(KONECX, KONECY) + "shot end-1.png\n" +
           klik(ZNOVUX, DIALOGY) + "wait 1200\n" + klik(KONECX, KONECY) + "shot end-2.png\n" +
           klik(DOMENUX, DIALOGY) + menu_end,
       "abandoned"},
      // The second game begins showing the first one's seconds, and its
      // read-out shows 0 at once; it ends before its own first second.
      {"AbandonedThenAnotherAtOnce", nastaveni{},
       dohry() + klik(d.stredx(fx), d.stredy(fy)) + "wait 2500\n" + klik(KONECX, KONECY) + "shot end-1.png\n" +
           klik(ZNOVUX, DIALOGY) + klik(KONECX, KONECY) + "shot end-2.png\n" + klik(DOMENUX, DIALOGY) + menu_end,
       "abandoned"},
  };
}

class Replay : public ::testing::TestWithParam<game_case> {};

TEST_P(Replay, EndsOnTheRecordedPictureAndChangesNothing) {
  const game_case& c = GetParam();
  beh b = recorded(c.settings, c.script);
  ASSERT_EQ(b.status, 0) << b.err;
  const std::vector<std::string> files = replays(b.dir);
  const std::size_t games = c.script.find("end-2.png") != std::string::npos ? 2 : 1;
  ASSERT_EQ(files.size(), games);
  EXPECT_NE(files[0].find(std::string("-") + c.result + ".replay"), std::string::npos) << files[0];
  const std::string cfg_after = soubor(b.dir + "/last.cfg");
  for (std::size_t i = 0; i < games; ++i) {
    const std::string shot = "replayed-" + std::to_string(i + 1) + ".png";
    beh r = runner(b.dir, "--replay '" + files[i] + "' --shot " + shot);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    const snimek played = nacti(b.dir + "/end-" + std::to_string(i + 1) + ".png");
    const snimek again = nacti(b.dir + "/" + shot);
    ASSERT_TRUE(played.ok() && again.ok());
    EXPECT_EQ(played.px, again.px) << "game " << i + 1;
  }
  // A replay keeps to memory: no byte of last.cfg, no new replay.
  EXPECT_EQ(soubor(b.dir + "/last.cfg"), cfg_after);
  EXPECT_EQ(replays(b.dir), files);
}

INSTANTIATE_TEST_SUITE_P(Games, Replay, ::testing::ValuesIn(cases()),
                         [](const auto& info) { return std::string(info.param.name); });

// Recording changes nothing the program does: the same script with and
// without it leaves the same last.cfg and the same pictures.
TEST(Recording, LeavesTheRunAsItWas) {
  const game_case c = cases()[0];
  beh with = recorded(c.settings, c.script);
  const std::string dir = novyadresar();
  zapis(dir + "/last.cfg", cfg(c.settings));
  beh without = spust("time " + std::to_string(S) + "\n" + c.script, dir);
  ASSERT_EQ(with.status, 0);
  ASSERT_EQ(without.status, 0);
  EXPECT_EQ(soubor(with.dir + "/last.cfg"), soubor(without.dir + "/last.cfg"));
  EXPECT_EQ(nacti(with.dir + "/end-1.png").px, nacti(without.dir + "/end-1.png").px);
  EXPECT_FALSE(std::filesystem::exists(without.dir + "/replays"));
}

}  // namespace

// ---- Statistics and the RAWVF export, read back by a reader of the test's own.

namespace {

// The game binary's command on a replay: its standard output, and the status.
beh game_command(const std::string& dir, const std::string& args) {
  const std::string cmd = "cd '" + dir + "' && '" GAME_BINARY "' " + args + " > run.out 2> run.err";
  const int rc = std::system(cmd.c_str());
  return {WIFEXITED(rc) ? WEXITSTATUS(rc) : -1, soubor(dir + "/run.out"), soubor(dir + "/run.err"), dir};
}

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> out;
  std::size_t from = 0;
  while (from < text.size()) {
    const std::size_t nl = std::min(text.find('\n', from), text.size());
    out.push_back(text.substr(from, nl - from));
    from = nl + 1;
  }
  return out;
}

// The RAWVF text as the format's parsers read it: "Key: Value" lines up to
// "Board:", the rows, then "Events:" and one event a line.
struct rawvf_event {
  long ms;
  std::string what;
  int column, row, x, y;
};
struct rawvf_cell {
  std::string what;  // numberN, blast, flag, questionmark
  int column, row;
  bool nonstandard;  // a "nonstandard" line came before it
};
struct rawvf {
  std::map<std::string, std::string> header;
  std::vector<std::string> board;
  std::vector<rawvf_event> events;
  std::vector<rawvf_cell> cells;
};

bool parse_rawvf(const std::string& text, rawvf& v, std::string& why) {
  const std::vector<std::string> ls = lines_of(text);
  std::size_t i = 0;
  for (; i < ls.size() && ls[i] != "Board:"; ++i) {
    const std::size_t colon = ls[i].find(": ");
    if (colon == std::string::npos) return why = "header line " + ls[i], false;
    v.header[ls[i].substr(0, colon)] = ls[i].substr(colon + 2);
  }
  for (++i; i < ls.size() && ls[i] != "Events:"; ++i) v.board.push_back(ls[i]);
  bool nonstandard = false;
  for (++i; i < ls.size(); ++i) {
    if (ls[i] == "nonstandard") {
      nonstandard = true;
      continue;
    }
    char name[16] = {};
    rawvf_cell cell{};
    int used = 0;
    if (std::isalpha(static_cast<unsigned char>(ls[i][0]))) {
      if (std::sscanf(ls[i].c_str(), "%15s %d %d%n", name, &cell.column, &cell.row, &used) != 3 ||
          used != static_cast<int>(ls[i].size()))
        return why = "board event line " + ls[i], false;
      cell.what = name, cell.nonstandard = nonstandard, nonstandard = false;
      v.cells.push_back(cell);
      continue;
    }
    if (nonstandard) return why = "a nonstandard line before no board event", false;
    rawvf_event e{};
    char what[3] = {};
    int sec = 0, ms = 0;
    if (std::sscanf(ls[i].c_str(), "%d.%3d %2s %d %d (%d %d)%n", &sec, &ms, what, &e.column, &e.row, &e.x, &e.y,
                    &used) != 7 ||
        used != static_cast<int>(ls[i].size()) || ls[i][ls[i].find('.') + 4] != ' ')
      return why = "event line " + ls[i], false;
    e.ms = sec * 1000L + ms, e.what = what;
    v.events.push_back(e);
  }
  return true;
}

// The board's 3BV counted here on its own: zero cells flooded through their
// neighbours, one click each area, one each number no area touches.
int count_bbbv(const std::vector<std::string>& b) {
  const int h = static_cast<int>(b.size()), w = static_cast<int>(b[0].size());
  auto mine = [&](int x, int y) { return x >= 0 && y >= 0 && x < w && y < h && b[y][x] == '*'; };
  auto zero = [&](int x, int y) {
    if (mine(x, y)) return false;
    for (int j = -1; j <= 1; ++j)
      for (int i = -1; i <= 1; ++i)
        if (mine(x + i, y + j)) return false;
    return true;
  };
  std::vector<std::vector<int>> done(h, std::vector<int>(w, 0));
  int clicks = 0;
  std::function<void(int, int)> flood = [&](int x, int y) {
    for (int j = -1; j <= 1; ++j)
      for (int i = -1; i <= 1; ++i) {
        const int nx = x + i, ny = y + j;
        if (nx < 0 || ny < 0 || nx >= w || ny >= h || done[ny][nx]) continue;
        done[ny][nx] = 1;
        if (zero(nx, ny)) flood(nx, ny);
      }
  };
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if (zero(x, y) && !done[y][x]) ++clicks, done[y][x] = 1, flood(x, y);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if (!mine(x, y) && !done[y][x]) ++clicks;
  return clicks;
}

// Plays the events by the rules docs/replays.md gives: a left release
// uncovers its cell (an empty one with its area), a right press flags or
// unflags a covered cell. Returns the free cells left covered, -1 on a mine.
int play_events(const rawvf& v) {
  const std::vector<std::string>& b = v.board;
  const int h = static_cast<int>(b.size()), w = static_cast<int>(b[0].size());
  std::vector<std::vector<int>> open(h, std::vector<int>(w, 0)), flag = open;
  auto around = [&](int x, int y) {
    int n = 0;
    for (int j = -1; j <= 1; ++j)
      for (int i = -1; i <= 1; ++i)
        if (x + i >= 0 && y + j >= 0 && x + i < w && y + j < h && b[y + j][x + i] == '*') ++n;
    return n;
  };
  std::function<void(int, int)> uncover = [&](int x, int y) {
    if (x < 0 || y < 0 || x >= w || y >= h || open[y][x]) return;
    open[y][x] = 1;
    if (b[y][x] != '*' && around(x, y) == 0)
      for (int j = -1; j <= 1; ++j)
        for (int i = -1; i <= 1; ++i) uncover(x + i, y + j);
  };
  for (const rawvf_event& e : v.events) {
    const int x = e.column - 1, y = e.row - 1;
    if (x < 0 || y < 0 || x >= w || y >= h) continue;
    if (e.what == "lr" && !flag[y][x]) {
      if (b[y][x] == '*') return -1;
      uncover(x, y);
    }
    if (e.what == "rc" && !open[y][x]) flag[y][x] = !flag[y][x];
  }
  int left = 0;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) left += b[y][x] != '*' && !open[y][x];
  return left;
}

std::map<std::string, std::string> info_of(const std::string& text) {
  std::map<std::string, std::string> out;
  for (const std::string& l : lines_of(text)) {
    const std::size_t colon = l.find(": ");
    if (colon != std::string::npos) out[l.substr(0, colon)] = l.substr(colon + 2);
  }
  return out;
}

}  // namespace

TEST(ReplayExport, RawvfReadsBackAsTheGameWasPlayed) {
  const std::vector<game_case> all = cases();
  for (const game_case& c : {all[0], all[2]}) {
    SCOPED_TRACE(c.name);
    beh b = recorded(c.settings, c.script);
    ASSERT_EQ(b.status, 0) << b.err;
    const std::string file = replays(b.dir).at(0);
    beh x = game_command(b.dir, "--export-rawvf '" + file + "'");
    ASSERT_EQ(x.status, 0) << x.err;
    rawvf v;
    std::string why;
    ASSERT_TRUE(parse_rawvf(x.out, v, why)) << why << "\n" << x.out;
    EXPECT_EQ(v.header["RawVF_Version"], "Rev6");
    EXPECT_EQ(v.header["Program"], "Pastolovina");
    EXPECT_EQ(v.header["Version"], PASTOLOVINA_VERSION);
    EXPECT_EQ(v.header["Level"], "Beginner");
    EXPECT_EQ(v.header["Width"], "8");
    EXPECT_EQ(v.header["Height"], "8");
    EXPECT_EQ(v.header["Mines"], "10");
    EXPECT_EQ(v.header["Marks"], "off");
    const bool won = std::string(c.result).rfind("won", 0) == 0;
    EXPECT_EQ(v.header["Player"], won ? "Pepa <b>" : "Anonymous");
    const deska d = rozlozeni(S, 8, 8, 10);
    ASSERT_EQ(v.board.size(), 8u);
    for (int y = 0; y < 8; ++y)
      for (int xx = 0; xx < 8; ++xx) EXPECT_EQ(v.board[y][xx], d.mina[xx][y] ? '*' : '0') << xx << "," << y;
    EXPECT_EQ(v.header["BBBV"], std::to_string(count_bbbv(v.board)));
    long last = 0;
    for (const rawvf_event& e : v.events) {
      EXPECT_GE(e.ms, last);
      last = e.ms;
      if (e.x >= 0 && e.y >= 0) {
        EXPECT_EQ(e.column, e.x / 16 + 1);
        EXPECT_EQ(e.row, e.y / 16 + 1);
      }
    }
    EXPECT_EQ(play_events(v), won ? 0 : -1);
    // The board events open each free cell once with its count, and the
    // mine of a lost game; these games keep to the community's rules.
    int covered = 0;
    for (int y = 0; y < 8; ++y)
      for (int xx = 0; xx < 8; ++xx) covered += !d.mina[xx][y];
    for (const rawvf_cell& cell : v.cells) {
      EXPECT_FALSE(cell.nonstandard) << cell.what;
      const int cx = cell.column - 1, cy = cell.row - 1;
      ASSERT_TRUE(cx >= 0 && cy >= 0 && cx < 8 && cy < 8) << cell.what;
      if (cell.what == "blast") EXPECT_TRUE(d.mina[cx][cy]);
      if (cell.what.rfind("number", 0) != 0) continue;
      int around = 0;
      for (int j = -1; j <= 1; ++j)
        for (int k = -1; k <= 1; ++k)
          if (cx + k >= 0 && cy + j >= 0 && cx + k < 8 && cy + j < 8 && d.mina[cx + k][cy + j]) ++around;
      EXPECT_EQ(cell.what, "number" + std::to_string(around));
      --covered;
    }
    if (won) EXPECT_EQ(covered, 0);
    EXPECT_EQ(std::count_if(v.cells.begin(), v.cells.end(), [](const rawvf_cell& c) { return c.what == "blast"; }),
              won ? 0 : 1);
    EXPECT_EQ(v.header["Time"], std::to_string(last / 1000) + "." + std::string(3 - std::to_string(last % 1000).size(), '0') + std::to_string(last % 1000));

    beh info = game_command(b.dir, "--replay-info '" + file + "'");
    ASSERT_EQ(info.status, 0) << info.err;
    std::map<std::string, std::string> m = info_of(info.out);
    EXPECT_EQ(m["board"], "8 x 8");
    EXPECT_EQ(m["mines"], "10");
    EXPECT_EQ(m["result"], won ? "won" : "lost");
    EXPECT_EQ(m["3BV"], v.header["BBBV"]);
    if (won) {
      EXPECT_EQ(m["solved 3BV"], m["3BV"]);
    }
    const long lc = std::count_if(v.events.begin(), v.events.end(), [](const rawvf_event& e) { return e.what == "lc"; });
    const long rc = std::count_if(v.events.begin(), v.events.end(), [](const rawvf_event& e) { return e.what == "rc"; });
    EXPECT_EQ(m["left clicks"], std::to_string(lc));
    EXPECT_EQ(m["right clicks"], std::to_string(rc));
    const double rate = std::stod(m["solved 3BV"]) / (last / 1000.0);
    EXPECT_NEAR(std::stod(m["3BV/s"]), rate, 0.001);
    EXPECT_TRUE(m.count("time"));
  }
}

// ---- Files that are no replay, or no longer the one recorded.

namespace {

struct bad_case {
  const char* name;
  std::string (*make)(const std::string& good);  // the file's bytes from a good replay's
  const char* says;                               // a part of the one line
};
void PrintTo(const bad_case& c, std::ostream* os) { *os << c.name; }

std::string replaced(std::string s, const std::string& from, const std::string& to) {
  const std::size_t at = s.find(from);
  return at == std::string::npos ? s : s.replace(at, from.size(), to);
}
// The line that begins with key, in place of its old self.
std::string line_set(const std::string& s, const std::string& key, const std::string& line) {
  const std::size_t at = s.find("\n" + key) + 1;
  return s.substr(0, at) + line + s.substr(s.find('\n', at));
}

const bad_case BAD[] = {
    {"empty", [](const std::string&) { return std::string(); }, "not a replay file"},
    {"a_picture", [](const std::string&) { return std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16); }, "not a replay file"},
    {"last_cfg", [](const std::string&) { return cfg(nastaveni{}); }, "not a replay file"},
    {"from_a_newer_version", [](const std::string& g) { return replaced(g, "replay 2\n", "replay 7\n"); },
     "made by a newer version (format 7"},
    {"cut_in_half", [](const std::string& g) { return g.substr(0, g.size() / 2); }, "line "},
    {"cut_before_its_end", [](const std::string& g) { return g.substr(0, g.size() - 4); }, "the file ends too soon"},
    {"a_mine_more_than_its_rows_hold", [](const std::string& g) { return replaced(g, "board 8 8 10", "board 8 8 11"); },
     "mines, not 11"},
    {"a_board_too_wide", [](const std::string& g) { return replaced(g, "board 8 8 10", "board 41 8 10"); }, "bad board"},
    {"more_events_than_the_file_holds",
     [](const std::string& g) { return line_set(g, "events ", "events 40000000"); }, "more events than the file holds"},
    {"text_after_the_end", [](const std::string& g) { return g + "m 1 1 0 0 0\n"; }, "text after the end"},
    {"a_holder_of_a_lost_game", [](const std::string& g) { return replaced(g, "result won", "result lost"); },
     "a holder for a game not won"},
    {"another_time", [](const std::string& g) { return line_set(g, "time ", "time 99"); },
     "does not replay as recorded: the game ends won at "},
    {"another_holder", [](const std::string& g) { return line_set(g, "holder ", "holder Karel"); },
     "does not replay as recorded: the best time's holder"},
    {"another_board", [](const std::string& g) { return replaced(g, "\nrow ", "\nrow *******.\nrow_"); }, "expected row"},
};

class BadReplay : public ::testing::TestWithParam<bad_case> {};

const std::string& good_replay() {
  static const std::string text = [] {
    beh b = recorded(cases()[0].settings, cases()[0].script);
    return soubor(replays(b.dir).at(0));
  }();
  return text;
}

// One line on standard error that names the file and says what is wrong,
// status 2, nothing else written; for the runner and for --replay-info.
void refused(const std::string& dir, const std::string& file, const std::string& says) {
  beh r = runner(dir, "--replay '" + file + "' --shot out.png");
  EXPECT_EQ(r.status, 2) << r.err;
  EXPECT_EQ(r.err.rfind("pastolovina-headless: " + file + ": ", 0), 0u) << r.err;
  EXPECT_NE(r.err.find(says), std::string::npos) << r.err;
  EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
  EXPECT_FALSE(std::filesystem::exists(dir + "/out.png"));
  beh i = game_command(dir, "--replay-info '" + file + "'");
  if (says.find("does not replay") != std::string::npos) return;  // only a replay finds that out
  EXPECT_EQ(i.status, 2) << i.err;
  EXPECT_EQ(i.err, "pastolovina: " + file + ": " + i.err.substr(("pastolovina: " + file + ": ").size())) << i.err;
  EXPECT_NE(i.err.find(says), std::string::npos) << i.err;
  EXPECT_EQ(std::count(i.err.begin(), i.err.end(), '\n'), 1) << i.err;
  EXPECT_EQ(i.out, "");
}

TEST_P(BadReplay, IsRefusedInOneLine) {
  const std::string dir = novyadresar();
  zapis(dir + "/bad.replay", GetParam().make(good_replay()));
  refused(dir, "bad.replay", GetParam().says);
}

INSTANTIATE_TEST_SUITE_P(Files, BadReplay, ::testing::ValuesIn(BAD),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(BadReplay, NoFileAFolderOrAFifoIsRefusedAtOnce) {
  const std::string dir = novyadresar();
  std::filesystem::create_directory(dir + "/folder.replay");
  ASSERT_EQ(mkfifo((dir + "/fifo.replay").c_str(), 0600), 0);
  refused(dir, "missing.replay", "cannot read it: No such file or directory");
  refused(dir, "folder.replay", "cannot read it: not a regular file");
  refused(dir, "fifo.replay", "cannot read it: not a regular file");
}

}  // namespace

// ---- The animated picture, taken apart by the test's own reading of the chunks.

namespace {

std::uint32_t be32(const std::string& s, std::size_t at) {
  return static_cast<std::uint32_t>(static_cast<unsigned char>(s[at])) << 24 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(s[at + 1])) << 16 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(s[at + 2])) << 8 |
         static_cast<unsigned char>(s[at + 3]);
}

struct film {
  std::vector<std::uint32_t> canvas = std::vector<std::uint32_t>(640 * 480, 0);  // 0xRRGGBB
  int frames = 0, declared = -1;
  long total_ms = 0;
  bool ok = true;
  std::string why;
};

// Reads the chunks (their CRCs, the sequence numbers), inflates every frame
// and draws it over the canvas as its fcTL says: the last picture remains.
film play_apng(const std::string& png) {
  film f;
  auto fail = [&](const std::string& why) {
    f.ok = false, f.why = why;
    return f;
  };
  if (png.compare(0, 8, std::string("\x89PNG\r\n\x1a\n", 8)) != 0) return fail("no signature");
  std::size_t at = 8;
  std::uint32_t sequence = 0;
  int fx = 0, fy = 0, fw = 0, fh = 0;
  while (at + 12 <= png.size()) {
    const std::uint32_t length = be32(png, at);
    const std::string type = png.substr(at + 4, 4);
    const std::string data = png.substr(at + 8, length);
    const std::uint32_t crc = static_cast<std::uint32_t>(
        crc32(0, reinterpret_cast<const Bytef*>(png.data() + at + 4), length + 4));
    if (crc != be32(png, at + 8 + length)) return fail("bad CRC in " + type);
    at += 12 + length;
    if (type == "acTL") f.declared = static_cast<int>(be32(data, 0));
    if (type == "fcTL") {
      if (be32(data, 0) != sequence++) return fail("fcTL out of sequence");
      fw = be32(data, 4), fh = be32(data, 8), fx = be32(data, 12), fy = be32(data, 16);
      const int num = static_cast<unsigned char>(data[20]) << 8 | static_cast<unsigned char>(data[21]);
      const int den = static_cast<unsigned char>(data[22]) << 8 | static_cast<unsigned char>(data[23]);
      if (den != 1000 || fx + fw > 640 || fy + fh > 480) return fail("bad fcTL");
      f.total_ms += num;
      ++f.frames;
    }
    if (type == "IDAT" || type == "fdAT") {
      std::string z = data;
      if (type == "fdAT") {
        if (be32(data, 0) != sequence++) return fail("fdAT out of sequence");
        z = data.substr(4);
      }
      std::vector<unsigned char> raw(static_cast<std::size_t>(fh) * (3 * fw + 1));
      uLongf got = raw.size();
      if (uncompress(raw.data(), &got, reinterpret_cast<const Bytef*>(z.data()), z.size()) != Z_OK ||
          got != raw.size())
        return fail("frame does not inflate to its size");
      for (int y = 0; y < fh; ++y) {
        if (raw[y * (3 * fw + 1)] != 0) return fail("a filter the test does not read");
        for (int x = 0; x < fw; ++x) {
          const unsigned char* p = &raw[y * (3 * fw + 1) + 1 + 3 * x];
          f.canvas[(fy + y) * 640 + fx + x] = p[0] << 16 | p[1] << 8 | p[2];
        }
      }
    }
  }
  return f;
}

}  // namespace

TEST(ReplayFilm, AnimatesTheGameToItsEndPictureWithThePointer) {
  const game_case c = cases()[0];
  beh b = recorded(c.settings, c.script);
  ASSERT_EQ(b.status, 0) << b.err;
  const std::string file = replays(b.dir).at(0);
  beh r = runner(b.dir, "--replay '" + file + "' --apng film.png --shot end.png");
  ASSERT_EQ(r.status, 0) << r.err;
  const std::string png = soubor(b.dir + "/film.png");
  EXPECT_LT(png.size(), 1000000u) << "a beginner game";
  const film f = play_apng(png);
  ASSERT_TRUE(f.ok) << f.why;
  EXPECT_EQ(f.frames, f.declared);
  EXPECT_GT(f.frames, 10);
  // Ten frames a second of the game, then the end dialog held three seconds.

  const std::string text = soubor(file);
  const long duration = std::stol(text.substr(text.find("\nduration ") + 10));
  EXPECT_GE(f.total_ms, 3000 + duration - 1000);
  EXPECT_LE(f.total_ms, 3000 + duration + 100);
  // The last picture is the end dialog, the game's arrow drawn over it where the pointer rests.
  const snimek end = nacti(b.dir + "/end.png");
  ASSERT_TRUE(end.ok());
  const deska d = rozlozeni(S, 8, 8, 10);
  int px = 0, py = 0;  // the last free cell clicked, column by column
  for (int x = 0; x < 8; ++x)
    for (int y = 0; y < 8; ++y)
      if (!d.mina[x][y]) px = d.stredx(x), py = d.stredy(y);
  int differ = 0, arrow = 0;
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x) {
      if (f.canvas[y * 640 + x] == pastolovina::platform::vga_palette[end.at(x, y)]) continue;
      ++differ;
      if (x >= px && x < px + 11 && y >= py && y < py + 17) ++arrow;
    }
  EXPECT_GT(arrow, 20);
  EXPECT_EQ(differ, arrow);
}

// A replay that cannot be written (a file named replays where the folder
// would be) leaves the run as it was but for one line on standard error.
TEST(Recording, AReplayThatCannotBeWrittenDisturbsNothing) {
  const game_case c = cases()[2];
  const std::string dir = novyadresar();
  zapis(dir + "/last.cfg", cfg(c.settings));
  zapis(dir + "/replays", "in the way");
  zapis(dir + "/script.txt", "time " + std::to_string(S) + "\n" + c.script);
  beh b = runner(dir, "--record script.txt");
  const std::string plain = novyadresar();
  zapis(plain + "/last.cfg", cfg(c.settings));
  beh without = spust("time " + std::to_string(S) + "\n" + c.script, plain);
  EXPECT_EQ(b.status, 0);
  EXPECT_EQ(b.out, without.out);
  EXPECT_EQ(soubor(dir + "/last.cfg"), soubor(plain + "/last.cfg"));
  EXPECT_EQ(nacti(dir + "/end-1.png").px, nacti(plain + "/end-1.png").px);
  EXPECT_EQ(b.err, "pastolovina: the game's replay is not kept: replays is not a folder\n");
  EXPECT_EQ(soubor(dir + "/replays"), "in the way");
}
