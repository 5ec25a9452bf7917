# Language level and warnings shared by every target of the project.
set(CMAKE_EXPORT_COMPILE_COMMANDS ON)
set(CMAKE_POSITION_INDEPENDENT_CODE ON)

set(ORBELIN_WARNINGS -Wall -Wextra -Wpedantic -Wshadow)

function(_orbelin_warnings target)
  target_compile_options(${target} PRIVATE ${ORBELIN_WARNINGS})
  if(ORBELIN_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
    # g++ 12's flow analysis at -O2/-O3 reports optional and variant members as
    # maybe-uninitialized, and inlined std::string copies as overlapping
    # (restrict), where they are not; both stay warnings there.
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
      target_compile_options(${target} PRIVATE
        $<$<AND:$<COMPILE_LANGUAGE:CXX>,$<NOT:$<CONFIG:Debug>>>:-Wno-error=maybe-uninitialized>
        $<$<AND:$<COMPILE_LANGUAGE:CXX>,$<NOT:$<CONFIG:Debug>>>:-Wno-error=restrict>)
    endif()
  endif()
endfunction()

# C++23, no extensions, warnings (errors under ORBELIN_WERROR).
function(orbelin_cxx_options target)
  set_target_properties(${target} PROPERTIES CXX_STANDARD 23 CXX_STANDARD_REQUIRED ON CXX_EXTENSIONS OFF)
  _orbelin_warnings(${target})
endfunction()

# C17, no extensions, warnings (errors under ORBELIN_WERROR).
function(orbelin_c_options target)
  set_target_properties(${target} PROPERTIES C_STANDARD 17 C_STANDARD_REQUIRED ON C_EXTENSIONS OFF)
  _orbelin_warnings(${target})
endfunction()
