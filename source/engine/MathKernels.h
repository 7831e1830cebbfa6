// The engine's own transcendental functions, scalar and on xsimd batches, used wherever a result reaches the sound.
//
// Each gives the bits of the usual single-precision method (table-driven e^x, the double-precision sine, the classic
// float tangent and arctangent) as the C library computes it without fused multiply-adds, the same on every
// compiler, C library and processor. The batch forms perform exactly the scalar operations on each lane, so a voice
// computed in a vector lane sounds the same as one computed alone. Nothing here may be built with fused
// multiply-add contraction (-ffp-contract=off): a fused a * b + c rounds once instead of twice.
#pragma once

#include "math/Atan.h"
#include "math/Log.h"
#include "math/LogDouble.h"
#include "math/SinCosDouble.h"
#include "math/Exp.h"
#include "math/Sin.h"
#include "math/Tan.h"

#include "math/AtanBatch.h"
#include "math/ExpBatch.h"
#include "math/SinBatch.h"
#include "math/TanBatch.h"
