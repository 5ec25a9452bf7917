# How the programs link gRPC, protobuf and abseil.
#
# Only a Unix socket without TLS is ever used, so the unsecure variant of gRPC is linked
# (no OpenSSL). With ORBELIN_STATIC_GRPC, Debian's static archives of gRPC, abseil,
# protobuf, re2, upb and c-ares take the place of the shared objects (glibc, libstdc++ and
# zlib stay shared): the dynamic loader then maps a handful of objects instead of ~55, which
# is most of the program's start-up time. The shipped (Release) build does this; other
# builds link the shared objects, which link faster.
if(NOT ORBELIN_BUILD_TUI)
  return()
endif()

if(CMAKE_BUILD_TYPE STREQUAL "Release")
  set(orbelin_static_grpc_default ON)
else()
  set(orbelin_static_grpc_default OFF)
endif()
option(ORBELIN_STATIC_GRPC "Link gRPC, protobuf and abseil from their static archives"
       ${orbelin_static_grpc_default})

# Shared objects a program does not use are not recorded as needed.
add_link_options(LINKER:--as-needed)

# Found here, once, so that every folder below sees the same imported targets.
find_package(Protobuf REQUIRED)
find_package(gRPC CONFIG REQUIRED)

if(NOT ORBELIN_STATIC_GRPC)
  return()
endif()

# Points an imported shared library at the static archive beside its shared object.
function(_orbelin_use_static_archive target)
  get_target_property(type ${target} TYPE)
  if(NOT type STREQUAL "SHARED_LIBRARY" AND NOT type STREQUAL "UNKNOWN_LIBRARY")
    return()
  endif()
  get_target_property(configs ${target} IMPORTED_CONFIGURATIONS)
  set(properties IMPORTED_LOCATION)
  if(configs)
    foreach(config IN LISTS configs)
      list(APPEND properties "IMPORTED_LOCATION_${config}")
    endforeach()
  endif()
  foreach(property IN LISTS properties)
    get_target_property(location ${target} ${property})
    if(NOT location)
      continue()
    endif()
    string(REGEX REPLACE "\\.so(\\.[0-9.]+)?$" ".a" archive "${location}")
    if(archive STREQUAL location OR NOT EXISTS "${archive}")
      message(FATAL_ERROR "ORBELIN_STATIC_GRPC: no static archive for ${target} (${location})")
    endif()
    set_target_properties(${target} PROPERTIES ${property} "${archive}")
  endforeach()
endfunction()

get_property(orbelin_imported DIRECTORY PROPERTY IMPORTED_TARGETS)
foreach(target IN LISTS orbelin_imported)
  if(target MATCHES "^(gRPC::(grpc\\+\\+_unsecure|grpc_unsecure|gpr|upb|address_sorting)|absl::.*|re2::re2|c-ares::cares)$")
    _orbelin_use_static_archive(${target})
  endif()
endforeach()
_orbelin_use_static_archive(protobuf::libprotobuf)
