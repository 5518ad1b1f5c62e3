# link_runtime_statically(TARGET LIBRARY...), the static libraries TARGET links: a console
# run is over in a few milliseconds, and loading and relocating the shared C and C++
# runtimes was a large part of them. The program is linked as a static
# position-independent executable, with the table that lets a thrown exception find its
# frame at once (without it the first throw sorts every frame description of the program,
# about 5 ms). Where the toolchain cannot make such a program (no static C library), the
# C++ runtime alone is linked statically. Sanitizer builds keep the shared runtimes,
# which the sanitizers need; CAPTURE_STATIC=OFF keeps them too.
include(CheckCXXSourceRuns)

option(CAPTURE_STATIC "Link capture with static runtimes" ON)

function(link_runtime_statically target)
  if(NOT CAPTURE_STATIC OR CAPTURE_SANITIZE OR CAPTURE_FUZZ)
    return()
  endif()
  set(static_pie -static-pie -Wl,--eh-frame-hdr)
  set(CMAKE_REQUIRED_FLAGS -fPIE)
  set(CMAKE_REQUIRED_LINK_OPTIONS ${static_pie})
  check_cxx_source_runs([[
    #include <stdexcept>
    int main() {
      try { throw std::runtime_error("x"); } catch (const std::exception&) { return 0; }
      return 1;
    }]] CAPTURE_HAS_STATIC_PIE)
  if(CAPTURE_HAS_STATIC_PIE)
    set_target_properties(${target} ${ARGN} PROPERTIES POSITION_INDEPENDENT_CODE ON)
    target_link_options(${target} PRIVATE ${static_pie})
  else()
    target_link_options(${target} PRIVATE -static-libstdc++ -static-libgcc)
  endif()
endfunction()
