# Every install rule of the project. `cmake --install`: the programs, the scripts and the
# manual page; the library with its headers and a CMake package, so that another project
# finds it with find_package(capture) and links capture::capture; and the Python package
# where it was built.
include(CMakePackageConfigHelpers)

install(TARGETS capture make_nuclide_table RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(PROGRAMS tools/plot_run.sh tools/plot_summary.sh tools/slurm/capture-slurm
  DESTINATION ${CMAKE_INSTALL_BINDIR})
install(PROGRAMS tools/slurm/capture-array.sbatch DESTINATION ${CMAKE_INSTALL_DATADIR}/capture/slurm)
install(FILES capture.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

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

# The Python package, once built (`make python`; a plain `make` builds only the
# programs), where the installed prefix's Python looks for packages;
# install_directory.py says where that is. The .py files are in place from the
# configuration on, so the module and the table tell whether the package was built.
if(TARGET capture_python)
  install(CODE "
    if(EXISTS \"$<TARGET_FILE:capture_python>\" AND EXISTS \"${python_default_table}\")
      execute_process(
        COMMAND \"${python_interpreter}\" \"${PROJECT_SOURCE_DIR}/python/install_directory.py\"
                \"\${CMAKE_INSTALL_PREFIX}\"
        OUTPUT_VARIABLE capture_site_packages OUTPUT_STRIP_TRAILING_WHITESPACE
        COMMAND_ERROR_IS_FATAL ANY)
      file(INSTALL \"${python_package_dir}\" DESTINATION \"\${capture_site_packages}\"
           PATTERN __pycache__ EXCLUDE)
    else()
      message(STATUS \"Python package not built (make python): not installed\")
    endif()
    " COMPONENT python)
endif()
