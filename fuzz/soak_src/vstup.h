// SPDX-License-Identifier: MIT
// The input the soak generates: clicks the model of the screens expects, noise it makes no guess about, and the ways out.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "los.h"
#include "model.h"
#include "skript.h"
#include "volby.h"

namespace soak {

// A random x or y, now and then off the screen.
int nahodnex(los& r);
int nahodney(los& r);
// Pointer moves and clicks inside a box; one click the model expects on its screen.
void bod(skript& s, los& r, const obdelnik& o);
void klikni(skript& s, los& r, const obdelnik& o);
void zamerne(skript& s, los& r, model& m);
// Key codes, and the text of a type line.
std::vector<int> kody(los& r, int kolik);
std::string text(los& r, int kolik);
// Input the model makes no guess about; a close kept clear of what is avoided; the exit
// through "Konec"; a calendar start time; a long wait.
void sum(skript& s, los& r, bool klavesy = true);
void zavri(skript& s, const vyhnout& v);
void konec(skript& s, los& r, const vyhnout& v);
std::int64_t cas_zacatku(los& r, const vyhnout& v);
std::int64_t dlouhe(los& r);

}  // namespace soak
