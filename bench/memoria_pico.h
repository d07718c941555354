#pragma once
// The most heap memory a piece of work holds at once: the benchmark program's operator new
// and delete keep count of the bytes held. Only the benchmarks that link memoria_pico.cpp
// count; nothing of the system does.

#include <cstddef>

namespace banco {

// From now on, the most held is measured from what is held now.
void EmpiezaPico();
// The most bytes held at once above what was held at EmpiezaPico.
std::size_t BytesPico();

}  // namespace banco
