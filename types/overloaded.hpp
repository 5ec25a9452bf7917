// Visitor made of lambdas, one per alternative of a std::variant:
//   std::visit(Overloaded{[](const A&) {...}, [](const B&) {...}}, value);
#pragma once

namespace orbelin::types {

template <class... Visitors>
struct Overloaded : Visitors... {
  using Visitors::operator()...;
};

// clang 16 does not yet deduce the arguments of an aggregate by itself.
template <class... Visitors>
Overloaded(Visitors...) -> Overloaded<Visitors...>;

}  // namespace orbelin::types
