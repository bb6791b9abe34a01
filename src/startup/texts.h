// The program's own texts, stored scrambled.
#pragma once
#include "startup/scrambled_text.h"
#include "startup/version.h"

// The title line (100 bytes), descrambled into `title` at start.
inline constexpr auto x_title = scrambled_block<100>(ZEB_VERSION "  -  the 8-bit sample editor");
inline constexpr uint32_t title_check = text_check(ZEB_VERSION "  -  the 8-bit sample editor");

// The framed text of the title screen (200 bytes).
inline constexpr auto intro_text = scrambled_block<200>("ZEB edits 8-bit mono\0"
                                                        "samples: load, play,\0"
                                                        "draw and mark them,\0"
                                                        "add effects, mix,\0"
                                                        "and build new sounds\0"
                                                        "from patches with\0"
                                                        "envelopes.");

// The credits rolled at exit (179 bytes).
inline constexpr auto credits_text = scrambled_block<179>("ZEB sample editor\0"
                                                          "\0"
                                                          "Made for everyone\0"
                                                          "who likes to build\0"
                                                          "sounds byte by byte.\0"
                                                          "\0"
                                                          "Thank you for\0"
                                                          "using ZEB!");

// The exit text printed in text mode (361 bytes).
inline constexpr auto exit_text =
    scrambled_block<361>("\0"
                         "Thank you for using ZEB, the editor for 8-bit mono sound samples.\0"
                         "Your samples stay where you saved them; the settings are kept in zeb.cfg\0"
                         "(\"man zeb\" says where).\0"
                         "\0"
                         "Goodbye.");
