// Film-strip knob: frame selection and drawing, vertical drag with a fine mode, wheel steps.
#include "Knob.h"

namespace
{
// JUCE reports one wheel notch as a delta of about this size; smooth scrolling is scaled to match a notch.
constexpr double wheelNotchDelta = 50.0 / 256.0;
} // namespace

Knob::Knob (juce::Image strip, int heightOfFrame)
    : juce::Slider ("Knob"),
      filmStrip (strip),
      numFrames (heightOfFrame > 0 ? strip.getHeight() / heightOfFrame : 0),
      frameWidth (strip.getWidth()),
      frameHeight (heightOfFrame)
{
}

Knob::~Knob() = default;

void Knob::setFilmStrip (juce::Image strip, int heightOfFrame)
{
    filmStrip = strip;
    numFrames = heightOfFrame > 0 ? strip.getHeight() / heightOfFrame : 0;
    frameWidth = strip.getWidth();
    frameHeight = heightOfFrame;
    repaint();
}

int Knob::getFrameIndex() const
{
    const double lo = getMinimum();
    const double hi = getMaximum();
    return static_cast<int> ((getValue() - lo) / (hi - lo) * static_cast<double> (numFrames - 1));
}

void Knob::paint (juce::Graphics& g)
{
    g.drawImage (filmStrip, 0, 0, getWidth(), getHeight(), 0, getFrameIndex() * frameHeight, frameWidth, frameHeight,
                 false);
}

void Knob::anchorDrag (float y, bool fine)
{
    anchorValue = getValue();
    anchorY = y;
    lastDragY = y;
    fineDrag = fine;
}

void Knob::mouseDown (const juce::MouseEvent& e)
{
    juce::Slider::mouseDown (e);
    anchorDrag (e.position.y, e.mods.isShiftDown());
}

void Knob::mouseDrag (const juce::MouseEvent& e)
{
    if (! isEnabled() || e.mods.isPopupMenu())
        return;

    // A change of Shift takes effect from the previous position, so the move that comes with it counts in the new
    // mode and the value never jumps.
    const bool fine = e.mods.isShiftDown();
    if (fine != fineDrag)
        anchorDrag (lastDragY, fine);
    lastDragY = e.position.y;

    const double pixels = static_cast<double> (anchorY - e.position.y);
    const double proportion = pixels / static_cast<double> (getMouseDragSensitivity()) * (fine ? fineFactor : 1.0);
    setValue (anchorValue + proportion * (getMaximum() - getMinimum()), juce::sendNotificationSync);
}

void Knob::mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    const float along = std::abs (wheel.deltaX) > std::abs (wheel.deltaY) ? -wheel.deltaX : wheel.deltaY;
    const double delta = static_cast<double> (wheel.isReversed ? -along : along);
    if (! isEnabled() || delta == 0.0)
    {
        juce::Component::mouseWheelMove (e, wheel);
        return;
    }

    const double notches = wheel.isSmooth ? delta / wheelNotchDelta : (delta > 0.0 ? 1.0 : -1.0);
    const double step = notches * wheelStep * (e.mods.isShiftDown() ? fineFactor : 1.0);
    setValue (getValue() + step * (getMaximum() - getMinimum()), juce::sendNotificationSync);
}
