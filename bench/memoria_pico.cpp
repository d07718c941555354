/*
 * Replaces the program's global new and delete so every allocation goes through malloc and free.
 * Between EmpiezaPico and TerminaPico, each block's usable size is added when taken and subtracted
 * when freed, and the highest running total is kept. TerminaPico returns that highest total minus
 * the total at the start. Counters use relaxed ordering, so allocations on other threads are
 * counted without ordering guarantees.
 */
#include "memoria_pico.h"

#include <malloc.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>

namespace {

// Signed: a block taken before the count began may be given back during it.
std::atomic<bool> contando{false};
// tenidos is the running total, base is its value at EmpiezaPico, and pico is the highest value
// seen since then.
std::atomic<std::int64_t> tenidos{0};
std::atomic<std::int64_t> base{0};
std::atomic<std::int64_t> pico{0};

void* Toma(std::size_t n, std::size_t alineacion = 0) {
  // aligned_alloc takes a size that is a multiple of the alignment, so 100 bytes at alignment 64
  // become 128. A zero-byte request asks malloc for 1 byte.
  void* p = alineacion > alignof(std::max_align_t)
                ? std::aligned_alloc(alineacion, (n + alineacion - 1) / alineacion * alineacion)
                : std::malloc(n != 0 ? n : 1);
  if (p == nullptr || !contando.load(std::memory_order_relaxed)) return p;
  // Usable size is counted because it is the only size Deja can learn when the block is freed.
  const auto tamano = static_cast<std::int64_t>(malloc_usable_size(p));
  const std::int64_t ahora = tenidos.fetch_add(tamano, std::memory_order_relaxed) + tamano;
  std::int64_t visto = pico.load(std::memory_order_relaxed);
  // Raises pico only while ahora is higher; a failed exchange reloads visto and retries.
  while (ahora > visto && !pico.compare_exchange_weak(visto, ahora, std::memory_order_relaxed)) {
  }
  return p;
}

void Deja(void* p) noexcept {
  if (p == nullptr) return;
  if (contando.load(std::memory_order_relaxed)) {
    tenidos.fetch_sub(static_cast<std::int64_t>(malloc_usable_size(p)), std::memory_order_relaxed);
  }
  std::free(p);
}

void* TomaOFalla(std::size_t n, std::size_t alineacion = 0) {
  if (void* p = Toma(n, alineacion)) return p;
  // The throwing forms throw bad_alloc on failure, while the nothrow forms return null.
  throw std::bad_alloc();
}

}  // namespace

namespace banco {

void EmpiezaPico() {
  const std::int64_t ahora = tenidos.load(std::memory_order_relaxed);
  base.store(ahora, std::memory_order_relaxed);
  pico.store(ahora, std::memory_order_relaxed);
  // Counting is switched on last, after base and pico are set.
  contando.store(true, std::memory_order_relaxed);
}

std::size_t TerminaPico() {
  contando.store(false, std::memory_order_relaxed);
  const std::int64_t mas = pico.load(std::memory_order_relaxed) - base.load(std::memory_order_relaxed);
  // Returns 0 when the total never rose above its starting value.
  return mas > 0 ? static_cast<std::size_t>(mas) : 0;
}

}  // namespace banco

void* operator new(std::size_t n) { return TomaOFalla(n); }
void* operator new[](std::size_t n) { return TomaOFalla(n); }
void* operator new(std::size_t n, std::align_val_t a) { return TomaOFalla(n, static_cast<std::size_t>(a)); }
void* operator new[](std::size_t n, std::align_val_t a) { return TomaOFalla(n, static_cast<std::size_t>(a)); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept { return Toma(n); }
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept { return Toma(n); }
void operator delete(void* p) noexcept { Deja(p); }
void operator delete[](void* p) noexcept { Deja(p); }
void operator delete(void* p, std::size_t) noexcept { Deja(p); }
void operator delete[](void* p, std::size_t) noexcept { Deja(p); }
void operator delete(void* p, std::align_val_t) noexcept { Deja(p); }
void operator delete[](void* p, std::align_val_t) noexcept { Deja(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { Deja(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { Deja(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { Deja(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { Deja(p); }
