// The menu string tables, each ended by an entry starting with "@" and
// named after its menu. The two effect menus' are made from the effect
// table (effects/math/effect.h): their own items around the effects'.
#pragma once

extern const char* const orders_1[];
extern const char* const edit_notes[];
extern const char* const math_notes[];
extern const char* const options[];
extern const char* const status_notes[];
extern const char* const dac_modes[7];   // no end marker
const char* const* fx_notes();
const char* const* more_fx_notes();
