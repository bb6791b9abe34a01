# ZEB as desktop software: the files made from the programs and the
# scripts of desktop/ (manual pages from the --help texts, the icons, the
# system's default settings), and the install rules of all of it under
# CMAKE_INSTALL_PREFIX (and DESTDIR).
include(GNUInstallDirs)
find_package(Python3 REQUIRED COMPONENTS Interpreter)

set(ZEB_DESKTOP_OUT ${CMAKE_BINARY_DIR}/desktop)
set(ZEB_ICON_SIZES 16 22 24 32 48 64 128 256)

# The system's default settings, written by the editor's own settings writer.
add_executable(zeb_default_settings desktop/default_settings.cpp)
target_link_libraries(zeb_default_settings PRIVATE zeb_config zeb_warnings)
add_custom_command(OUTPUT ${ZEB_DESKTOP_OUT}/zeb.cfg
                   COMMAND ${CMAKE_COMMAND} -E make_directory ${ZEB_DESKTOP_OUT}
                   COMMAND zeb_default_settings ${ZEB_DESKTOP_OUT}/zeb.cfg
                   DEPENDS zeb_default_settings VERBATIM)

set(icons ${ZEB_DESKTOP_OUT}/icons/scalable/apps/zeb.svg)
foreach(size ${ZEB_ICON_SIZES})
  list(APPEND icons ${ZEB_DESKTOP_OUT}/icons/${size}x${size}/apps/zeb.png)
endforeach()
add_custom_command(OUTPUT ${icons}
                   COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/desktop/make_icons.py ${ZEB_DESKTOP_OUT}/icons
                   DEPENDS ${CMAKE_SOURCE_DIR}/desktop/make_icons.py VERBATIM)

set(pages "")
foreach(program zeb zebfx)
  add_custom_command(OUTPUT ${ZEB_DESKTOP_OUT}/${program}.1
                     COMMAND ${CMAKE_COMMAND} -E make_directory ${ZEB_DESKTOP_OUT}
                     COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/desktop/make_man.py $<TARGET_FILE:${program}>
                             ${CMAKE_SOURCE_DIR}/desktop/${program}.page ${ZEB_DESKTOP_OUT}/${program}.1
                     DEPENDS ${program} ${CMAKE_SOURCE_DIR}/desktop/make_man.py
                             ${CMAKE_SOURCE_DIR}/desktop/${program}.page VERBATIM)
  list(APPEND pages ${ZEB_DESKTOP_OUT}/${program}.1)
endforeach()
add_custom_target(zeb_desktop_files ALL DEPENDS ${ZEB_DESKTOP_OUT}/zeb.cfg ${icons} ${pages})

install(TARGETS zeb zebfx RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${pages} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES desktop/org.example.zeb.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES desktop/org.example.zeb.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${ZEB_DESKTOP_OUT}/icons/scalable/apps/zeb.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
foreach(size ${ZEB_ICON_SIZES})
  install(FILES ${ZEB_DESKTOP_OUT}/icons/${size}x${size}/apps/zeb.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
install(FILES ${ZEB_DESKTOP_OUT}/zeb.cfg DESTINATION ${CMAKE_INSTALL_FULL_SYSCONFDIR}/xdg/zeb)
install(FILES README.md DESTINATION ${CMAKE_INSTALL_DOCDIR})
