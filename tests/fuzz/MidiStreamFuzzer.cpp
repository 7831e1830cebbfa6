// Fuzzes the audio callback: MIDI, parameter and program streams at random block sizes and sample rates.
#include "MidiStream.h"
#include "ProcessorChecks.h"

#include <cmath>

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    using namespace quon::fuzz;
    const PooledNamesRelease release;

    QuonAudioProcessor processor;
    processor.prepareToPlay (44100.0, maxBlock);
    juce::AudioBuffer<float> buffer (2, maxBlock);
    juce::MidiBuffer midi;
    // Past this much audio an input's further blocks are empty (its other commands still run): under the sanitizers a
    // sample costs microseconds, and long renders of one input would cost the fuzzer the many short ones it learns
    // from. Long blocks and long sessions are the soak's and the validator's.
    int samplesLeft = maxSamplesPerInput;
    bool soundTuningInBlock = false;

    for (const auto& command : decodeStream (data, size))
    {
        switch (command.opcode)
        {
            case 0:
            {
                const int length = juce::jmin (maxBlock, command.a + 256 * command.b, samplesLeft);
                samplesLeft -= length;
                buffer.setSize (2, length, false, false, true);
                const auto tuningBefore = processor.getEngine().getKeyTuning();
                processor.processBlock (buffer, midi);
                midi.clear();
                // Damaged tuning messages change nothing.
                require (soundTuningInBlock || processor.getEngine().getKeyTuning() == tuningBefore,
                         "a damaged tuning message changes nothing");
                soundTuningInBlock = false;
                for (int channel = 0; channel < 2; ++channel)
                    for (int i = 0; i < length; ++i)
                        require (std::isfinite (buffer.getSample (channel, i)), "output finite");
                break;
            }
            case 1:
            {
                const std::uint8_t bytes[] = { static_cast<std::uint8_t> (0x80 | command.status), command.b,
                                               command.c };
                const int length = juce::MidiMessage::getMessageLengthFromFirstByte (bytes[0]);
                if (bytes[0] < 0xf0)
                    midi.addEvent (bytes, length, command.a);
                if (bytes[0] == 0xf0)
                {
                    bool damaged = false;
                    const auto message = tuningMessage (command.b, command.c, damaged);
                    midi.addEvent (message.data(), static_cast<int> (message.size()), command.a);
                    soundTuningInBlock = soundTuningInBlock || ! damaged;
                }
                break;
            }
            case 2:
                processor.setParameter (command.a % ParameterCount, static_cast<float> (command.b) / 255.0f);
                break;
            case 3:
                processor.setCurrentProgram (command.a % ProgramBank::size);
                break;
            default:
                processor.prepareToPlay (streamRates[command.a % 5], maxBlock);
                break;
        }
    }
    checkProcessor (processor, wantsFullChecks (data, size));
    return 0;
}
