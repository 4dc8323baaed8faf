#pragma once
// A visitor made of lambdas, one per alternative of a variant: std::visit(Overloaded{...}, v).

namespace host {

template <class... F>
struct Overloaded : F... {
    using F::operator()...;
};
// C++20 deduces this for aggregates, but not every compiler in use does yet.
template <class... F>
Overloaded(F...) -> Overloaded<F...>;

}  // namespace host
