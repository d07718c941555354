#pragma once
// What the library dialogs keep in their lists: classification folder names and song numbers,
// never library objects, which a deletion, a favourites removal or a regeneration can free.
// The objects are looked up again when an item is used.

#include <string>
#include <string_view>

class QComboBox;
class TArchivoInst;
class TClasificacion;
class TRepositorio;

// The classifications' display names in the order of the interface language `idioma`, each
// item carrying its folder name. Clears the combo first.
void RellenaComboClasificaciones(QComboBox& combo, const TRepositorio& repositorio, std::string_view idioma);
// The classification of the combo's current item; none for an item without a name or for a
// classification that is no longer in the library.
TClasificacion* ClasificacionElegida(const QComboBox& combo, const TRepositorio& repositorio);
TClasificacion* ClasificacionDeNombre(const TRepositorio& repositorio, const std::string& nombre);
// The installed song with this number, or none.
const TArchivoInst* CancionDeNumero(const TRepositorio& repositorio, int numero);
