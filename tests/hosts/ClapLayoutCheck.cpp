// Compiled for other ABIs than the build's own: the CLAP headers' layout assertions hold there too.
#include "ClapExtensions.h"
