# Debian's hardening flags (what `dpkg-buildflags` gives with hardening=+all,
# plus stack-clash and, on x86, control-flow protection) for optimised builds made
# with GCC or Clang: every target of the project, programs, libraries and the
# shipped renaming library alike.
#
# Off for the sanitizer and fuzz builds: AddressSanitizer replaces the
# functions _FORTIFY_SOURCE would check, and those builds are not shipped.
# _FORTIFY_SOURCE only works with optimisation, so Debug builds stay without it.
option(VANTORIM_HARDEN "Build Release and RelWithDebInfo with Debian's hardening flags" ON)

set(VANTORIM_HARDENING_ACTIVE OFF)
if(VANTORIM_HARDEN AND NOT VANTORIM_SANITIZE AND NOT VANTORIM_FUZZ
   AND CMAKE_CXX_COMPILER_ID MATCHES "^(GNU|Clang)$")
  set(VANTORIM_HARDENING_ACTIVE ON)
  set(optimised "$<CONFIG:Release,RelWithDebInfo>")
  set(x86 OFF)
  if(CMAKE_SYSTEM_PROCESSOR MATCHES "^(x86_64|AMD64|amd64|i[3-6]86)$")
    set(x86 ON)
  endif()
  # -U first: a compiler or environment that already sets _FORTIFY_SOURCE
  # would otherwise warn about the redefinition (an error with -Werror).
  add_compile_options(
    "$<${optimised}:-U_FORTIFY_SOURCE;-D_FORTIFY_SOURCE=2>"
    "$<${optimised}:-fstack-protector-strong;-fstack-clash-protection>"
    "$<$<AND:${optimised},$<BOOL:${x86}>>:-fcf-protection>"
    "$<${optimised}:-Wformat;-Werror=format-security>")
  add_link_options("$<${optimised}:LINKER:-z,relro,-z,now>")
  if(x86)
    # Control-flow protection (Intel CET): the compiler marks every object it
    # builds (endbr64 at each function an indirect branch may reach, and the
    # note "x86 feature: IBT, SHSTK"), but the linker keeps the note only when
    # every object carries it, and Debian 12's glibc start files (Scrt1.o,
    # crti.o, crtn.o) carry none, so no program linked there is marked. -z ibt
    # -z shstk set the note on the program all the same. What that leaves out
    # is glibc's own _init/_fini (no endbr64); no Linux kernel enforces
    # indirect-branch tracking in user programs, and glibc turns CET on only
    # when libc itself is marked, which Debian 12's is not.
    include(CheckLinkerFlag)
    check_linker_flag(CXX "LINKER:-z,ibt,-z,shstk" VANTORIM_LINKER_HAS_CET_NOTE)
    if(VANTORIM_LINKER_HAS_CET_NOTE)
      add_link_options("$<${optimised}:LINKER:-z,ibt,-z,shstk>")
    endif()
  endif()
  # Position-independent programs (-fPIE and -pie); Qt asks for -fPIC anyway.
  set(CMAKE_POSITION_INDEPENDENT_CODE ON)
  include(CheckPIESupported)
  check_pie_supported(LANGUAGES C CXX)
  unset(optimised)
  unset(x86)
endif()
if(VANTORIM_HARDEN AND NOT VANTORIM_HARDENING_ACTIVE)
  message(STATUS "Hardening flags: off (sanitizer or fuzz build, or a compiler other than GCC and Clang)")
endif()
