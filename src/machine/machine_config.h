// Machine variants: what the hardware of one run looks like.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct MachineConfig {
    bool mouse_present = true;
    bool ega_display = false;              // maximum y 349, video mode 10h
    bool graphics_fails = false;           // init_graph reports an error
    bool foreign_tick_handler = false;     // a resident program holds vector 1Ch
    bool memory_manager = false;           // vector 67h into a driver below F000h
    uint16_t sound_blaster_port = 0x220;   // 0: no Sound Blaster
    bool lpt2_present = true;
    unsigned long far_memory_bytes = 16ul << 20;
    bool virtual_time = false;   // the scripted host's clock: time passes only when a test lets it
    std::string start_dir;       // host directory current at start; empty: the process's
    // The program's command line, its arguments in DOS form (a directory
    // ends in "\"), as the host read them from its own.
    std::vector<std::string> arguments;
    // The desktop's settings directories in DOS form (ending in "\"): the
    // user's, and the system's defaults in their order. Empty: the program
    // keeps its settings in the start directory only.
    std::string user_settings_dir;
    std::vector<std::string> system_settings_dirs;
    // Host directory where work is kept when the program is ended with no
    // one to ask (the host's state directory for the editor); empty: none.
    std::string keep_dir;
};
