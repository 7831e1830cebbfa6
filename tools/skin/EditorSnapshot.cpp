// quon-editor-snapshot: paints the plug-in window of a fresh processor into a PNG file, without a display.
//   quon-editor-snapshot FILE.png              the default program
//   quon-editor-snapshot FILE.png --switches   every switch on, knobs spread over their travel, 8 voices, "Retrig"
#include "EditorLayout.h"
#include "PngFile.h"
#include "QuonPlugin.h"

#include <cstdio>
#include <memory>

namespace
{
// A program that shows every kind of control away from its default: all switches lit (MIDI learn and clear aside,
// which act on the bindings), the knobs at positions spread around their travel, the last item of both selectors.
void applyShowcaseProgram (QuonAudioProcessor& processor)
{
    using EditorLayout::ControlKind;
    int n = 0;
    for (const auto& control : EditorLayout::controls)
    {
        if (control.kind == ControlKind::toggleButton && control.parameter != MidiLearn && control.parameter != MidiUnlearn)
            processor.setParameter (control.parameter, 1.0f);
        else if (control.kind == ControlKind::knob || control.kind == ControlKind::smallKnob)
            processor.setParameter (control.parameter, static_cast<float> (n++ % 11) / 10.0f);
    }
    processor.setParameter (VoiceCount, 1.0f);
    processor.setParameter (LegatoMode, 1.0f);
}
} // namespace

int main (int argc, char** argv)
{
    const bool showcase = argc == 3 && juce::String (argv[2]) == "--switches";
    if (argc < 2 || argc > 3 || (argc == 3 && ! showcase))
    {
        std::fprintf (stderr, "usage: quon-editor-snapshot FILE.png [--switches]\n");
        return 2;
    }

    juce::ScopedJuceInitialiser_GUI juce;
    QuonPlugin plugin;
    if (showcase)
        applyShowcaseProgram (plugin);

    // The window as a host opens it.
    std::unique_ptr<juce::AudioProcessorEditor> editor (plugin.createEditor());
    // Let the window settle as in a host: the selectors' first change messages and the refresh they cause.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (100);
    const auto image = editor->createComponentSnapshot (editor->getLocalBounds(), true, 1.0f);
    editor.reset();

    const auto file = juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]);
    const auto written = writePngFile (image, file);
    if (written.failed())
    {
        std::fprintf (stderr, "quon-editor-snapshot: cannot write %s: %s\n", file.getFullPathName().toRawUTF8(),
                      written.getErrorMessage().toRawUTF8());
        return 1;
    }
    std::printf ("%s %d x %d\n", file.getFullPathName().toRawUTF8(), image.getWidth(), image.getHeight());
    return 0;
}
