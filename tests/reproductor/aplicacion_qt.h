#pragma once
// Widgets need an application object; the test program may already have one.

#include "AplicacionQt.h"
