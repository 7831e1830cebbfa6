// Film-strip knob: frame selection and drawing.
#include "Knob.h"

Knob::Knob (juce::Image strip, int heightOfFrame)
    : juce::Slider ("Knob"),
      filmStrip (strip),
      numFrames (heightOfFrame > 0 ? strip.getHeight() / heightOfFrame : 0),
      frameWidth (strip.getWidth()),
      frameHeight (heightOfFrame)
{
}

Knob::~Knob() = default;

int Knob::getFrameIndex() const
{
    const double lo = getMinimum();
    const double hi = getMaximum();
    return (int) ((getValue() - lo) / (hi - lo) * (double) (numFrames - 1));
}

void Knob::paint (juce::Graphics& g)
{
    g.drawImage (filmStrip, 0, 0, getWidth(), getHeight(),
                 0, getFrameIndex() * frameHeight, frameWidth, frameHeight, false);
}
