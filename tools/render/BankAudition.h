// quon-render --every-program: each program of a bank in turn on the audition phrase, one WAV file each, and a
// contact sheet with a spectrogram of every one.
#pragma once

#include "RenderJob.h"

#include "StateDocument.h"

#include <vector>

// The programs of a bank chunk worth auditioning: those that are not a fresh "Default" (another name or other
// values), as bank indices in order.
std::vector<int> programsToAudition (const StateDocument& bank);

// The WAV file name of program `index` called `name`: "007 Bass Rubber Sub.wav".
juce::String auditionFileName (int index, const juce::String& name);

// Runs an audition job whose options are already parsed (input everyProgram).
RenderJobResult runBankAudition (const RenderOptions& options, const std::function<bool()>& shouldStop);
