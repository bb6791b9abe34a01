# The libraries of ZEB: one per layer of the machine and one per subsystem
# of the program, each linking only what it calls. Which sources make each
# library and which libraries it links come from the layer table,
# src/layers.txt, which scripts/check_layers.py holds the includes against;
# here are only what the libraries take from outside. Shared by the main
# build and the fuzz build (fuzz/CMakeLists.txt), so both compile the same
# sets.
#
# Read by zeb_define_libraries():
#   ZEB_SANITIZE   address and undefined-behaviour sanitizers on every target
#   ZEB_TSAN       the thread sanitizer on every target
#   ZEB_COVERAGE   compile options for the program's libraries and the DOS
#                  services only (the fuzz build's coverage; empty otherwise)
#
# Sets, for every row NAME of the table (libraries and programs alike), the
# global properties ZEB_SOURCES_NAME (its .cpp files) and ZEB_LINKS_NAME (the
# libraries it uses): the programs' targets are made from them.

get_filename_component(ZEB_SOURCE_ROOT ${CMAKE_CURRENT_LIST_DIR}/.. ABSOLUTE)

find_package(SDL2 REQUIRED)
# The X connection's loss is watched (machine/host/window/display_lost.cpp).
find_package(X11 REQUIRED)
find_package(Threads REQUIRED)
# The sample loader decodes sound containers with libsndfile and converts
# their rate with libsoxr.
find_package(PkgConfig REQUIRED)
pkg_check_modules(ZEB_SOUND_FILES REQUIRED IMPORTED_TARGET sndfile soxr)
pkg_check_modules(ZEB_PULSE REQUIRED IMPORTED_TARGET libpulse)

# The rows of src/layers.txt: ZEB_ROWS (their names, in order) and for each
# NAME the variables ZEB_KIND_NAME (library or program), ZEB_KEYS_NAME and
# ZEB_USES_NAME, set in the caller's scope.
macro(zeb_read_layers)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${ZEB_SOURCE_ROOT}/src/layers.txt)
  file(STRINGS ${ZEB_SOURCE_ROOT}/src/layers.txt zeb_lines)
  set(zeb_rows_text "")
  foreach(zeb_line IN LISTS zeb_lines)
    string(REGEX REPLACE "#.*$" "" zeb_line "${zeb_line}")
    if(zeb_line MATCHES "^[ \t]+[^ \t]")
      # A line that begins with a blank goes on the row above.
      string(APPEND zeb_rows_text " ${zeb_line}")
    elseif(zeb_line MATCHES "[^ \t]")
      string(APPEND zeb_rows_text "\n${zeb_line}")
    endif()
  endforeach()
  string(REPLACE "\n" ";" zeb_rows_lines "${zeb_rows_text}")
  set(ZEB_ROWS "")
  foreach(zeb_line IN LISTS zeb_rows_lines)
    string(STRIP "${zeb_line}" zeb_line)
    if(zeb_line STREQUAL "")
      continue()
    endif()
    string(REGEX REPLACE "[ \t]+" ";" zeb_words "${zeb_line}")
    list(POP_FRONT zeb_words zeb_kind zeb_name)
    list(APPEND ZEB_ROWS ${zeb_name})
    set(ZEB_KIND_${zeb_name} ${zeb_kind})
    set(ZEB_KEYS_${zeb_name} "")
    set(ZEB_USES_${zeb_name} "")
    set(zeb_part KEYS)
    foreach(zeb_word IN LISTS zeb_words)
      if(zeb_word STREQUAL "uses")
        set(zeb_part USES)
      elseif(zeb_word STREQUAL "offers")
        set(zeb_part OFFERS)
      elseif(NOT zeb_part STREQUAL "OFFERS")
        list(APPEND ZEB_${zeb_part}_${zeb_name} ${zeb_word})
      endif()
    endforeach()
  endforeach()
endmacro()

