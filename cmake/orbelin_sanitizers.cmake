# AddressSanitizer and UndefinedBehaviorSanitizer for the whole test build.
# Adds the sanitizer run-time defaults to a test program of the sanitizer build.
function(orbelin_sanitizer_defaults target)
  if(ORBELIN_SANITIZE)
    target_sources(${target} PRIVATE "${CMAKE_SOURCE_DIR}/cmake/sanitizer_defaults.cpp")
  endif()
endfunction()

if(NOT ORBELIN_SANITIZE)
  return()
endif()
set(ORBELIN_SANITIZER_FLAGS -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
add_compile_options(${ORBELIN_SANITIZER_FLAGS})
add_link_options(-fsanitize=address,undefined)
