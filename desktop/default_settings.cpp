// Writes the settings file a system-wide installation puts in
// /etc/xdg/zeb/zeb.cfg: the editor's initial settings, made by the editor's
// own writer, with the extension WAV, the form today's sound files take.
#include <cstdio>
#include <cstring>
#include <string>

#include "config/config_text.h"
#include "core/state/state.h"

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fputs("usage: zeb_default_settings OUT\n", stderr);
        return 2;
    }
    reset_state();
    std::strcpy(sample_ext, "WAV");
    const std::string text = config_text();
    std::FILE* out = std::fopen(argv[1], "wb");
    if (out == nullptr) {
        std::perror(argv[1]);
        return 1;
    }
    const bool whole = std::fwrite(text.data(), 1, text.size(), out) == text.size();
    if (std::fclose(out) != 0 || !whole) {
        std::perror(argv[1]);
        return 1;
    }
    return 0;
}
