# AddressSanitizer and UndefinedBehaviorSanitizer for the whole test build.
if(NOT ORBELIN_SANITIZE)
  return()
endif()
set(ORBELIN_SANITIZER_FLAGS -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
add_compile_options(${ORBELIN_SANITIZER_FLAGS})
add_link_options(-fsanitize=address,undefined)
