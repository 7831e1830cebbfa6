// Turns a Standard MIDI File (type 0 or 1, tempo map honoured) into sample-positioned render events.
#pragma once

#include "RenderEvent.h"

#include <juce_core/juce_core.h>

// Converts a parsed MIDI file: all tracks merged, meta events dropped, each event at the sample nearest its time at
// sampleRate. At one sample, events keep the order of their tracks and of the file.
juce::Result midiFileToEvents (const juce::MidiFile& midiFile, double sampleRate, EventSchedule& events);

// Reads a MIDI file from disk and converts it as above. Files that are not MIDI files, type 2 files (independent
// patterns) and files without a usable time division are refused with a message naming the file.
juce::Result readMidiFileEvents (const juce::File& file, double sampleRate, EventSchedule& events);
