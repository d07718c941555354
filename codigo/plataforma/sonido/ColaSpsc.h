#pragma once
// A fixed-size queue between exactly one producer thread and one consumer thread, without
// locks or allocation after construction: the GUI hands commands to the audio thread through
// it, and the audio thread hands notices back.

#include <array>
#include <atomic>
#include <cstddef>
#include <optional>

namespace plataforma {

template <typename T, std::size_t N>
class ColaSpsc {
  static_assert(N >= 2 && (N & (N - 1)) == 0, "the capacity is a power of two");

 public:
  // Producer only. False when the queue is full (nothing is written).
  bool mete(const T& valor) noexcept {
    const std::size_t cola = cola_.load(std::memory_order_relaxed);
    if (cola - cabeza_.load(std::memory_order_acquire) == N) return false;
    datos_[cola & (N - 1)] = valor;
    cola_.store(cola + 1, std::memory_order_release);
    return true;
  }

  // Consumer only.
  std::optional<T> saca() noexcept {
    const std::size_t cabeza = cabeza_.load(std::memory_order_relaxed);
    if (cabeza == cola_.load(std::memory_order_acquire)) return std::nullopt;
    T valor = datos_[cabeza & (N - 1)];
    cabeza_.store(cabeza + 1, std::memory_order_release);
    return valor;
  }

  bool vacia() const noexcept {
    return cabeza_.load(std::memory_order_acquire) == cola_.load(std::memory_order_acquire);
  }
  static constexpr std::size_t capacidad() noexcept { return N; }

 private:
  std::array<T, N> datos_{};
  alignas(64) std::atomic<std::size_t> cabeza_{0};
  alignas(64) std::atomic<std::size_t> cola_{0};
};

}  // namespace plataforma
