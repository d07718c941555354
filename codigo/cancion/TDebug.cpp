/*
 * Gives every caller the same trace, built on its first call.
 */
#include "TDebug.h"

TDebug& Traza() {
  static TDebug traza;
  return traza;
}