# A library of `sources` linking `links`. Every library is built with
# zeb_warnings; an empty interface stands in for one with no sources yet.
function(zeb_library name sources links)
  if(sources)
    add_library(${name} STATIC ${sources})
    # Without the tests, a library is built only for a program that links it.
    if(NOT BUILD_TESTING)
      set_target_properties(${name} PROPERTIES EXCLUDE_FROM_ALL ON)
    endif()
    target_link_libraries(${name} PUBLIC ${links} PRIVATE zeb_warnings)
  else()
    add_library(${name} INTERFACE)
    target_link_libraries(${name} INTERFACE ${links})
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

  # Each source to the row of the longest key that is its folder or its
  # path less the extension.
  zeb_read_layers()
  file(GLOB_RECURSE all RELATIVE ${ZEB_SOURCE_ROOT}/src CONFIGURE_DEPENDS ${ZEB_SOURCE_ROOT}/src/*.cpp)
  set(nowhere "")
  foreach(file IN LISTS all)
    string(REGEX REPLACE "\\.cpp$" "" stem "${file}")
    set(best "")
    set(best_length -1)
    foreach(row IN LISTS ZEB_ROWS)
      foreach(key IN LISTS ZEB_KEYS_${row})
        string(FIND "${file}" "${key}/" at)
        string(LENGTH "${key}" length)
        if((at EQUAL 0 OR stem STREQUAL key) AND length GREATER best_length)
          set(best ${row})
          set(best_length ${length})
        endif()
      endforeach()
    endforeach()
    if(best STREQUAL "")
      list(APPEND nowhere ${file})
    else()
      list(APPEND sources_${best} ${ZEB_SOURCE_ROOT}/src/${file})
    endif()
  endforeach()
  if(nowhere)
    message(FATAL_ERROR "src/layers.txt: in no row: ${nowhere}")
  endif()

  # Each row links the libraries it uses; a header it uses is for its types.
  foreach(row IN LISTS ZEB_ROWS)
    set(links "")
    foreach(entry IN LISTS ZEB_USES_${row})
      if(NOT entry MATCHES "\\.h$")
        list(APPEND links ${entry})
      endif()
    endforeach()
    set_property(GLOBAL PROPERTY ZEB_SOURCES_${row} ${sources_${row}})
    set_property(GLOBAL PROPERTY ZEB_LINKS_${row} ${links})
    if(ZEB_KIND_${row} STREQUAL "library")
      zeb_library(${row} "${sources_${row}}" "${links}")
    endif()
  endforeach()

  # What the libraries take from outside.
  target_link_libraries(zeb_clock PUBLIC Threads::Threads)
  target_link_libraries(zeb_host_runner PUBLIC Threads::Threads)
  target_link_libraries(zeb_card PUBLIC SDL2::SDL2 PkgConfig::ZEB_PULSE ${CMAKE_DL_LIBS})
  target_link_libraries(zeb_host PUBLIC SDL2::SDL2 X11::X11)
  # The libraries' headers only: the editor links libsndfile and libsoxr
  # through zeb_files, zebfx loads them when it first needs them
  # (zeb_fx_sound).
  target_include_directories(zeb_sample_forms PRIVATE ${ZEB_SOUND_FILES_INCLUDE_DIRS})
  # The decoder's quiet stand-in for libmpg123's mpg123_new (files/forms/sample_decode.cpp)
  # must be seen by libsndfile, also where libsndfile is loaded later (zebfx).
  target_link_options(zeb_sample_forms INTERFACE "LINKER:--export-dynamic-symbol=mpg123_new")
  target_link_libraries(zeb_sample_forms PRIVATE ${CMAKE_DL_LIBS})
  target_link_libraries(zeb_files PUBLIC PkgConfig::ZEB_SOUND_FILES)
  target_include_directories(zeb_fx_sound PRIVATE ${ZEB_SOUND_FILES_INCLUDE_DIRS})
  target_link_libraries(zeb_fx_sound PUBLIC ${CMAKE_DL_LIBS})
  # The fuzz build steers by the coverage of the program and the DOS services.
  if(ZEB_COVERAGE)
    foreach(name zeb_dos zeb_effect_math zeb_state zeb_patch_math zeb_sample_forms zeb_core zeb_files zeb_playback
                 zeb_effects zeb_synth zeb_editing zeb_config zeb_startup)
      target_compile_options(${name} PRIVATE ${ZEB_COVERAGE})
    endforeach()
  endif()

  # The whole program, for what drives it from outside (tests, benchmarks).
  add_library(zeb_program INTERFACE)
  target_link_libraries(zeb_program INTERFACE
    zeb_startup zeb_config zeb_editing zeb_synth zeb_effects zeb_playback zeb_files zeb_core)
endfunction()
