// SPDX-License-Identifier: MIT
// What the program tells the recorder of a game: its set-up, its board, its end and the end
// dialog's choice. Recording and replaying happen at the platform boundary (recorder.h); these
// marks only say where a game begins and ends, and draw nothing.
#pragma once

namespace pastolovina::platform {

constexpr int GAME_WON = 0, GAME_LOST = 1, GAME_ABANDONED = 2;

// Called by the game's set-up before anything else it does, with the time
// read-out's seconds as the game begins: the last game's, which the read-out
// keeps until this game's first change of it (a first game's is 0).
void game_started(int shown_seconds);
// Called by the set-up once the mines are placed: the board row by row, '*'
// a mine and '.' a free cell, width * height bytes.
void game_board(int width, int height, int mines, const char* layout);
// Called when the game's loop ends, with GAME_WON, GAME_LOST or
// GAME_ABANDONED and the time read-out's seconds.
void game_over(int result, int seconds);
// Called by the won game's dialog once a new best time's holder is entered.
void game_holder(const char* name);
// Called by the end dialogs as they begin to wait for the choice.
void game_dialog();
// Called once the end dialog's choice is made: 1 "Znovu", 0 "Do menu". The
// game's replay is written now, never during the game.
void game_ended(int choice);

}  // namespace pastolovina::platform
