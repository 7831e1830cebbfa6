// quon-lv2-turtle BUNDLE PLUGIN_URI: completes the bundle's dsp.ttl and manifest.ttl (see LV2Turtle.h).
#include "LV2Turtle.h"

#include <cstdio>

namespace
{
// Hands `change` a working copy of the file's text and writes it back only when the change
// succeeds, so a failed step leaves the file as it was. Failures carry the full path in front.
juce::Result rewrite (const juce::File& file, const std::function<juce::Result (juce::String&)>& change)
{
    if (! file.existsAsFile())
        return juce::Result::fail (file.getFullPathName() + ": no such file");
    auto text = file.loadFileAsString();
    const auto before = text;
    const auto changed = change (text);
    if (changed.failed())
        return juce::Result::fail (file.getFullPathName() + ": " + changed.getErrorMessage());
    // An unchanged text is not written, which leaves the file untouched on a second run. The two
    // false arguments ask for UTF-8 without a byte order mark.
    if (text != before && ! file.replaceWithText (text, false, false, "\n"))
        return juce::Result::fail (file.getFullPathName() + ": cannot be written");
    return juce::Result::ok();
}
} // namespace

int main (int argc, char* argv[])
{
    if (argc != 3)
    {
        std::fputs ("usage: quon-lv2-turtle BUNDLE PLUGIN_URI\n", stderr);
        return 2;
    }
    const juce::File bundle (juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]));
    const auto uri = juce::String::fromUTF8 (argv[2]);

    // Both rewrites run while this list is built, before either result is looked at, so
    // manifest.ttl can be rewritten although dsp.ttl failed.
    for (const auto& done : { rewrite (bundle.getChildFile ("dsp.ttl"), LV2Turtle::describeParameters),
                              rewrite (bundle.getChildFile ("manifest.ttl"), [&] (juce::String& text)
                                       { return LV2Turtle::listFactoryPresets (text, uri); }) })
    {
        if (done.failed())
        {
            std::fprintf (stderr, "quon-lv2-turtle: %s\n", done.getErrorMessage().toRawUTF8());
            return 1;
        }
    }
    return 0;
}
