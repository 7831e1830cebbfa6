// quon-editor-snapshot: paints the plug-in window of a fresh processor into a PNG file, without a display.
//   quon-editor-snapshot FILE.png [OPTIONS]
//     --switches        every switch on, knobs spread over their travel, 8 voices, "Retrig" (else the default program)
//     --zoom PERCENT    the window at 100 (the default), 125, 150 or 200 %; the user's remembered zoom is not used
//     --readout NAME    the value readout showing, as while the control of parameter NAME (e.g. Cutoff) is turned
//     --scale FILE.scl  that scale loaded, so that the window names the tuning
//     --browser [TEXT]  the preset browser open (on the factory sounds), searching for TEXT when given
#include "EditorLayout.h"
#include "ParameterTable.h"
#include "PngFile.h"
#include "QuonAudioProcessorEditor.h"
#include "QuonPlugin.h"
#include "WindowSettings.h"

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
        if (control.kind == ControlKind::toggleButton && control.parameter != MidiLearn
            && control.parameter != MidiUnlearn)
            processor.setParameter (control.parameter, 1.0f);
        else if (control.kind == ControlKind::knob || control.kind == ControlKind::smallKnob)
            processor.setParameter (control.parameter, static_cast<float> (n++ % 11) / 10.0f);
    }
    processor.setParameter (VoiceCount, 1.0f);
    processor.setParameter (LegatoMode, 1.0f);
}
// The control of the parameter called `name`, or nullptr.
juce::Component* controlNamed (QuonAudioProcessorEditor& editor, const juce::String& name)
{
    for (int row = 0; row < EditorLayout::controlCount; ++row)
        if (parameterName (EditorLayout::controls[static_cast<size_t> (row)].parameter) == name)
            return editor.getChildComponent (row);
    return nullptr;
}

int usage()
{
    std::fprintf (stderr,
                  "usage: quon-editor-snapshot FILE.png [--switches] [--zoom 100|125|150|200] [--readout PARAMETER]\n"
                  "       [--scale FILE.scl] [--browser [SEARCH]]\n");
    return 2;
}
} // namespace

int main (int argc, char** argv)
{
    if (argc < 2)
        return usage();
    bool showcase = false;
    int zoom = 100;
    juce::String readoutName, scaleFile, browserSearch;
    bool browser = false;
    for (int i = 2; i < argc; ++i)
    {
        const juce::String option (argv[i]);
        if (option == "--switches")
            showcase = true;
        else if (option == "--zoom" && i + 1 < argc
                 && WindowSettings::isZoomLevel (juce::String (argv[i + 1]).getIntValue()))
            zoom = juce::String (argv[++i]).getIntValue();
        else if (option == "--readout" && i + 1 < argc)
            readoutName = argv[++i];
        else if (option == "--scale" && i + 1 < argc)
            scaleFile = argv[++i];
        else if (option == "--browser")
        {
            browser = true;
            if (i + 1 < argc && ! juce::String (argv[i + 1]).startsWith ("--"))
                browserSearch = argv[++i];
        }
        else
            return usage();
    }

    juce::ScopedJuceInitialiser_GUI juce;
    QuonPlugin plugin;
    if (showcase)
        applyShowcaseProgram (plugin);
    if (scaleFile.isNotEmpty())
        if (const auto problem =
                plugin.loadScaleFile (juce::File::getCurrentWorkingDirectory().getChildFile (scaleFile)))
        {
            std::fprintf (stderr, "quon-editor-snapshot: %s\n", problem->message().c_str());
            return 2;
        }

    // The window as a host opens it.
    std::unique_ptr<QuonAudioProcessorEditor> editor (static_cast<QuonAudioProcessorEditor*> (plugin.createEditor()));
    editor->applyZoom (zoom);
    // Let the window settle as in a host: the selectors' first change messages and the refresh they cause.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (100);
    if (readoutName.isNotEmpty())
    {
        auto* control = controlNamed (*editor, readoutName);
        if (control == nullptr)
        {
            std::fprintf (stderr, "quon-editor-snapshot: no control for parameter %s\n", readoutName.toRawUTF8());
            return 2;
        }
        editor->showReadoutFor (control);
    }
    if (browser)
    {
        auto& panel = editor->getPresetBrowser();
        panel.setVisible (true);
        panel.setSearchText (browserSearch);
        juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
    }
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
