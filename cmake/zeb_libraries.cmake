# The libraries of ZEB: one per layer of the machine and one per subsystem
# of the program, each linking only what it calls. Shared by the main build
# and the fuzz build (fuzz/CMakeLists.txt), so both compile the same sets.
#
# Read by zeb_define_libraries():
#   ZEB_SANITIZE   address and undefined-behaviour sanitizers on every target
#   ZEB_TSAN       the thread sanitizer on every target
#   ZEB_COVERAGE   compile options for the program's libraries and the DOS
#                  services only (the fuzz build's coverage; empty otherwise)

get_filename_component(ZEB_SOURCE_ROOT ${CMAKE_CURRENT_LIST_DIR}/.. ABSOLUTE)

find_package(SDL2 REQUIRED)
# The X connection's loss is watched (machine/host/display_lost.cpp).
find_package(X11 REQUIRED)
find_package(Threads REQUIRED)
# The sample loader decodes sound containers with libsndfile and converts
# their rate with libsoxr.
find_package(PkgConfig REQUIRED)
pkg_check_modules(ZEB_SOUND_FILES REQUIRED IMPORTED_TARGET sndfile soxr)

# A library from the sources matching GLOBS (relative to src/, less
# EXCLUDE), linking LINK. Every library is built with zeb_warnings; an
# empty interface stands in while a layer has no sources yet.
function(zeb_library name)
  cmake_parse_arguments(L "COVERAGE" "" "GLOBS;EXCLUDE;LINK" ${ARGN})
  set(sources "")
  foreach(pattern ${L_GLOBS})
    file(GLOB found CONFIGURE_DEPENDS ${ZEB_SOURCE_ROOT}/src/${pattern})
    list(APPEND sources ${found})
  endforeach()
  foreach(file ${L_EXCLUDE})
    list(REMOVE_ITEM sources ${ZEB_SOURCE_ROOT}/src/${file})
  endforeach()
  set_property(GLOBAL APPEND PROPERTY ZEB_LIBRARY_SOURCES ${sources})
  if(sources)
    add_library(${name} STATIC ${sources})
    # Without the tests, a library is built only for a program that links it.
    if(NOT BUILD_TESTING)
      set_target_properties(${name} PROPERTIES EXCLUDE_FROM_ALL ON)
    endif()
    target_link_libraries(${name} PUBLIC ${L_LINK} PRIVATE zeb_warnings)
    if(L_COVERAGE AND ZEB_COVERAGE)
      target_compile_options(${name} PRIVATE ${ZEB_COVERAGE})
    endif()
  else()
    add_library(${name} INTERFACE)
    target_link_libraries(${name} INTERFACE ${L_LINK})
  endif()
endfunction()

