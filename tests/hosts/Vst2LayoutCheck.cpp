// Compiled for other targets by CTest (32-bit and 64-bit, Linux and Windows ABIs): the interface headers' own
// static_asserts then check the layouts hosts rely on for each of them.
#include "Vst2Interface.h"

static_assert (sizeof (Vst2::AEffect) > 0, "the interface headers compile for this target");
