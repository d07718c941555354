#pragma once
// The order in which the windows list names and titles for display: as a reader of the chosen
// language expects (accented letters in their alphabetical place, letter case ignored, numbers
// by their value). Only for showing: the library's stored order stays as it is.

#include <QCollator>

#include <string>
#include <string_view>

namespace plataforma {

class OrdenTextos {
 public:
  // `codigoIdioma` is an interface language ("ES", "HU"...); an unknown code orders as English.
  explicit OrdenTextos(std::string_view codigoIdioma);

  // < 0, 0 or > 0.
  int Compara(std::string_view a, std::string_view b) const;
  // True when `a` goes before `b`.
  bool operator()(std::string_view a, std::string_view b) const { return Compara(a, b) < 0; }

 private:
  QCollator colacion_;
};

}  // namespace plataforma
