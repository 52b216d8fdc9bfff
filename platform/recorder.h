// SPDX-License-Identifier: MIT
// The recorder at the platform boundary: every value the program observes (mouse reads, the
// timer, the calendar, keys) passes through it, so a game is recorded as the program saw it and
// a replay gives it back exactly. Not for the program, which only marks its games (recording.h).
#pragma once

#include <cstdint>
#include <string>

#include "platform/mouse_driver.h"
#include "platform/replay.h"

namespace pastolovina::platform::recorder {

// ---- The observations. Each takes what the back end would give the program
// and returns what the program gets: the same value while recording or idle,
// the recorded one while replaying.
// Called by the mouse driver's status read, after the back end's poll.
mouse_driver::status mouse(mouse_driver::status s);
// Called by each back end's clock, time and getch as they return.
std::int32_t clock(std::int32_t ticks);
std::int32_t calendar(std::int32_t seconds);
int key(int code);

// ---- Recording. Called once at start-up by the window and the page (on)
// and by the headless runner given --record; off by default.
void record_games(bool on);

// ---- Replaying. Called by a replaying back end before the program runs:
// each recorded value reaches the program at the very observation that first
// saw it, so the program runs the recorded game step for step.
void replay_game(const replay& r);
bool replaying();
// The replay reached the end dialog's choice as recorded (result, time,
// holder, choice and every observation alike).
bool replay_finished();
// Registered by a back end that plays in real time (the window): its
// playback clock, the milliseconds of the recording reached (paused, sped
// up or stepped as the viewer asks); what to call when the replayed game is
// set up, which starts that clock; and a wait, serving the window, until the
// clock may have reached ms, false when a close ends the waiting. An event
// is then handed out only once its time has come. Without one (the
// headless runner) the events come as fast as the program asks.
void on_playback(std::int64_t (*clock)(), void (*started)(), bool (*wait)(std::int64_t ms));
// The time of the next event still to come (timed pace), or -1 when none is left.
std::int64_t next_event_ms();
// The time of the next left or right press still to come, or -1.
std::int64_t next_click_ms();
// The time the next click is whole: the first event still to come that
// releases both buttons after a left or right press (one already handed out
// counts), or -1 when no click is left. For the viewer's step.
std::int64_t next_click_end_ms();
// Registered by the replaying back end: called when the program departs from
// the recording (the file does not match the program), with the reason;
// and when the end dialog shows the game's end picture. Either may be null.
void on_replay_mismatch(void (*handler)(const std::string& reason));
void on_end_picture(void (*handler)());
// Registered by a replaying back end that films the game: called with each
// recorded event just before the program gets it.
void on_handout(void (*before)(const replay_event& e));

}  // namespace pastolovina::platform::recorder
