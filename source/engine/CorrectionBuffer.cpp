// Insertion of band-limited step and corner residuals into a generator's correction buffer.
#include "CorrectionBuffer.h"

#include <cstddef>

namespace
{
// The ideal ramp rises by 1 over this many table points (16 samples).
constexpr float rampUnit = static_cast<float> (correctionOversampling * correctionCentreTap);

// Table position of a fraction: i0 whole points and t between them. Fractions outside 0..1 (a phase step
// above 1, or the 0/0 of a pulse edge that stands still) are held at the nearest end, NaN at 0, so every
// read stays inside the table.
void splitFraction (float fraction, int& i0, float& t) noexcept
{
    const float clamped = fraction > 0.0f ? (fraction < 1.0f ? fraction : 1.0f) : 0.0f;
    const float x = clamped * static_cast<float> (correctionOversampling);
    i0 = static_cast<int> (x);
    t = x - static_cast<float> (i0);
}
} // namespace

CorrectionBuffer::CorrectionBuffer()
    : own (std::make_unique<CorrectionLanes>()),
      rings (own.get()),
      lane (0)
{
}

CorrectionBuffer::CorrectionBuffer (CorrectionLanes& shared, int laneIndex) noexcept
    : rings (&shared),
      lane (laneIndex)
{
}

CorrectionBuffer::~CorrectionBuffer() = default;

void CorrectionBuffer::addStep (float fraction, float amplitude) noexcept
{
    // Past the centre the residual is the table minus the ideal step.
    insert (stepRows, fraction, amplitude, [] (int, float) noexcept { return 1.0f; });
}

void CorrectionBuffer::addCorner (float fraction, float amplitude) noexcept
{
    // Past the centre the residual is the table minus the ideal ramp, which reaches 1 at the last entry.
    insert (rampRows, fraction, amplitude,
            [] (int point, float t) noexcept { return (static_cast<float> (point) + t) / rampUnit - 1.0f; });
}

// Interpolates the 32 taps of a table at the fraction (from tap 16 on minus the ideal wave, given the table
// point i0 + 64 i and t) and adds them, times the amplitude, to slot (position + i) & 31.
template <typename IdealWave>
void CorrectionBuffer::insert (const CorrectionRows& rows, float fraction, float amplitude, IdealWave ideal) noexcept
{
    int i0;
    float t;
    splitFraction (fraction, i0, t);
    const float* a = rows[static_cast<std::size_t> (i0)].data();
    const float* b = rows[static_cast<std::size_t> (i0) + 1].data();
    const float u = 1.0f - t;

    float v[correctionTaps];
    for (int i = 0; i < correctionCentreTap; ++i)
        v[i] = a[i] * u + b[i] * t;
    for (int i = correctionCentreTap; i < correctionTaps; ++i)
        v[i] = (a[i] * u + b[i] * t) - ideal (i0 + correctionOversampling * i, t);

    auto& c = rings->correction;
    const unsigned position = c.position[lane];
    for (int i = 0; i < correctionTaps; ++i)
        c.slots[(position + static_cast<unsigned> (i)) & c.mask][lane] += v[i] * amplitude;
}