function(zeb_define_libraries)
  # Warnings, language, include root and sanitizers of every target (the
  # tests, benchmarks and fuzz targets link it too).
  add_library(zeb_warnings INTERFACE)
  target_compile_features(zeb_warnings INTERFACE cxx_std_20)
  target_compile_options(zeb_warnings INTERFACE -Wall -Wextra -Werror -Wno-missing-field-initializers)
  target_include_directories(zeb_warnings INTERFACE ${ZEB_SOURCE_ROOT}/src)
  if(ZEB_SANITIZE)
    target_compile_options(zeb_warnings INTERFACE
      -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
    target_link_options(zeb_warnings INTERFACE -fsanitize=address,undefined)
  endif()
  if(ZEB_TSAN)
    target_compile_options(zeb_warnings INTERFACE -fsanitize=thread -fno-omit-frame-pointer)
    target_link_options(zeb_warnings INTERFACE -fsanitize=thread)
  endif()

  # ------------------------------------------------------------- the machine
  # Bottom up; src/machine/machine.h is the program's only view of it.
  zeb_library(zeb_clock GLOBS machine/clock.cpp machine/pace/host_pace.cpp LINK Threads::Threads)
  # Text from names made safe for the terminal: the console's copy, the
  # host's messages and the title bar, and zebfx's messages.
  zeb_library(zeb_safe_text GLOBS machine/safe_text.cpp)
  zeb_library(zeb_graphics GLOBS machine/graphics/*.cpp EXCLUDE machine/graphics/png_writer.cpp)
  zeb_library(zeb_devices GLOBS machine/devices/*.cpp LINK zeb_clock)
  zeb_library(zeb_bios GLOBS machine/bios/*.cpp)
  zeb_library(zeb_input GLOBS machine/input/*.cpp LINK zeb_bios zeb_clock)
  zeb_library(zeb_dos COVERAGE GLOBS machine/dos/*.cpp LINK zeb_clock zeb_safe_text)
  # The sound card's pace of the timeline, over the ring and the sound stream.
  zeb_library(zeb_card_pace GLOBS machine/pace/card_pace.cpp LINK zeb_devices)
  # The host's sound card, which the machine opens for playback.
  zeb_library(zeb_host_audio GLOBS machine/host/sdl_audio.cpp machine/host/alsa_messages.cpp
              LINK zeb_devices SDL2::SDL2 ${CMAKE_DL_LIBS})
  # The machine itself (machine.cpp) and the calls of machine.h (api_*.cpp).
  # With the desktop's services: the requests to end, the kept files.
  zeb_library(zeb_machine GLOBS machine/*.cpp machine/desktop/*.cpp EXCLUDE machine/clock.cpp machine/safe_text.cpp
              LINK zeb_clock zeb_graphics zeb_devices zeb_card_pace zeb_bios zeb_input zeb_dos zeb_host_audio
                   zeb_safe_text)
  # The hosts that run the machine, each file of host/ named: the program's
  # thread, which both run; the SDL window of the editor; the scripted host
  # with its PNG writer, for tests and benchmarks only.
  zeb_library(zeb_host_runner GLOBS machine/host/program_runner.cpp LINK Threads::Threads)
  # The editor's command line, read into the program's arguments, and the
  # desktop's settings directories.
  zeb_library(zeb_host_launch GLOBS machine/host/command_line.cpp machine/host/settings_places.cpp)
  zeb_library(zeb_host GLOBS machine/host/sdl_host.cpp machine/host/window_picture.cpp
              machine/host/window_title.cpp machine/host/display_gpu.cpp machine/host/end_signals.cpp
              machine/host/display_lost.cpp
              LINK zeb_host_runner zeb_host_launch zeb_machine zeb_graphics zeb_safe_text SDL2::SDL2 X11::X11)
  zeb_library(zeb_test_host GLOBS machine/host/script_host.cpp machine/host/tick_capture.cpp
              machine/graphics/png_writer.cpp
              LINK zeb_host_runner zeb_machine zeb_clock zeb_devices zeb_dos zeb_graphics)

  # ------------------------------------------------------------- the program
  # Each subsystem over the ones below it (scripts/check_layers.py holds the
  # same order for the includes).
  # The parts that need no machine, each a library of its own so that
  # zebfx (src/zebfx) links them without the machine: the effects (each
  # described whole, with its arithmetic: effects/math/), the program's
  # variables, the patch engine, and the forms of sample files (rules,
  # decoding, encoding, headers).
  set(state core/state.cpp core/patch_settings.cpp core/stored_sample.cpp)
  set(patch_math synth/patch_engine.cpp synth/patch_formulas.cpp synth/patch_envelope.cpp
      synth/decay_factors.cpp synth/envelope_tables.cpp synth/patch_state.cpp)
  set(sample_forms files/load_rules.cpp files/sample_decode.cpp files/sample_encode.cpp files/wav_header.cpp
      files/save_form.cpp files/sample_read.cpp files/save_bytes.cpp)
  zeb_library(zeb_effect_math COVERAGE GLOBS effects/math/*.cpp)
  # The program's variables reset the effects' values and give the effects their view of the sample store.
  zeb_library(zeb_state COVERAGE GLOBS ${state} LINK zeb_effect_math)
  zeb_library(zeb_patch_math COVERAGE GLOBS ${patch_math} LINK zeb_state)
  # The libraries' headers only: the editor links libsndfile and libsoxr
  # through zeb_files, zebfx loads them when it first needs them.
  zeb_library(zeb_sample_forms COVERAGE GLOBS ${sample_forms})
  target_include_directories(zeb_sample_forms PRIVATE ${ZEB_SOUND_FILES_INCLUDE_DIRS})
  # The decoder's quiet stand-in for libmpg123's mpg123_new (files/sample_decode.cpp)
  # must be seen by libsndfile, also where libsndfile is loaded later (zebfx).
  target_link_options(zeb_sample_forms INTERFACE "LINKER:--export-dynamic-symbol=mpg123_new")
  target_link_libraries(zeb_sample_forms PRIVATE ${CMAKE_DL_LIBS})

  # Core's menu tables show the effects' items.
  zeb_library(zeb_core COVERAGE GLOBS core/*.cpp EXCLUDE ${state} LINK zeb_state zeb_effect_math zeb_machine)
  zeb_library(zeb_files COVERAGE GLOBS files/*.cpp EXCLUDE ${sample_forms}
              LINK zeb_sample_forms PkgConfig::ZEB_SOUND_FILES zeb_core zeb_machine)
  zeb_library(zeb_playback COVERAGE GLOBS playback/*.cpp LINK zeb_core zeb_machine)
  zeb_library(zeb_effects COVERAGE GLOBS effects/*.cpp
              LINK zeb_effect_math zeb_core zeb_files zeb_playback zeb_machine)
  zeb_library(zeb_synth COVERAGE GLOBS synth/*.cpp EXCLUDE ${patch_math}
              LINK zeb_patch_math zeb_core zeb_playback zeb_machine)
  zeb_library(zeb_editing COVERAGE GLOBS editing/*.cpp
              LINK zeb_core zeb_effects zeb_playback zeb_synth zeb_machine)
  zeb_library(zeb_config COVERAGE GLOBS config/*.cpp LINK zeb_core zeb_files zeb_machine)
  zeb_library(zeb_startup COVERAGE GLOBS startup/*.cpp
              LINK zeb_core zeb_config zeb_editing zeb_files zeb_playback zeb_machine)
  # zebfx, the effects and patches from the command line: its code less
  # its entry (src/zebfx/main.cpp), over the libraries without the machine.
  zeb_library(zeb_fx_tool GLOBS zebfx/*.cpp EXCLUDE zebfx/main.cpp zebfx/sound_libraries.cpp
              LINK zeb_effect_math zeb_state zeb_patch_math zeb_sample_forms zeb_fx_sound zeb_safe_text)
  # libsndfile and libsoxr, loaded on their first call (after the forms on
  # the link line, whose calls it answers).
  zeb_library(zeb_fx_sound GLOBS zebfx/sound_libraries.cpp LINK ${CMAKE_DL_LIBS})
  target_include_directories(zeb_fx_sound PRIVATE ${ZEB_SOUND_FILES_INCLUDE_DIRS})
  # The whole program, for what drives it from outside (tests, benchmarks).
  add_library(zeb_program INTERFACE)
  target_link_libraries(zeb_program INTERFACE
    zeb_startup zeb_config zeb_editing zeb_synth zeb_effects zeb_playback zeb_files zeb_core)

  # Every source file in exactly one library (the entries of zeb and zebfx aside).
  get_property(placed GLOBAL PROPERTY ZEB_LIBRARY_SOURCES)
  file(GLOB_RECURSE all CONFIGURE_DEPENDS ${ZEB_SOURCE_ROOT}/src/*.cpp)
  list(REMOVE_ITEM all ${ZEB_SOURCE_ROOT}/src/main.cpp ${ZEB_SOURCE_ROOT}/src/zebfx/main.cpp ${placed})
  set(seen "")
  set(twice "")
  foreach(file ${placed})
    if(file IN_LIST seen)
      list(APPEND twice ${file})
    endif()
    list(APPEND seen ${file})
  endforeach()
  if(all)
    message(FATAL_ERROR "cmake/zeb_libraries.cmake: in no library: ${all}")
  endif()
  if(twice)
    message(FATAL_ERROR "cmake/zeb_libraries.cmake: in two libraries: ${twice}")
  endif()
endfunction()
