# A console run is over in a few milliseconds, and loading and relocating shared runtimes
# (the C and C++ runtimes, libcrypto) was a large part of them. So the program is linked
# as a static position-independent executable, with the table that lets a thrown
# exception find its frame at once (without it the first throw sorts every frame
# description of the program, about 5 ms). Where the toolchain cannot make such a program
# (no static C library), the C++ runtime alone is linked statically. Sanitizer builds keep
# the shared runtimes, which the sanitizers need; CAPTURE_STATIC=OFF keeps them too.
#
# Include before find_package(OpenSSL): a static program takes the static libcrypto.
include(CheckCXXSourceRuns)

option(CAPTURE_STATIC "Link capture with static runtimes" ON)

set(capture_static_program OFF)
if(CAPTURE_STATIC AND NOT CAPTURE_SANITIZE AND NOT CAPTURE_FUZZ)
  set(CMAKE_REQUIRED_FLAGS -fPIE)
  set(CMAKE_REQUIRED_LINK_OPTIONS -static-pie -Wl,--eh-frame-hdr)
  check_cxx_source_runs([[
    #include <stdexcept>
    int main() {
      try { throw std::runtime_error("x"); } catch (const std::exception&) { return 0; }
      return 1;
    }]] CAPTURE_HAS_STATIC_PIE)
  unset(CMAKE_REQUIRED_FLAGS)
  unset(CMAKE_REQUIRED_LINK_OPTIONS)
  set(capture_static_program ${CAPTURE_HAS_STATIC_PIE})
  set(OPENSSL_USE_STATIC_LIBS ${CAPTURE_HAS_STATIC_PIE})
  # A build folder configured for the shared libcrypto looks it up again.
  if(OPENSSL_USE_STATIC_LIBS AND OPENSSL_CRYPTO_LIBRARY MATCHES "\\.so")
    unset(OPENSSL_CRYPTO_LIBRARY CACHE)
    unset(OPENSSL_SSL_LIBRARY CACHE)
  endif()
endif()

# link_runtime_statically(TARGET LIBRARY...): TARGET and the static libraries it links.
function(link_runtime_statically target)
  if(NOT CAPTURE_STATIC OR CAPTURE_SANITIZE OR CAPTURE_FUZZ)
    return()
  endif()
  if(capture_static_program)
    set_target_properties(${target} ${ARGN} PROPERTIES POSITION_INDEPENDENT_CODE ON)
    # libcrypto's network and module loaders name glibc functions that a static program
    # reaches only through shared libraries. The program never calls them (it takes
    # digests and nothing else), so the linker's warnings about them are silenced.
    target_link_options(${target} PRIVATE -static-pie -Wl,--eh-frame-hdr -Wl,--no-warnings)
  else()
    target_link_options(${target} PRIVATE -static-libstdc++ -static-libgcc)
  endif()
endfunction()
