#include "ColocacionVentana.h"

#include <algorithm>

namespace {

// Far beyond any screen, small enough that sums of a few of them stay far inside 64 bits.
constexpr std::int64_t kLimite = std::int64_t{1} << 40;

std::int64_t Limita(std::int64_t v) { return std::clamp(v, -kLimite, kLimite); }

// Length of the overlap of [a, a + la) and [b, b + lb), 0 when none.
std::int64_t Solape(std::int64_t a, std::int64_t la, std::int64_t b, std::int64_t lb) {
  return std::max<std::int64_t>(0, std::min(a + la, b + lb) - std::max(a, b));
}

}  // namespace

QRect EncajaVentana(std::int64_t izquierda, std::int64_t arriba, std::int64_t ancho, std::int64_t alto,
                    QSize minimo, QSize porDefecto, QSize marco, const std::vector<QRect>& pantallas,
                    const QRect& actual) {
  const std::int64_t x = Limita(izquierda);
  const std::int64_t y = Limita(arriba);
  if (ancho <= 0) ancho = porDefecto.width();
  if (alto <= 0) alto = porDefecto.height();
  std::int64_t w = std::clamp<std::int64_t>(ancho, std::max(1, minimo.width()), kLimite);
  std::int64_t h = std::clamp<std::int64_t>(alto, std::max(1, minimo.height()), kLimite);

  const QRect* elegida = nullptr;
  std::int64_t mejor = -1;
  for (const QRect& p : pantallas) {
    const std::int64_t sx = Solape(x, w, p.x(), p.width());
    const std::int64_t sy = Solape(y, h, p.y(), p.height());
    if (sx >= 100 && sy >= 50 && sx * sy > mejor) {
      mejor = sx * sy;
      elegida = &p;
    }
  }
  const QRect area = elegida != nullptr ? *elegida : actual;
  if (area.isEmpty()) return {0, 0, std::max(1, minimo.width()), std::max(1, minimo.height())};

  // The frame counts too: the whole window, title bar included, stays on the screen.
  const std::int64_t mw = std::max(0, marco.width());
  const std::int64_t mh = std::max(0, marco.height());
  w = std::max<std::int64_t>(1, std::min<std::int64_t>(w, area.width() - mw));
  h = std::max<std::int64_t>(1, std::min<std::int64_t>(h, area.height() - mh));
  const std::int64_t libreX = std::max<std::int64_t>(0, area.width() - mw - w);
  const std::int64_t libreY = std::max<std::int64_t>(0, area.height() - mh - h);
  std::int64_t nx = area.x() + libreX / 2;
  std::int64_t ny = area.y() + libreY / 2;
  if (elegida != nullptr) {
    nx = std::clamp<std::int64_t>(x, area.x(), area.x() + libreX);
    ny = std::clamp<std::int64_t>(y, area.y(), area.y() + libreY);
  }
  return {int(nx), int(ny), int(w), int(h)};
}

QRect CentraVentana(std::int64_t ancho, std::int64_t alto, QSize minimo, QSize porDefecto, QSize marco,
                    const QRect& pantalla) {
  // No stored place overlaps any screen: the screen given, centred.
  return EncajaVentana(0, 0, ancho, alto, minimo, porDefecto, marco, {}, pantalla);
}
