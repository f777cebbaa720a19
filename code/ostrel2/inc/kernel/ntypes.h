#ifndef N_TYPES_H
#define N_TYPES_H
//------------------------------------------------------------------------------
//  Basic types, assertions and the kernel's small free routines.
//
//  Assertions are active in every build: their expression texts are part of
//  the program's messages, and a failed one ends the program through
//  n_fatal_error().
//------------------------------------------------------------------------------
#include <cstdarg>
#include <cstddef>
#include <cstdint>

typedef unsigned int uint;
typedef unsigned short ushort;
typedef unsigned char uchar;
typedef uint nFourCC;

/// four floats, the value of a Float4 script argument
struct nFloat4
{
    float x;
    float y;
    float z;
    float w;
};

/// four-character code: the first character is the most significant byte
#define N_FOURCC(a, b, c, d) \
    ((nFourCC(uchar(a)) << 24) | (nFourCC(uchar(b)) << 16) | (nFourCC(uchar(c)) << 8) | nFourCC(uchar(d)))

#define N_PRINTF_FORMAT(fmt, args) __attribute__((format(printf, fmt, args)))

void n_log_print(const char* format, ...) N_PRINTF_FORMAT(1, 2);
void n_log_message(const char* format, ...) N_PRINTF_FORMAT(1, 2);
[[noreturn]] void n_fatal_error(const char* format, ...) N_PRINTF_FORMAT(1, 2);
[[noreturn]] void n_assert_failed(const char* expression, const char* file, int line);
[[noreturn]] void n_assert_failed_msg(const char* expression, const char* explanation, const char* file, int line);

void n_sleep_seconds(double seconds);
char* n_string_copy(char* dest, const char* src, size_t destSize);
void n_string_append(char* dest, const char* src, size_t destSize);
char* n_string_duplicate(const char* from);
bool n_wildcard_match(const char* string, const char* pattern);
const char* n_fourcc_to_string(nFourCC code);

#define n_assert(exp) \
    do { if (!(exp)) { n_assert_failed(#exp, __FILE__, __LINE__); } } while (0)
#define n_assert2(exp, msg) \
    do { if (!(exp)) { n_assert_failed_msg(#exp, msg, __FILE__, __LINE__); } } while (0)

template <class T> inline T n_min(T a, T b) { return a < b ? a : b; }
template <class T> inline T n_max(T a, T b) { return a > b ? a : b; }

#endif
