// SPDX-License-Identifier: MIT
// The window game with a virtual gamepad, for the window tests: the game's empty measuring points
// (as platform/sdl/probe_none.cpp), and once the window opens a game controller attached
// through SDL_JoystickAttachVirtualEx, whose buttons and axes a thread sets from the lines
// the test writes into the FIFO named by PASTOLOVINA_TEST_PAD: "b BUTTON 0|1", "a AXIS VALUE"
// (SDL's game controller numbers).
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <thread>

#include "platform/sdl/probe.h"

namespace pastolovina::sdl::probe {

namespace {

int pad = -1;

void follow(const char* fifo) {
  std::FILE* in = std::fopen(fifo, "r");
  if (!in) return;
  SDL_Joystick* j = SDL_JoystickOpen(pad);
  char what = 0;
  int n = 0, v = 0;
  while (std::fscanf(in, " %c %d %d", &what, &n, &v) == 3) {
    if (what == 'b') SDL_JoystickSetVirtualButton(j, n, static_cast<Uint8>(v));
    if (what == 'a') SDL_JoystickSetVirtualAxis(j, n, static_cast<Sint16>(v));
  }
  std::fclose(in);
}

void attach() {
  const char* fifo = std::getenv("PASTOLOVINA_TEST_PAD");
  if (!fifo || pad >= 0) return;
  SDL_VirtualJoystickDesc desc{};
  desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
  desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
  desc.naxes = SDL_CONTROLLER_AXIS_MAX;
  desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
  desc.name = "test pad";
  pad = SDL_JoystickAttachVirtualEx(&desc);
  if (pad < 0) {
    std::fprintf(stderr, "test pad: %s\n", SDL_GetError());
    return;
  }
  std::thread(follow, fifo).detach();
}

}  // namespace

void motion(int, int) {}
void present_began() {}
void presented(bool, int, int, bool) {}
bool desktop_pointer(bool kept) {
  attach();
  return kept;
}

}  // namespace pastolovina::sdl::probe
