# Toolchain for the i386 (32-bit x86) builds of tvk on an x86-64 Debian host.
#
#   cmake -S . -B build-i386 -DCMAKE_TOOLCHAIN_FILE=cmake/i386-linux-gnu.cmake
#
# Needs the cross compiler and the i386 libraries (scripts/deps.sh --ci):
# g++-i686-linux-gnu and libpcre2-dev:i386. The PCRE2 headers are shared with
# the host (/usr/include); the libraries are found in the multiarch directory
# /usr/lib/i386-linux-gnu.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR i686)

set(CMAKE_CXX_COMPILER i686-linux-gnu-g++)
set(CMAKE_C_COMPILER i686-linux-gnu-gcc)
set(CMAKE_LIBRARY_ARCHITECTURE i386-linux-gnu)

# SSE2 arithmetic instead of the x87 unit: single-precision averages and
# percentages are rounded to float after every operation, as on x86-64, so the
# reports are the same byte for byte.
set(CMAKE_CXX_FLAGS_INIT "-msse2 -mfpmath=sse")
set(CMAKE_C_FLAGS_INIT "-msse2 -mfpmath=sse")

# Libraries and headers of the target, never host programs.
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)

# Programs built here run directly where the kernel runs 32-bit code, else
# under the user-mode emulator when it is installed (qemu-user).
find_program(TVK_I386_EMULATOR qemu-i386)
if(TVK_I386_EMULATOR)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${TVK_I386_EMULATOR})
endif()
