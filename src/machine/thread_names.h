// The machine's threads by name, as the system shows them (top -H,
// /proc/PID/task/*/comm): zeb:cpu runs the program, zeb:window the SDL
// window, zeb:card the sound card's callback.
#pragma once
#include <pthread.h>

inline constexpr const char* kProgramThread = "zeb:cpu";
inline constexpr const char* kWindowThread = "zeb:window";
inline constexpr const char* kCardThread = "zeb:card";

inline void name_this_thread(const char* name) { pthread_setname_np(pthread_self(), name); }
