// The whole run of zebfx: the command line read, the sample made, OUT
// written. Returns the exit status: 0 when OUT was written whole, 1 when a
// file could not be read or written, 2 when the command line is wrong.
#pragma once

int zebfx_main(int argc, char** argv);
