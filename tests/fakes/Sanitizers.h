/*
 * Whether the tests run under AddressSanitizer, which reserves a vast address
 * space of its own: an address-space limit then cannot be set. The program
 * the tests start is built the same way.
 */
#pragma once

#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool addressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool addressSanitizer = true;
#else
inline constexpr bool addressSanitizer = false;
#endif
#else
inline constexpr bool addressSanitizer = false;
#endif
