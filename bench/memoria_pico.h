#pragma once
// The most heap memory a piece of work holds at once: the benchmark program's operator new
// and delete keep count of the bytes held between EmpiezaPico and TerminaPico, and only
// there, so that the rows that time work are timed without the count. Only the benchmarks
// that link memoria_pico.cpp count; nothing of the system does.

#include <cstddef>

namespace banco {

// From now on, every allocation is counted and the most held is measured from what is held now.
void EmpiezaPico();
// Stops counting: the most bytes held at once above what was held at EmpiezaPico.
std::size_t TerminaPico();

}  // namespace banco
