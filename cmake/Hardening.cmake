# SPDX-FileCopyrightText: 2026 the hexagram authors
# SPDX-License-Identifier: MIT
#
# The programs that ship are built hardened, as Debian builds its own
# packages: libc's checked variants of the string and printf calls
# (_FORTIFY_SOURCE, which needs an optimised build), and every symbol bound at
# start (-z now), so that the whole relocation table can be read-only. The
# tests leave them out; so does the sanitizer build, whose interceptors stand
# in for the checked calls.

# hexagram_harden(<target>...): for the programs and the libraries built into them.
function(hexagram_harden)
    foreach(target IN LISTS ARGN)
        if(NOT HEXAGRAM_SANITIZE)
            # -U first: some compilers define it already, and a second -D warns.
            target_compile_options(${target} PRIVATE
                "$<$<CONFIG:Release,RelWithDebInfo,MinSizeRel>:-U_FORTIFY_SOURCE;-D_FORTIFY_SOURCE=2>")
        endif()
        get_target_property(type ${target} TYPE)
        if(type STREQUAL "EXECUTABLE")
            target_link_options(${target} PRIVATE LINKER:-z,now)
        endif()
    endforeach()
endfunction()

# Every library made with hexagram_add_library (the tests' own too, which is
# harmless) goes into a program.
get_property(HEXAGRAM_LIBRARIES GLOBAL PROPERTY HEXAGRAM_LIBRARIES)
hexagram_harden(${HEXAGRAM_LIBRARIES} hexagram hexagram-render)
