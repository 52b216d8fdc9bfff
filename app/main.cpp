// SPDX-License-Identifier: MIT
// Start-up, the main loop that runs the menu's choices, and the orderly exit.
#include "aplikace.h"

#include "colours/editory.h"
#include "game/hra.h"
#include "info/informace.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "platform/graphics.h"
#include "records/rekordy.h"
#include "records/soubor.h"
#include "setup/nastaveni.h"
#include "ui/mys.h"

namespace pastolovina {

namespace {
// Changed from the original: No mouse, no save. The settings are written only
// when they were read: the exit taken without a mouse runs before load and
// must not put the built-in values over last.cfg.
bool nacteno = false;

// Kept as the original: Texts are kept as they always were, slips of spelling included.
void bezmysi() {
  clrscr();
  print("Sorry, ale nenadetekoval jsem krysu(mys).\n");
  print("Jeslikoz se tato hra bez krysy hrat neda, mas smulu :))");
  getch();
  konec();
}

void novahra() {
  if (vioh() != 1) return;
  while (hra() == 1) {}
}

void informace() {
  int iv = 0;
  while (iv != 4) {
    iv = infomenu();
    if (iv == 1) ph();
    if (iv == 2) oh();
    if (iv == 3) credits();
  }
}
}  // namespace

// Runs once: a close that arrives during the exit (the farewell after
// "Konec", say) finds the exit already under way.
void konec() {
  platform::on_close(nullptr);
  closegraph();
  if (nacteno) save();
  print("A to je vse pratele ...");
  delay(500);
  exit(0);
}

int main() {
  int gd = DETECT, gm = 0;
  platform::on_close([] { konec(); });
  if (mouseexist() == 0) bezmysi();
  load();
  nacteno = true;
  // A back end whose program can vanish without the orderly exit (a browser
  // tab closed, a display lost) saves the settings itself through ulozzmeny;
  // the page also takes in other tabs' saves and offers the image for download.
  platform::on_settings_image(zabal);
  platform::on_save(ulozzmeny);
  platform::on_stored_elsewhere(prevezmi);
  initgraph(&gd, &gm, "");
  showmouse();
  setmousewindow(0, 0, 640, 480);
  while (leftbutton() == 1 || rightbutton() == 1) {}
  for (;;) {
    int co = menu();
    if (co == 1) novahra();
    if (co == 2) {
      while (nastaveni() == 1) {}
      ulozzmeny();
    }
    if (co == 3) informace();
    if (co == 4) {
      while (barvy() == 1) {}
      ulozzmeny();
    }
    if (co == 5) besttimes();
    if (co == 6) konec();
  }
}

}  // namespace pastolovina
