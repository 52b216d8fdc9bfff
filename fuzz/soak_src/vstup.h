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

int nahodnex(los& r);
int nahodney(los& r);
void bod(skript& s, los& r, const obdelnik& o);
void klikni(skript& s, los& r, const obdelnik& o);
void zamerne(skript& s, los& r, model& m);
std::vector<int> kody(los& r, int kolik);
std::string text(los& r, int kolik);
void sum(skript& s, los& r, bool klavesy = true);
void zavri(skript& s, const vyhnout& v);
void konec(skript& s, los& r, const vyhnout& v);
std::int64_t cas_zacatku(los& r, const vyhnout& v);
std::int64_t dlouhe(los& r);

}  // namespace soak
