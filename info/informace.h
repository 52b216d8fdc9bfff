// SPDX-License-Identifier: MIT
// The information menu and the three text screens it leads to.
#pragma once

namespace pastolovina {

int infomenu();  // 1 rules, 2 controls, 3 credits, 4 back
void ph();       // the rules
void oh();       // the controls
void credits();

}  // namespace pastolovina
