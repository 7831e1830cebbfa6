// e^x on every lane of a float batch: the same operations as the scalar MathKernels::exp, in the same order.
#pragma once

#include "BatchLanes.h"
#include "Exp.h"

#include <type_traits>

#if defined(__SSE2__)
 #include <immintrin.h>
#endif

namespace MathKernels
{
#if defined(__SSE2__)
namespace ExpDetail
{
// The scales 2^(k/32) of the lanes' rounded kd = z + shift, for the SSE2 (two lanes) and AVX2 (four) registers:
// their bits formed with 64-bit integer steps, all in registers but for the table reads (plain loads: a gather
// instruction holds up what follows it on some processors).
template <class Arch>
[[gnu::always_inline]] inline xsimd::batch<double, Arch> scalesOf (xsimd::batch<double, Arch> kdShifted) noexcept
{
    using Doubles = xsimd::batch<double, Arch>;
    // The indices (the low 5 bits of each lane) leave through memory, one store read back by the integer unit,
    // rather than by transfers, which would take the vector pipes that the rest needs. The empty statement keeps
    // the compiler from making transfers of the reads again.
    alignas (32) std::uint32_t k[2 * Doubles::size];
    const auto at = [&k] (int i) noexcept
    { return _mm_loadl_epi64 (reinterpret_cast<const __m128i*> (table + (k[2 * i] & 31u))); };
    if constexpr (Doubles::size == 4)
    {
        const __m256i ki = _mm256_castpd_si256 (kdShifted);
        _mm256_store_si256 (reinterpret_cast<__m256i*> (k), ki);
        asm("" : "+m"(k));
        const __m256i entry = _mm256_inserti128_si256 (_mm256_castsi128_si256 (_mm_unpacklo_epi64 (at (0), at (1))),
                                                       _mm_unpacklo_epi64 (at (2), at (3)), 1);
        return _mm256_castsi256_pd (_mm256_add_epi64 (entry, _mm256_slli_epi64 (ki, 47)));
    }
    else
    {
        const __m128i ki = _mm_castpd_si128 (kdShifted);
        _mm_store_si128 (reinterpret_cast<__m128i*> (k), ki);
        asm("" : "+m"(k));
        return _mm_castsi128_pd (_mm_add_epi64 (_mm_unpacklo_epi64 (at (0), at (1)), _mm_slli_epi64 (ki, 47)));
    }
}

// Lane `lane`'s place in kept and the lanes after it, or none without kept.
struct KeptSlots
{
    double* key;
    double* scale;
    double* scaledC0;
    double* scaledC1;
    double* scaledC2;
    float* above;
    float* below;
};
[[gnu::always_inline]] inline KeptSlots keptSlots (KeptScales* kept, int lane) noexcept
{
    if (kept == nullptr)
        return { nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr };
    return { kept->key + lane,      kept->scale + lane, kept->scaledC0 + lane, kept->scaledC1 + lane,
             kept->scaledC2 + lane, kept->above + lane, kept->below + lane };
}

// The lanes' scales as scalesOf gives them, and their products with the cubic's coefficients.
template <class Arch>
struct ScaledCubic
{
    using Doubles = xsimd::batch<double, Arch>;
    Doubles s, sc0, sc1, sc2;
};

// Whether every lane's remainder from its kept k is within +-1/2: then k is the integer nearest z, the one that
// z + shift rounds to (a remainder of 1/2 or more stays so when rounded, and a NaN, as from a key of none, is not
// within), and the remainder is the one formed from kd.
template <class Arch>
[[gnu::always_inline]] inline bool keptHold (xsimd::batch<double, Arch> r) noexcept
{
    using Doubles = xsimd::batch<double, Arch>;
    const Doubles magnitude = xsimd::abs (r);
    if constexpr (Doubles::size == 4)
        return _mm256_movemask_pd (_mm256_cmp_pd (magnitude, Doubles (0.5), _CMP_LT_OQ)) == 0xf;
    else
        return _mm_movemask_pd (_mm_cmplt_pd (magnitude, Doubles (0.5))) == 0x3;
}

// The kept scale and its products, for lanes whose k keptHold found kept.
template <class Arch>
[[gnu::always_inline]] inline ScaledCubic<Arch> keptScales (const KeptSlots& at) noexcept
{
    using Doubles = xsimd::batch<double, Arch>;
    return { Doubles::load_aligned (at.scale), Doubles::load_aligned (at.scaledC0), Doubles::load_aligned (at.scaledC1),
             Doubles::load_aligned (at.scaledC2) };
}

// ln 2 / 32, near enough for the bounds of x below (its error and the products' are far inside their margin).
constexpr double ln2Scaled = 0x1.62e42fefa39efp-1 / 32;

// The largest k kept: a lane that keeps its k then has |z| < 1400.5, so |x| < 30.34, within the fused form's bound
// and the bounds of the result (exp() tests neither for lanes that all kept theirs). A larger k is kept as none.
constexpr double largestKeptStep = 1400.0;

// The scales as scalesOf gives them for kd = z + shift and their products, kept with their k.
template <class Arch>
[[gnu::always_inline]] inline ScaledCubic<Arch> formScales (xsimd::batch<double, Arch> kdShifted,
                                                            const KeptSlots& at) noexcept
{
    using Doubles = xsimd::batch<double, Arch>;
    const Doubles s = scalesOf<Arch> (kdShifted);
    const ScaledCubic<Arch> c { s, Doubles (c0) * s, Doubles (c1) * s, Doubles (c2) * s };
    const Doubles k = kdShifted - Doubles (shift);
    const auto keep = xsimd::abs (k) <= Doubles (largestKeptStep);
    xsimd::select (keep, k, Doubles (KeptScales::none)).store_aligned (at.key);
    // The bounds of x for k: where z is within 1/2 - 1e-9 of k (well beyond the roundings of z and of these
    // products), to floats and one step further in (the nearest float may lie just outside). None of them is near
    // 0, so a step is one unit of the bits: up is away from 0 for a positive float, toward it for a negative one.
    const Doubles notKept (KeptScales::none);
    const Doubles low = xsimd::select (keep, (k - Doubles (0.5 - 1e-9)) * Doubles (ln2Scaled), notKept);
    const Doubles high = xsimd::select (keep, (k + Doubles (0.5 - 1e-9)) * Doubles (ln2Scaled), notKept);
    __m128 lowF, highF;
    if constexpr (Doubles::size == 4)
    {
        lowF = _mm256_cvtpd_ps (low);
        highF = _mm256_cvtpd_ps (high);
    }
    else
    {
        lowF = _mm_cvtpd_ps (low);
        highF = _mm_cvtpd_ps (high);
    }
    const __m128i lowBits = _mm_castps_si128 (lowF), highBits = _mm_castps_si128 (highF);
    const __m128i one = _mm_set1_epi32 (1);
    // +1 or -1: the step up of each float's bits.
    const __m128i upOfLow = _mm_or_si128 (_mm_srai_epi32 (lowBits, 31), one);
    const __m128i upOfHigh = _mm_or_si128 (_mm_srai_epi32 (highBits, 31), one);
    const __m128 above = _mm_castsi128_ps (_mm_add_epi32 (lowBits, upOfLow));
    const __m128 below = _mm_castsi128_ps (_mm_sub_epi32 (highBits, upOfHigh));
    if constexpr (Doubles::size == 4)
    {
        _mm_store_ps (at.above, above);
        _mm_store_ps (at.below, below);
    }
    else
    {
        _mm_storel_pi (reinterpret_cast<__m64*> (at.above), above);
        _mm_storel_pi (reinterpret_cast<__m64*> (at.below), below);
    }
    s.store_aligned (at.scale);
    c.sc0.store_aligned (at.scaledC0);
    c.sc1.store_aligned (at.scaledC1);
    c.sc2.store_aligned (at.scaledC2);
    return c;
}

// The cubic in Horner's order on the scale's products: s + r (s c2 + r (s c1 + r s c0)).
template <class Arch>
[[gnu::always_inline]] inline xsimd::batch<double, Arch> horner (const ScaledCubic<Arch>& c,
                                                                 xsimd::batch<double, Arch> r) noexcept
{
    return ((c.sc0 * r + c.sc1) * r + c.sc2) * r + c.s;
}

// e^x of each lane of d (doubles widened from floats), its scales kept at `at` where they are given: there the
// cubic is taken in Horner's order on the kept products, s + r (s c2 + r (s c1 + r s c0)), two multiplications
// fewer than the table's form. Its doubles differ from polynomial's in their last bits; rounded to floats they are
// the same for every float (quon-kernel-check compares every float, exp-kept). Where every lane kept its k, the
// remainder is formed from it, without waiting for kd.
// held is cleared unless every lane kept its k.
template <class Arch>
[[gnu::always_inline]] inline xsimd::batch<double, Arch> expOfDoubles (xsimd::batch<double, Arch> d,
                                                                       const KeptSlots& at, bool& held) noexcept
{
    using Doubles = xsimd::batch<double, Arch>;
    const Doubles z = Doubles (invLn2Scaled) * d;
    if (at.key == nullptr)
    {
        held = false;
        const Doubles kdShifted = z + Doubles (shift);
        const Doubles s = scalesOf<Arch> (kdShifted);
        return polynomial (z - (kdShifted - Doubles (shift)), s);
    }
    const Doubles kept = z - Doubles::load_aligned (at.key);
    if (keptHold<Arch> (kept)) [[likely]]
        return horner<Arch> (keptScales<Arch> (at), kept);
    held = false;
    const Doubles kdShifted = z + Doubles (shift);
    const ScaledCubic<Arch> c = formScales<Arch> (kdShifted, at);
    return horner<Arch> (c, z - (kdShifted - Doubles (shift)));
}

