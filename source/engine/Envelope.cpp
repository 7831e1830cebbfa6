// Coefficients and stage changes of the exponential envelope.
#include "Envelope.h"

#include "MathKernels.h"

#include <algorithm>

namespace
{
// The attack aims at 1.3 and would take the nominal time to close 99.9 % of that distance.
const double attackTarget = 1.3;
const double attackRemainder = 0.001;
// The release runs toward 0.00001 over the nominal time; the 0.0001 offsets keep the logarithms finite at 0.
const double releaseFloor = 0.00001;
const double levelOffset = 0.0001;
// Highest level the decay coefficient aims at.
const double decayCeiling = 0.99;
} // namespace

float Envelope::nextValueOutOfLine() noexcept
{
    return nextValue();
}

float Envelope::attackCoefficient (float ms) const noexcept
{
    return static_cast<float> ((MathKernels::log (attackRemainder) - MathKernels::log (attackTarget))
                               / static_cast<double> (stageSamples (ms)));
}

float Envelope::decayCoefficient (float ms) const noexcept
{
    const double level = std::min (static_cast<double> (st->sustainLevel[lane]) + levelOffset, decayCeiling);
    return static_cast<float> ((MathKernels::log (level) - MathKernels::log (1.0))
                               / static_cast<double> (stageSamples (ms)));
}

float Envelope::releaseCoefficient (float ms) const noexcept
{
    return static_cast<float> (
        (MathKernels::log (releaseFloor) - MathKernels::log (static_cast<double> (st->value[lane]) + levelOffset))
        / static_cast<double> (stageSamples (ms)));
}

void Envelope::setAttack (float ms)
{
    rawAttack = ms;
    attackTime = ms * timeScale;
    if (getState() == EnvelopeState::Attack)
        st->coefficient[lane] = attackCoefficient (ms);
}

void Envelope::setDecay (float ms)
{
    rawDecay = ms;
    decayTime = ms * timeScale;
    if (getState() == EnvelopeState::Decay)
        st->coefficient[lane] = decayCoefficient (ms);
}

void Envelope::setSustain (float level)
{
    rawSustain = level;
    st->sustainLevel[lane] = level;
    if (getState() == EnvelopeState::Decay)
        st->coefficient[lane] = decayCoefficient (decayTime);
}

void Envelope::setRelease (float ms)
{
    rawRelease = ms;
    releaseTime = ms * timeScale;
    if (getState() == EnvelopeState::Release)
        st->coefficient[lane] = releaseCoefficient (ms);
}

void Envelope::setTimeScale (float factor)
{
    timeScale = factor;
    setAttack (rawAttack);
    setDecay (rawDecay);
    setSustain (rawSustain);
    setRelease (rawRelease);
}

void Envelope::startAttack()
{
    setState (EnvelopeState::Attack);
    st->coefficient[lane] = attackCoefficient (attackTime);
}

void Envelope::startRelease()
{
    setState (EnvelopeState::Release);
    st->coefficient[lane] = releaseCoefficient (releaseTime);
}

void Envelope::silence()
{
    st->value[lane] = 0.0f;
    setState (EnvelopeState::Off);
}
