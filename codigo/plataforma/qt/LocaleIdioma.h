#pragma once
// The conventions of an interface language ("ES", "HU"...) as Qt knows them: how its readers
// sort words and write numbers. An unknown code is taken as English.

#include <QLocale>

#include <ctime>
#include <string>
#include <string_view>

namespace plataforma {

QLocale LocaleDeIdioma(std::string_view codigoIdioma);

// A whole number as readers of the language write it ("65,534", "65.534", "65 534").
std::string NumeroEnIdioma(long long numero, std::string_view codigoIdioma);

// A local date and time as readers of the language write it, in short.
std::string FechaEnIdioma(std::time_t instante, std::string_view codigoIdioma);

}  // namespace plataforma
