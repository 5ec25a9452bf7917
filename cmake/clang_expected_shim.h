// Forced include for clang fuzz builds: libstdc++ 12 offers std::expected only
// when __cpp_concepts reports C++20 concepts, which clang 16 implements but
// does not yet advertise.
#if defined(__clang__) && defined(__cpp_concepts) && __cpp_concepts < 202002L
#pragma clang diagnostic ignored "-Wmacro-redefined"
#undef __cpp_concepts
#define __cpp_concepts 202002L
#endif
