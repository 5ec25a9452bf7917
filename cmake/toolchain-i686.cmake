# Cross build for i386 with Debian's i686 cross compilers and multiarch
# libraries; programs run under qemu-i386.
set(ORBELIN_CROSS_TRIPLE i686-linux-gnu)
set(ORBELIN_CROSS_PROCESSOR i686)
set(ORBELIN_CROSS_MULTIARCH i386-linux-gnu)
set(ORBELIN_CROSS_EMULATOR qemu-i386)
include("${CMAKE_CURRENT_LIST_DIR}/cross_toolchain.cmake")
