#pragma once
// Whether this build is instrumented by AddressSanitizer, whose shadow memory makes a
// process's address space and resident memory not the program's own: tests of bounded
// memory skip there. gcc says so by a macro, clang by a feature.

#if defined(__SANITIZE_ADDRESS__)
#define CAPTURE_TEST_ADDRESS_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define CAPTURE_TEST_ADDRESS_SANITIZED 1
#endif
#endif

namespace test_support {

#ifdef CAPTURE_TEST_ADDRESS_SANITIZED
inline constexpr bool address_sanitized = true;
#else
inline constexpr bool address_sanitized = false;
#endif

}  // namespace test_support
