// The board and the game parameters.
#include "pole.h"

namespace pastolovina {

policko pole[MAXPOLE][MAXPOLE];

std::int16_t vsirkapole = 10, vvyskapole = 10, vpocetmin = 30;
std::int16_t sirkatlac = 15, vyskatlac = 15;
std::int16_t xok = 0, yok = 0;
std::int16_t cas = 0;

}  // namespace pastolovina
