# Cross build for 32-bit ARM hard-float with Debian's arm-linux-gnueabihf cross
# compilers and multiarch armhf libraries; programs run under qemu-arm, which
# finds the target's loader and libraries in the multiarch folders (libc6:armhf).
set(ORBELIN_CROSS_TRIPLE arm-linux-gnueabihf)
set(ORBELIN_CROSS_PROCESSOR armv7l)
set(ORBELIN_CROSS_MULTIARCH arm-linux-gnueabihf)
set(ORBELIN_CROSS_EMULATOR qemu-arm)
include("${CMAKE_CURRENT_LIST_DIR}/cross_toolchain.cmake")
# 64-bit time_t and off_t on a 32-bit target, in every translation unit.
set(CMAKE_C_FLAGS_INIT "-D_TIME_BITS=64 -D_FILE_OFFSET_BITS=64")
set(CMAKE_CXX_FLAGS_INIT "-D_TIME_BITS=64 -D_FILE_OFFSET_BITS=64")
