// Voice tracks: decoded whole when opened, played through the mixer as a source of their own.

#include "KaraokeVoz.h"

#include <algorithm>
#include <exception>
#include <system_error>

#include "SalidaVoz.h"
#include "sonido/FuenteVoz.h"

TKaraokeVoz::TKaraokeVoz(SalidaVoz* salida,
                         std::unique_ptr<plataforma::DecodificadorVoz> decodificador)
    : salida_(salida), decodificador_(std::move(decodificador)) {}

TKaraokeVoz::~TKaraokeVoz() { Cierra(); }

std::shared_ptr<const std::vector<float>> TKaraokeVoz::decodifica(
    const std::filesystem::path& ruta) {
  std::error_code e1, e2;
  const auto fecha = std::filesystem::last_write_time(ruta, e1);
  const auto tamano = std::filesystem::file_size(ruta, e2);
  // The cached samples are reused only when both file queries succeeded and the path, modification
  // time and size all match.
  if (!e1 && !e2 && ultimo_.muestras && ultimo_.ruta == ruta && ultimo_.fecha == fecha &&
      ultimo_.tamano == tamano)
    return ultimo_.muestras;
  // The cache is cleared before decoding, so a failed decode leaves no earlier samples behind.
  ultimo_ = {};
  auto audio = decodificador_->decodifica(ruta);
  if (!audio.ok) {
    error_ = audio.error;
    motivo_ = audio.motivo;
    return nullptr;
  }
  auto muestras = std::make_shared<const std::vector<float>>(std::move(audio.muestras));
  // A file whose time or size could not be read is still returned but never cached.
  if (!e1 && !e2) ultimo_ = {ruta, fecha, tamano, muestras};
  return muestras;
}

bool TKaraokeVoz::Abre(const std::optional<std::filesystem::path>& archivo, std::string_view nombre) {
  error_.clear();
  motivo_ = plataforma::MotivoVoz::Sistema;
  archivoError_.clear();
  if (!archivo) {
    // A track still playing is left alone; only a stopped one is closed.
    if (DameModo() == kDetenido) Cierra();
    return true;
  }
  // The previous source is disconnected before decoding, so a failure leaves no track open.
  sueltaFuente();
  archivoError_ = nombre.empty() ? archivo->string() : std::string(nombre);
  try {
    auto muestras = decodifica(*archivo);
    if (!muestras) return false;
    fuente_ = std::make_unique<plataforma::FuenteVoz>(std::move(muestras));
    fuente_->fijaGanancia(ganancia_);
    // An output that refuses the source leaves the track open but silent; conectada_ makes sure
    // sueltaFuente disconnects only what was connected.
    conectada_ = salida_ != nullptr && salida_->Conecta(*fuente_);
    return true;
  } catch (const std::exception& e) {
    sueltaFuente();
    error_ = archivoError_ + ": " + e.what();
    return false;
  }
}

void TKaraokeVoz::sueltaFuente() {
  if (fuente_ && conectada_) salida_->Desconecta(*fuente_);
  conectada_ = false;
  fuente_.reset();
}

// The decoded sound goes too: the next song has its own track.
void TKaraokeVoz::Cierra() {
  sueltaFuente();
  ultimo_ = {};
}

void TKaraokeVoz::Reproduce() {
  if (fuente_ && !fuente_->reproduciendo()) fuente_->reproduce(false);
}

void TKaraokeVoz::Detiene() {
  if (fuente_ && fuente_->reproduciendo()) fuente_->detiene();
}

int TKaraokeVoz::DameModo() const {
  if (!fuente_) return kSinArchivo;
  return fuente_->reproduciendo() ? kReproduciendo : kDetenido;
}

std::int64_t TKaraokeVoz::DamePosicionMs() const { return fuente_ ? fuente_->posicionMs() : 0; }

void TKaraokeVoz::FijaVolumen(int volumen) {
  // Out-of-range values are clamped: 1500 gives a gain of 1.0 and 250 gives 0.25.
  ganancia_ = static_cast<float>(std::clamp(volumen, 0, 1000)) / 1000.0f;
  if (fuente_) fuente_->fijaGanancia(ganancia_);
}
