// zebfx: the editor's effects and patch synthesis from the command line.
#include "zebfx/zebfx_main.h"

int main(int argc, char** argv) { return zebfx_main(argc, argv); }
