// SPDX-License-Identifier: MIT
// The replays' folder beside last.cfg: each game's replay written as a new file, the oldest removed.
#include "platform/replay/replay_store.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <initializer_list>
#include <set>
#include <vector>

#include "platform/files.h"

namespace pastolovina::platform {

namespace {

constexpr const char* EXTENSION = ".replay";
constexpr const char* CATEGORY_NAMES[4] = {"custom", "beginner", "intermediate", "expert"};

// The category a file's name says it holds the best time of, or "".
std::string best_of(const std::string& name) {
  const std::size_t at = name.find("-best-");
  if (at == std::string::npos) return "";
  std::string rest = name.substr(at + 6);
  return rest.substr(0, rest.find_first_of("-."));
}

// The newest REPLAYS_KEPT stay, and of the others the newest that set a best
// time in each category: the names begin with the date, so they sort by age.
void remove_oldest() {
  std::vector<std::string> names;
  if (!list_folder(REPLAY_FOLDER, names)) return;
  names.erase(std::remove_if(names.begin(), names.end(), [](const std::string& n) { return !is_replay_file_name(n); }),
              names.end());
  std::sort(names.begin(), names.end(), std::greater<>());
  std::set<std::string> best_seen;
  for (std::size_t i = 0; i < names.size(); ++i) {
    const std::string best = best_of(names[i]);
    const bool newest_best = !best.empty() && best_seen.insert(best).second;
    if (i < static_cast<std::size_t>(REPLAYS_KEPT) || newest_best) continue;
    remove_file((std::string(REPLAY_FOLDER) + "/" + names[i]).c_str());
  }
}

// Whether text at `at` begins with one of the words; `at` then past it.
bool one_of(const std::string& text, std::size_t& at, std::initializer_list<const char*> words) {
  for (const char* w : words) {
    const std::size_t n = std::char_traits<char>::length(w);
    if (text.compare(at, n, w) == 0) return at += n, true;
  }
  return false;
}

bool digits(const std::string& text, std::size_t& at, std::size_t n) {
  if (at + n > text.size() ||
      !std::all_of(text.begin() + at, text.begin() + at + n, [](char c) { return c >= '0' && c <= '9'; }))
    return false;
  at += n;
  return true;
}

}  // namespace

bool is_replay_file_name(const std::string& name) {
  std::size_t at = 0;
  if (!digits(name, at, 8) || !one_of(name, at, {"-"}) || !digits(name, at, 6) || !one_of(name, at, {"-"}))
    return false;
  if (!one_of(name, at, {"won", "lost", "abandoned"})) return false;
  if (one_of(name, at, {"-best-"}) && !one_of(name, at, {"custom", "beginner", "intermediate", "expert"})) return false;
  if (name.compare(at, 1, "-") == 0) {  // the attempt, 2 to 100
    const std::size_t from = ++at;
    while (at < name.size() && at - from < 3 && name[at] >= '0' && name[at] <= '9') ++at;
    const std::string n = name.substr(from, at - from);
    if (n.empty() || n[0] == '0' || std::stoi(n) < 2 || std::stoi(n) > 100) return false;
  }
  return name.compare(at, std::string::npos, EXTENSION) == 0;
}

std::string replay_file_name(const replay& r, int attempt) {
  const std::time_t seconds = static_cast<std::time_t>(static_cast<std::uint32_t>(r.seed));
  char date[32] = "00000000-000000";
  if (const std::tm* t = std::localtime(&seconds)) std::strftime(date, sizeof date, "%Y%m%d-%H%M%S", t);
  std::string name = std::string(date) + "-" + result_name(r.result);
  if (r.holder_set) name += std::string("-best-") + CATEGORY_NAMES[replay_category(r)];
  if (attempt > 1) name += "-" + std::to_string(attempt);
  return name + EXTENSION;
}

bool keep_replay(const replay& r, std::string& error) {
  const auto events = static_cast<std::int64_t>(r.events.size());
  if (!replay_events_possible(events, r.duration_ms)) {
    error = "its " + std::to_string(events) + " events are more than a replay may hold";
    return false;
  }
  const std::string text = write_replay(r);
  if (text.size() > REPLAY_MAX_BYTES) {
    error = "its text is larger than a replay may be";
    return false;
  }
  if (!make_folder(REPLAY_FOLDER, error)) return false;
  // Two games set up in the same second, or two copies at once, get names of their own.
  for (int attempt = 1; attempt <= 100; ++attempt) {
    const std::string path = std::string(REPLAY_FOLDER) + "/" + replay_file_name(r, attempt);
    bool exists = false;
    if (write_new_file(path.c_str(), text, exists, error)) {
      remove_oldest();
      return true;
    }
    if (!exists) return false;
  }
  return false;
}

}  // namespace pastolovina::platform
