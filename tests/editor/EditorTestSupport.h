// Shared fixtures of the editor tests: a message loop without a display, synthetic strips, host-side recorder.
#pragma once

#include <string>

#include <juce_audio_processors/juce_audio_processors.h>

#include <utility>
#include <vector>

namespace EditorTestSupport
{
// Delivers the pending asynchronous messages (change broadcasts, combo-box changes, button clicks).
inline void deliverMessages()
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil (30);
}

// A vertical strip of `frames` solid frames, frame k filled with red = k, so a painted pixel tells the frame shown.
inline juce::Image numberedStrip (int width, int frameHeight, int frames)
{
    juce::Image strip (juce::Image::ARGB, width, frameHeight * frames, true);
    for (int k = 0; k < frames; ++k)
        strip.clear ({ 0, k * frameHeight, width, frameHeight },
                     juce::Colour (static_cast<juce::uint8> (k), 0, 200, static_cast<juce::uint8> (255)));
    return strip;
}

// Paints a component (with its children) into an image and reads the red channel at a point: the frame number.
inline int shownFrame (juce::Component& component, int x, int y)
{
    const auto image = component.createComponentSnapshot (component.getLocalBounds(), true, 1.0f);
    return image.getPixelAt (x, y).getRed();
}

// A mouse event on `component` at `position` (its own coordinates), as the main mouse would deliver it.
inline juce::MouseEvent mouseEventAt (juce::Component& component, juce::Point<float> position,
                                      juce::ModifierKeys modifiers = {}, juce::Point<float> downAt = {}, int clicks = 1)
{
    const auto now = juce::Time::getCurrentTime();
    return { juce::Desktop::getInstance().getMainMouseSource(),
             position,
             modifiers,
             juce::MouseInputSource::defaultPressure,
             juce::MouseInputSource::defaultOrientation,
             juce::MouseInputSource::defaultRotation,
             juce::MouseInputSource::defaultTiltX,
             juce::MouseInputSource::defaultTiltY,
             &component,
             &component,
             now,
             downAt,
             now,
             clicks,
             false };
}

// Everything the processor reports to the host as a parameter change, in order, and how often it said that the
// program changed.
struct HostRecorder : juce::AudioProcessorListener
{
    std::vector<std::pair<int, float>> sent;
    // Every change and gesture in order: "44" a change of parameter 44, "begin 44" and "end 44" its gesture.
    std::vector<std::string> events;
    int programChanges = 0;

    void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float value) override
    {
        sent.emplace_back (index, value);
        events.push_back (std::to_string (index));
    }
    void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int index) override
    {
        events.push_back ("begin " + std::to_string (index));
    }
    void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int index) override
    {
        events.push_back ("end " + std::to_string (index));
    }
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails& details) override
    {
        if (details.programChanged)
            ++programChanges;
    }
};
} // namespace EditorTestSupport
