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
  zeb_library(zeb_clock GLOBS machine/clock.cpp LINK Threads::Threads)
  zeb_library(zeb_graphics GLOBS machine/graphics/*.cpp EXCLUDE machine/graphics/png_writer.cpp)
  zeb_library(zeb_devices GLOBS machine/devices/*.cpp LINK zeb_clock)
  zeb_library(zeb_bios GLOBS machine/bios/*.cpp)
  zeb_library(zeb_input GLOBS machine/input/*.cpp LINK zeb_bios zeb_clock)
  zeb_library(zeb_dos COVERAGE GLOBS machine/dos/*.cpp LINK zeb_clock)
  # The host's sound card, which the machine opens for playback.
  zeb_library(zeb_host_audio GLOBS machine/host/sdl_audio.cpp LINK zeb_devices SDL2::SDL2)
  # The machine itself (machine.cpp) and the calls of machine.h (api_*.cpp).
  zeb_library(zeb_machine GLOBS machine/*.cpp EXCLUDE machine/clock.cpp
              LINK zeb_clock zeb_graphics zeb_devices zeb_bios zeb_input zeb_dos zeb_host_audio)
  # The hosts that run the machine, each file of host/ named: the program's
  # thread, which both run; the SDL window of the editor; the scripted host
  # with its PNG writer, for tests and benchmarks only.
  zeb_library(zeb_host_runner GLOBS machine/host/program_runner.cpp LINK Threads::Threads)
  zeb_library(zeb_host GLOBS machine/host/sdl_host.cpp machine/host/window_picture.cpp
              LINK zeb_host_runner zeb_machine zeb_graphics SDL2::SDL2)
  zeb_library(zeb_test_host GLOBS machine/host/script_host.cpp machine/graphics/png_writer.cpp
              LINK zeb_host_runner zeb_machine zeb_clock zeb_devices zeb_dos zeb_graphics)

  # ------------------------------------------------------------- the program
  # Each subsystem over the ones below it (scripts/check_layers.py holds the
  # same order for the includes).
  zeb_library(zeb_core COVERAGE GLOBS core/*.cpp LINK zeb_machine)
  zeb_library(zeb_files COVERAGE GLOBS files/*.cpp LINK zeb_core zeb_machine PkgConfig::ZEB_SOUND_FILES)
  zeb_library(zeb_playback COVERAGE GLOBS playback/*.cpp LINK zeb_core zeb_machine)
  zeb_library(zeb_effects COVERAGE GLOBS effects/*.cpp LINK zeb_core zeb_files zeb_playback zeb_machine)
  zeb_library(zeb_synth COVERAGE GLOBS synth/*.cpp LINK zeb_core zeb_playback zeb_machine)
  zeb_library(zeb_editing COVERAGE GLOBS editing/*.cpp
              LINK zeb_core zeb_effects zeb_playback zeb_synth zeb_machine)
  zeb_library(zeb_config COVERAGE GLOBS config/*.cpp LINK zeb_core zeb_files zeb_machine)
  zeb_library(zeb_startup COVERAGE GLOBS startup/*.cpp
              LINK zeb_core zeb_config zeb_editing zeb_files zeb_playback zeb_machine)
  # The whole program, for what drives it from outside (tests, benchmarks).
  add_library(zeb_program INTERFACE)
  target_link_libraries(zeb_program INTERFACE
    zeb_startup zeb_config zeb_editing zeb_synth zeb_effects zeb_playback zeb_files zeb_core)

  # Every source file in exactly one library (the editor's main.cpp aside).
  get_property(placed GLOBAL PROPERTY ZEB_LIBRARY_SOURCES)
  file(GLOB_RECURSE all CONFIGURE_DEPENDS ${ZEB_SOURCE_ROOT}/src/*.cpp)
  list(REMOVE_ITEM all ${ZEB_SOURCE_ROOT}/src/main.cpp ${placed})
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
