/*
 * Clears two file-access capabilities from the effective set of a new thread only, runs the step
 * there, and returns true just when both system calls succeeded and the step completed.
 */
#include "ComoUsuario.h"

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <thread>

namespace prueba {

bool ComoUsuario(const std::function<void()>& paso) {
  bool hecho = false;
  std::thread([&] {
    __user_cap_header_struct cabecera{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct datos[2]{};
    if (::syscall(SYS_capget, &cabecera, datos) != 0) return;
    for (const int poder : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH})
      datos[poder / 32].effective &= ~(1u << (poder % 32));
    if (::syscall(SYS_capset, &cabecera, datos) != 0) return;
    paso();
    hecho = true;
  }).join();
  return hecho;
}

}  // namespace prueba
