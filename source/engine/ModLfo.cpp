// Rate and wave settings of the low-frequency oscillator.
#include "ModLfo.h"

void ModLfo::setSampleRate (float newSampleRate)
{
    sampleRate = newSampleRate;
    inverseSampleRate = 1.0f / newSampleRate;
    updateIncrement();
}

void ModLfo::setWaveEnabled (Wave wave, bool on)
{
    if (on)
        waveMask |= wave;
    else
        waveMask &= ~wave;
}
