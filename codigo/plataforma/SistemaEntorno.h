#pragma once
// The process environment behind a small interface, so that the folder and language rules
// can be tested with made-up variables. Read from the user-interface thread at start-up.

#include <optional>
#include <string>
#include <string_view>

namespace plataforma {

class EntornoSistema {
 public:
  virtual ~EntornoSistema() = default;
  // The variable's value; none when it is not set.
  virtual std::optional<std::string> Variable(std::string_view nombre) const = 0;
};

// The real environment of the process.
class EntornoProceso : public EntornoSistema {
 public:
  std::optional<std::string> Variable(std::string_view nombre) const override;
};

// The user's language setting: the first of LC_ALL, LC_MESSAGES, LANG that is set and not
// empty (for instance "de_CH.UTF-8"); empty when none is.
std::string IdiomaDelEntorno(const EntornoSistema& entorno);

}  // namespace plataforma
