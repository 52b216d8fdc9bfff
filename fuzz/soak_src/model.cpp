// SPDX-License-Identifier: MIT
// The screens of the soak's model: the hit boxes of each, where they lead, and the board a start file gives.

#include "model.h"

#include <algorithm>

namespace soak {

namespace {

// Entries of text menus: the text's pixels, as the menus test them.
obdelnik polozka(int x, int y, int znaku) { return {x, y, x + 8 * znaku, y + 8}; }

// Sixteen boxes 20 pixels wide, 35 apart, from 20 to 40 for the first up to 545 to 565 for the
// last. A click on one stays on the screen given as tu.
void paleta(std::vector<cil>& c, obr tu) {
  for (int i = 0; i < 16; ++i) c.push_back({{20 + 35 * i, 300, 40 + 35 * i, 320}, tu, 2});
}

}  // namespace

// Each entry holds a hit box, the screen a click on it leads to and its weight among the screen's
// buttons. Only the model's current screen decides the list; the board plays no part in it.
std::vector<cil> cile(const model& m) {
  std::vector<cil> c;
  switch (m.o) {
    case obr::menu:
      c = {{{200, 20, 400, 70}, obr::vioh, 14},      {{200, 100, 400, 150}, obr::nastaveni, 10},
           {{200, 180, 400, 230}, obr::infomenu, 8}, {{200, 260, 400, 310}, obr::barvy, 12},
           {{200, 340, 400, 390}, obr::best, 6},     {{200, 420, 400, 470}, obr::pryc, 1}};
      break;
    case obr::vioh: c = {{{250, 280, 290, 300}, obr::hra, 3}, {{350, 280, 390, 300}, obr::menu, 1}}; break;
    case obr::konechry: c = {{{205, 55, 255, 75}, obr::hra, 2}, {{335, 55, 415, 75}, obr::menu, 1}}; break;
    case obr::nastaveni:
      c = {{{500, 90, 540, 110}, obr::nastaveni, 2},
           {{500, 130, 540, 150}, obr::nastaveni, 2},
           {{500, 170, 540, 190}, obr::nastaveni, 2},
           {{300, 400, 340, 420}, obr::menu, 3}};
      // Six small boxes, in two columns and three rows, that leave the model on the same screen.
      for (int y : {250, 290, 330})
        for (int x : {480, 540}) c.push_back({{x, y, x + 20, y + 20}, obr::nastaveni, 2});
      break;
    case obr::infomenu:
      c = {{{90, 70, 200, 78}, obr::text, 3},
           {{90, 110, 200, 118}, obr::text, 3},
           {{90, 150, 180, 158}, obr::text, 3},
           {{90, 190, 170, 198}, obr::menu, 2}};
      break;
    case obr::text: c = {{{300, 420, 340, 440}, obr::infomenu, 1}}; break;
    case obr::barvy:
      // The last argument is the entry's length in characters, 8 pixels each, so it must match the
      // text on the screen: 19 characters from 50 reach to 202. Three entries share editor3, since
      // their boxes there are the same.
      c = {{polozka(50, 50, 19), obr::editor3, 3},       {polozka(50, 100, 19), obr::editor3, 3},
           {polozka(50, 150, 12), obr::editorpozadi, 3}, {polozka(50, 200, 42), obr::editorcisel, 3},
           {polozka(50, 250, 11), obr::editor3, 3},      {polozka(50, 300, 16), obr::puvodni, 2},
           {polozka(50, 350, 4), obr::menu, 2}};
      break;
    case obr::editor3:
      for (int r = 0; r < 3; ++r) c.push_back({{450, 80 + 50 * r, 510, 100 + 50 * r}, obr::editor3, 4});
      paleta(c, obr::editor3);
      c.push_back({{150, 400, 200, 420}, obr::barvy, 3});
      c.push_back({{450, 400, 500, 420}, obr::barvy, 3});
      break;
    case obr::editorpozadi:
      paleta(c, obr::editorpozadi);
      c.push_back({{100, 400, 150, 420}, obr::barvy, 4});
      c.push_back({{400, 400, 450, 420}, obr::barvy, 4});
      break;
    case obr::editorcisel:
      // Eight rows 30 apart, the last from 245 to 265, which keeps them above the palette at 300.
      for (int k = 0; k < 8; ++k) c.push_back({{400, 35 + 30 * k, 460, 55 + 30 * k}, obr::editorcisel, 3});
      paleta(c, obr::editorcisel);
      c.push_back({{150, 400, 200, 420}, obr::barvy, 4});
      c.push_back({{450, 400, 500, 420}, obr::barvy, 4});
      break;
    case obr::puvodni: c = {{{220, 160, 280, 180}, obr::barvy, 1}, {{360, 160, 420, 180}, obr::barvy, 1}}; break;
    case obr::best: c = {{{200, 420, 250, 440}, obr::menu, 3}, {{300, 420, 380, 440}, obr::best, 1}}; break;
    // The list stays empty here, so a caller must be ready for no buttons; the cells of a board
    // come from bunka instead.
    case obr::vyzva:
    case obr::hra:
    case obr::pryc: break;
  }
  return c;
}

// The board is centred on 640 x 480 with cells 15 pixels apart, counted from zero. For 10 x 10 the
// corner is at 245, 165, so cell 0, 0 spans 245 to 259 across and 165 to 179 down. Cells beyond
// the board are not checked for.
obdelnik bunka(const model& m, int x, int y) {
  const int xok = (640 - 15 * m.sirka) / 2, yok = (480 - 15 * m.vyska) / 2;
  return {xok + 15 * x, yok + 15 * y, xok + 15 * x + 14, yok + 15 * y + 14};
}

// Stores the numbers unchecked; deska_ze_souboru tests the limits before it passes on a file's
// board.
void nastav_desku(model& m, int w, int h, int mn) { m.sirka = w, m.vyska = h, m.miny = mn; }

// The board the program will have after loading these bytes, as far as the script cares.
void deska_ze_souboru(model& m, const pocatek& p) {
  // Starting from the built-in values lets a short or empty file keep them wherever it has no
  // bytes. Only whole two-byte numbers are taken, and only below offset 42: a file of 37 bytes
  // replaces offsets 0 to 35, and its last byte is ignored.
  std::string b = vestavene();
  for (int i = 0; i + 1 < static_cast<int>(std::min<size_t>(p.data.size(), DELKA)); i += 2)
    if (i < 42) b[i] = p.data[i], b[i + 1] = p.data[i + 1];
  const int w = cislo(b, SIRKA), h = cislo(b, VYSKA), mn = cislo(b, MINY);
  // The three numbers are judged together, so one bad value drops the whole board for 10 x 10 with
  // 30 mines, the same fallback nactene describes.
  if (kontrola::deskaplati(w, h, mn))
    nastav_desku(m, w, h, mn);
  else
    nastav_desku(m, 10, 10, 30);
}

}  // namespace soak
