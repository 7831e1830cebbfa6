// The 71 parameter slots of a program, numbered as the host sees them.
#pragma once

enum ParameterIndex
{
    Undefined = 0,
    MidiLearn,
    Volume,
    VoiceCount,
    Tune,
    Octave,
    BendRange,
    BendOsc2Only,
    LegatoMode,
    VibratoRate,
    VFltFactor,
    VAmpFactor,
    AsPlayedAllocation,
    Portamento,
    Unison,
    VoiceDetune,
    Oscillator2detune,
    LfoFrequency,
    LfoSineWave,
    LfoSquareWave,
    LfoSampleHoldWave,
    LfoAmount1,
    LfoAmount2,
    LfoOsc1,
    LfoOsc2,
    LfoFilter,
    LfoPw1,
    LfoPw2,
    Osc2HardSync,
    Xmod,
    Osc1Pitch,
    Osc2Pitch,
    PitchQuant,
    Osc1Saw,
    Osc1Pulse,
    Osc2Saw,
    Osc2Pulse,
    PulseWidth,
    Brightness,
    EnvelopeToPitch,
    Osc1Mix,
    Osc2Mix,
    NoiseMix,
    FilterKeyFollow,
    Cutoff,
    Resonance,
    Multimode,
    Filter_Warm,
    BandpassBlend,
    FourPole,
    FilterEnvAmount,
    Attack,
    Decay,
    Sustain,
    Release,
    FilterAttack,
    FilterDecay,
    FilterSustain,
    FilterRelease,
    EnvelopeDetune,
    FilterDetune,
    PortamentoDetune,
    Pan1,
    Pan2,
    Pan3,
    Pan4,
    Pan5,
    Pan6,
    Pan7,
    Pan8,
    MidiUnlearn,
    ParameterCount
};

static_assert (Volume == 2 && Cutoff == 44 && Filter_Warm == 47 && MidiUnlearn == 70 && ParameterCount == 71,
               "parameter slots are part of the saved state and the host interface");

/** True for an index that names one of the 71 slots. */
constexpr bool isParameterIndex (int index) noexcept
{
    return index >= 0 && index < ParameterCount;
}

/** True when row k of a table of ParameterCount rows names slot k (each row's `index`); tables check it at compile
    time, so a row added, dropped or moved out of step with the slots does not compile. */
template <typename Rows>
constexpr bool rowsFollowParameterIndex (const Rows& rows) noexcept
{
    for (int i = 0; i < ParameterCount; ++i)
        if (rows[static_cast<decltype (rows.size())> (i)].index != i)
            return false;
    return true;
}
