// The MIDI learn bindings: the parameter slot each controller number moves.
#pragma once

#include <array>

// Controller numbers 0..254 have an entry (MIDI sends 0..127; a damaged message may carry more); 0 = unbound.
constexpr int controllerMapSize = 255;

using ControllerMap = std::array<int, controllerMapSize>;