 #if defined(__FMA__)
// expOfDoubles for four lanes with fused multiply-adds: the rounding to k and the remainder each in one step from
// x 32 / ln 2 unrounded, and the cubic's three products and sums fused. Its doubles differ from the unfused ones
// in their last bits (k itself may differ by one where x 32 / ln 2 lies halfway); rounded to floats they are the
// same for every |x| up to fusedBound (quon-kernel-check compares every float), so exp() takes them only there.
// Where the scales are kept, the cubic in Horner's order on the kept products, fused: three steps in place of five.
// The kept cubic in Horner's order, fused.
[[gnu::always_inline]] inline __m256d fusedKeptCubic (const ScaledCubic<xsimd::avx2>& c, __m256d r) noexcept
{
    return _mm256_fmadd_pd (_mm256_fmadd_pd (_mm256_fmadd_pd (c.sc0, r, c.sc1), r, c.sc2), r, c.s);
}

[[gnu::always_inline]] inline __m256d fusedExpOfDoubles (__m256d d, const KeptSlots& at, bool& held) noexcept
{
    using Doubles = xsimd::batch<double, xsimd::avx2>;
    if (at.key == nullptr)
    {
        held = false;
        const Doubles kdShifted = _mm256_fmadd_pd (Doubles (invLn2Scaled), d, Doubles (shift));
        const Doubles s = scalesOf<xsimd::avx2> (kdShifted);
        const Doubles r = _mm256_fmsub_pd (Doubles (invLn2Scaled), d, kdShifted - Doubles (shift));
        const Doubles cubic = _mm256_fmadd_pd (Doubles (c0), r, Doubles (c1));
        const Doubles linear = _mm256_fmadd_pd (Doubles (c2), r, Doubles (1.0));
        return Doubles (_mm256_fmadd_pd (cubic, r * r, linear)) * s;
    }
    ScaledCubic<xsimd::avx2> c;
    Doubles r = _mm256_fmsub_pd (Doubles (invLn2Scaled), d, Doubles::load_aligned (at.key));
    if (keptHold<xsimd::avx2> (r)) [[likely]]
        c = keptScales<xsimd::avx2> (at);
    else
    {
        held = false;
        const Doubles kdShifted = _mm256_fmadd_pd (Doubles (invLn2Scaled), d, Doubles (shift));
        c = formScales<xsimd::avx2> (kdShifted, at);
        r = _mm256_fmsub_pd (Doubles (invLn2Scaled), d, kdShifted - Doubles (shift));
    }
    return fusedKeptCubic (c, r);
}
// Below this magnitude the fused and unfused forms round to the same float; beyond it (from 32.56 on) not always.
constexpr float fusedBound = 32.0f;
 #endif
} // namespace ExpDetail
#endif

// e^x on every lane; where kept is given, the table's scales of x's lanes are kept in its lanes `lane` onwards
// (see KeptScales). The results are the same either way.
template <class Arch>
[[gnu::always_inline]] inline xsimd::batch<float, Arch> exp (xsimd::batch<float, Arch> x, KeptScales* kept,
                                                             int lane = 0) noexcept
{
    using namespace ExpDetail;
    using Floats = xsimd::batch<float, Arch>;
    using Lanes = DoubleLanes<Arch>;
    using Doubles = typename Lanes::Doubles;

    Floats y;
    // Whether every lane kept its k: then each is within the fused form's bound and the result's (largestKeptStep).
    bool held = true;
#if defined(__AVX2__)
    if constexpr (std::is_same_v<Arch, xsimd::avx2>)
    {
        const __m256 f = x;
 #if defined(__FMA__)
        // Every lane within the bounds of its kept k (the usual case where a caller keeps them): the remainders from
        // the kept keys and the kept cubics, nothing else tested. Otherwise each half on its own, below.
        if (kept != nullptr
            && allLanes (x > Floats::load_aligned (kept->above + lane)
                         && x < Floats::load_aligned (kept->below + lane))) [[likely]]
        {
            const auto keptHalf = [kept, lane] (__m128 h, int from) noexcept
            {
                const KeptSlots at = keptSlots (kept, lane + from);
                const __m256d r =
                    _mm256_fmsub_pd (_mm256_set1_pd (invLn2Scaled), _mm256_cvtps_pd (h), _mm256_load_pd (at.key));
                return _mm256_cvtpd_ps (fusedKeptCubic (keptScales<Arch> (at), r));
            };
            return joinHalves (keptHalf (lowerHalf (f), 0), keptHalf (upperHalf (f), 4));
        }
        const auto fused = [kept, lane, &held] (__m128 h, int from) noexcept
        { return _mm256_cvtpd_ps (fusedExpOfDoubles (_mm256_cvtps_pd (h), keptSlots (kept, lane + from), held)); };
        y = joinHalves (fused (lowerHalf (f), 0), fused (upperHalf (f), 4));
        if (held)
            return y;
        // Where some lane is beyond the bound (or NaN), the unfused form, then the bounds below.
        if (allLanes (xsimd::abs (x) <= Floats (fusedBound)))
            return y;
 #endif
        const auto half = [kept, lane, &held] (__m128 h, int from) noexcept
        { return _mm256_cvtpd_ps (expOfDoubles<Arch> (_mm256_cvtps_pd (h), keptSlots (kept, lane + from), held)); };
        y = joinHalves (half (lowerHalf (f), 0), half (upperHalf (f), 4));
    }
    else
#endif
#if defined(__SSE2__)
        if constexpr (std::is_same_v<Arch, xsimd::sse2>)
    {
        const __m128 f = x;
        // Every lane within the bounds of its kept k: as for AVX2 above.
        if (kept != nullptr
            && allLanes (x > Floats::load_aligned (kept->above + lane)
                         && x < Floats::load_aligned (kept->below + lane))) [[likely]]
        {
            const auto keptPair = [kept, lane] (__m128 p, int from) noexcept
            {
                const KeptSlots at = keptSlots (kept, lane + from);
                const __m128d z = _mm_mul_pd (_mm_set1_pd (invLn2Scaled), _mm_cvtps_pd (p));
                return _mm_cvtpd_ps (horner<Arch> (keptScales<Arch> (at), _mm_sub_pd (z, _mm_load_pd (at.key))));
            };
            return _mm_movelh_ps (keptPair (f, 0), keptPair (_mm_movehl_ps (f, f), 2));
        }
        const auto pair = [kept, lane, &held] (__m128 p, int from) noexcept
        { return _mm_cvtpd_ps (expOfDoubles<Arch> (_mm_cvtps_pd (p), keptSlots (kept, lane + from), held)); };
        y = _mm_movelh_ps (pair (f, 0), pair (_mm_movehl_ps (f, f), 2));
    }
    else
#endif
    {
        held = false;
        Lanes lanes (x);
        for (std::size_t j = 0; j < Lanes::size; j += Lanes::step)
        {
            const Doubles z = Doubles (invLn2Scaled) * lanes.load (j);
            const Doubles kdShifted = z + Doubles (shift);
            alignas (64) double k[Lanes::step];
            alignas (64) double s[Lanes::step];
            kdShifted.store_aligned (k);
            for (std::size_t i = 0; i < Lanes::step; ++i)
                s[i] = scale (k[i]);
            const Doubles kd = kdShifted - Doubles (shift);
            lanes.store (polynomial (z - kd, Doubles::load_aligned (s)), j);
        }
        y = lanes.toFloats();
    }
    // Every lane within +-88.72 (so none NaN, none beyond either bound): nothing to select. One compare of the
    // magnitude; the few lanes below -88.72 that still have a result take the selects, which give it.
    if (held || allLanes (xsimd::abs (x) <= Floats (overflowBound)))
        return y;
    y = xsimd::select (x != x, x + x, y);
    y = xsimd::select (x < Floats (underflowBound), Floats (0.0f), y);
    return xsimd::select (x > Floats (overflowBound), Floats (std::numeric_limits<float>::infinity()), y);
}

template <class Arch>
[[gnu::always_inline]] inline xsimd::batch<float, Arch> exp (xsimd::batch<float, Arch> x) noexcept
{
    return exp (x, nullptr);
}
} // namespace MathKernels
