# `cmake --install`: the programs, and the library with its headers and a CMake package,
# so that another project finds it with find_package(capture) and links capture::capture.
include(CMakePackageConfigHelpers)

install(TARGETS capture make_nuclide_table RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(PROGRAMS tools/plot_run.sh DESTINATION ${CMAKE_INSTALL_BINDIR})

install(TARGETS capture_lib EXPORT captureTargets
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
  INCLUDES DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
install(DIRECTORY include/capture DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})

set(capture_package_dir ${CMAKE_INSTALL_LIBDIR}/cmake/capture)
install(EXPORT captureTargets NAMESPACE capture:: DESTINATION ${capture_package_dir})
configure_package_config_file(cmake/capture-config.cmake.in
  ${PROJECT_BINARY_DIR}/capture-config.cmake INSTALL_DESTINATION ${capture_package_dir})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/capture-config-version.cmake
  COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/capture-config.cmake
  ${PROJECT_BINARY_DIR}/capture-config-version.cmake DESTINATION ${capture_package_dir})
