// The six embedded pictures: sizes and frame layouts the controls rely on, PNG format, opacity, and the knob
// pointer's sweep from seven o'clock through twelve to five o'clock.
#include "EditorTestSupport.h"
#include "SkinGeometry.h"
#include "SkinImages.h"

#include <QuonSkin.h>

#include <gtest/gtest.h>

#include <cmath>

namespace
{
struct Picture
{
    const char* name;
    const char* data;
    int size;
    juce::Image (*decode)();
    int width, height;
    int minimumAlpha; // lowest alpha anywhere in the picture; -1 where transparency is wanted
};

const Picture pictures[] = {
    { "background", QuonSkin::background_png, QuonSkin::background_pngSize, SkinImages::background, 1087, 442, 249 },
    { "knob", QuonSkin::knob_png, QuonSkin::knob_pngSize, SkinImages::knobStrip, 48, 6096, -1 },
    { "small knob", QuonSkin::small_knob_png, QuonSkin::small_knob_pngSize, SkinImages::smallKnobStrip, 42, 5334, -1 },
    { "button", QuonSkin::button_png, QuonSkin::button_pngSize, SkinImages::buttonStrip, 28, 70, 255 },
    { "voice count", QuonSkin::voice_count_png, QuonSkin::voice_count_pngSize, SkinImages::voiceCountStrip, 38, 256,
      249 },
    { "legato", QuonSkin::legato_png, QuonSkin::legato_pngSize, SkinImages::legatoStrip, 95, 128, 249 },
};

int lowestAlpha (const juce::Image& image)
{
    int lowest = 255;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            lowest = juce::jmin (lowest, static_cast<int> (image.getPixelAt (x, y).getAlpha()));
    return lowest;
}

// Brightness of the knob frame `frame` at `radius` from the centre, `degrees` clockwise from straight up.
float brightnessAt (const juce::Image& strip, int frameSize, int frame, float radius, float degrees)
{
    const float a = juce::degreesToRadians (degrees);
    const float c = 0.5f * static_cast<float> (frameSize);
    const int x = static_cast<int> (std::lround (c + radius * std::sin (a) - 0.5f));
    const int y = static_cast<int> (std::lround (c - radius * std::cos (a) - 0.5f)) + frame * frameSize;
    return strip.getPixelAt (x, y).getBrightness();
}
} // namespace

TEST (SkinImages, SixPicturesWithTheSizesTheControlsAssume)
{
    for (const auto& p : pictures)
    {
        SCOPED_TRACE (p.name);
        // PNG signature, then IHDR: width, height, 8 bits per channel, colour type 6 (RGBA), not interlaced.
        const auto* bytes = reinterpret_cast<const juce::uint8*> (p.data);
        ASSERT_GT (p.size, 33);
        EXPECT_EQ (juce::String::fromUTF8 (p.data + 1, 3), "PNG");
        EXPECT_EQ (static_cast<int> (juce::ByteOrder::bigEndianInt (bytes + 16)), p.width);
        EXPECT_EQ (static_cast<int> (juce::ByteOrder::bigEndianInt (bytes + 20)), p.height);
        EXPECT_EQ (bytes[24], 8);
        EXPECT_EQ (bytes[25], 6);
        EXPECT_EQ (bytes[28], 0);

        const auto image = p.decode();
        ASSERT_TRUE (image.isValid());
        EXPECT_EQ (image.getWidth(), p.width);
        EXPECT_EQ (image.getHeight(), p.height);
        EXPECT_TRUE (p.decode() == image) << "decoded once and shared through the image cache";
        if (p.minimumAlpha >= 0)
        {
            EXPECT_GE (lowestAlpha (image), p.minimumAlpha);
        }
    }
    EXPECT_EQ (6096 / SkinGeometry::knobFrameSize, SkinGeometry::knobFrameCount);
    EXPECT_EQ (5334 / SkinGeometry::smallKnobFrameSize, SkinGeometry::knobFrameCount);
}

TEST (SkinImages, KnobsSitOnTransparencyAndTheirPointerSweepsClockwise)
{
    for (const int size : { SkinGeometry::knobFrameSize, SkinGeometry::smallKnobFrameSize })
    {
        SCOPED_TRACE (size);
        const auto strip = size == SkinGeometry::knobFrameSize ? SkinImages::knobStrip() : SkinImages::smallKnobStrip();
        const float pointerRadius = 0.2f * static_cast<float> (size);
        for (int frame = 0; frame < SkinGeometry::knobFrameCount; frame += 21)
        {
            SCOPED_TRACE (frame);
            const int top = frame * size;
            EXPECT_EQ (strip.getPixelAt (0, top).getAlpha(), 0); // the panel shows in the corners
            EXPECT_EQ (strip.getPixelAt (size - 1, top + size - 1).getAlpha(), 0);
            EXPECT_EQ (strip.getPixelAt (size / 2, top + size / 2).getAlpha(), 255);

            // About 2.4 degrees per frame: -150 (seven o'clock) at frame 0, 0 at frame 63, +150 at frame 126.
            const float pointing = -150.0f + 300.0f * static_cast<float> (frame) / 126.0f;
            EXPECT_GT (brightnessAt (strip, size, frame, pointerRadius, pointing), 0.8f) << "white pointer";
            EXPECT_LT (brightnessAt (strip, size, frame, pointerRadius, pointing + 180.0f), 0.4f)
                << "black cap opposite";
        }
        EXPECT_GT (brightnessAt (strip, size, 126, pointerRadius, 150.0f), 0.8f);
    }
}

TEST (SkinImages, ButtonLampIsDarkRedOffAndBrightRedOn)
{
    const auto strip = SkinImages::buttonStrip();
    const auto off = strip.getPixelAt (14, 9);
    const auto on = strip.getPixelAt (14, 35 + 9);
    EXPECT_GT (off.getRed(), off.getGreen() + 20);
    EXPECT_LT (off.getBrightness(), 0.45f);
    EXPECT_GT (on.getRed(), 200);
    EXPECT_GT (on.getRed(), on.getGreen() + 80);
}
