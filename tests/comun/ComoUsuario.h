#pragma once
// File permissions that hold in tests run as root.

#include <functional>

namespace prueba {

// Runs `paso` on a thread of its own whose file permissions the system checks as for any user,
// also when the tests run as root: that thread gives up root's power to pass over them (each
// thread holds its own capabilities). False when the system would not let it.
bool ComoUsuario(const std::function<void()>& paso);

}  // namespace prueba
