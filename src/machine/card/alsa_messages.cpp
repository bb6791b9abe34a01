#include "machine/card/alsa_messages.h"

#include <dlfcn.h>

namespace {
extern "C" void say_nothing(const char*, int, const char*, int, const char*, ...) {}
using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
}   // namespace

void quiet_alsa_messages()
{
    static bool done = false;
    if (done) return;
    done = true;
    // Kept open for the run: the handler lives in the library SDL opens too.
    void* library = ::dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) return;
    auto set_handler = reinterpret_cast<int (*)(Handler)>(::dlsym(library, "snd_lib_error_set_handler"));
    if (set_handler != nullptr) set_handler(say_nothing);
}
