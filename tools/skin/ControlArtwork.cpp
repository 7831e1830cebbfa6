// The control pictures: a black knob with a fixed highlight and a turning white pointer, the lamp push-button,
// and the liquid-crystal displays of the two selectors.
#include "ControlArtwork.h"
#include "ParameterTable.h"
#include "SkinGeometry.h"
#include "SkinPalette.h"

namespace ControlArtwork
{
namespace
{
// The pointer sweeps from seven o'clock (-150 degrees from straight up) to five o'clock (+150 degrees).
constexpr float sweepDegrees = 300.0f;
constexpr int scaleDotCount = 11; // one dot every 30 degrees

// Dividing by the frame count less one puts frame 0 at exactly -150 degrees and the last frame at
// exactly +150. The strip needs at least two frames for this division.
float pointerAngle (int frame)
{
    const float turn = static_cast<float> (frame) / static_cast<float> (SkinGeometry::knobFrameCount - 1);
    return juce::degreesToRadians (-0.5f * sweepDegrees + sweepDegrees * turn);
}

// Angles run clockwise from straight up and y grows downwards, hence sine for x and a subtracted
// cosine for y. Angle 0 lies directly above the centre, a quarter turn directly to its right.
juce::Point<float> onCircle (juce::Point<float> centre, float radius, float angle)
{
    return { centre.x + radius * std::sin (angle), centre.y - radius * std::cos (angle) };
}

void drawScale (juce::Graphics& g, juce::Point<float> centre, float radius, float dotRadius)
{
    g.setColour (SkinPalette::scaleDot);
    for (int i = 0; i < scaleDotCount; ++i)
    {
        // Uses the same sweep as pointerAngle(), so the pointer's end positions meet the outer
        // dots. Dot 3 sits at -150 + 300 * 3 / 10 = -60 degrees.
        const float angle = juce::degreesToRadians (
            -0.5f * sweepDegrees + sweepDegrees * static_cast<float> (i) / static_cast<float> (scaleDotCount - 1));
        // The larger dots are 0, 5 and 10, at -150, 0 and +150 degrees. The middle one falls
        // straight up only while the dot count is odd.
        const bool major = i == 0 || i == scaleDotCount / 2 || i == scaleDotCount - 1;
        const float r = major ? dotRadius * 1.35f : dotRadius;
        const auto p = onCircle (centre, radius, angle);
        g.fillEllipse (p.x - r, p.y - r, 2.0f * r, 2.0f * r);
    }
}

void drawKnobBody (juce::Graphics& g, juce::Point<float> c, float radius)
{
    // Soft shadow cast down onto the panel.
    for (int i = 3; i >= 1; --i)
    {
        // The ellipses are 2.4, 1.6 and 0.8 larger than the knob. Where all three overlap their
        // opacity adds up to about 27 percent, which makes the edge fade outwards.
        const float grow = static_cast<float> (i) * 0.8f;
        g.setColour (juce::Colours::black.withAlpha (0.10f));
        g.fillEllipse (c.x - radius - grow, c.y - radius - grow + 1.8f, 2.0f * (radius + grow), 2.0f * (radius + grow));
    }

    // Skirt: lit from above, dark below.
    g.setGradientFill (juce::ColourGradient (juce::Colour (0xff48494d), c.x, c.y - radius, juce::Colour (0xff050506),
                                             c.x, c.y + radius, false));
    g.fillEllipse (c.x - radius, c.y - radius, 2.0f * radius, 2.0f * radius);

    // Cap: black with a broad highlight towards the upper left.
    const float cap = radius * 0.80f;
    // A radial gradient: it starts at the first point, up and to the left, and reaches the dark
    // colour at the distance of the second point.
    juce::ColourGradient capShade (juce::Colour (0xff4a4b50), c.x - cap * 0.45f, c.y - cap * 0.55f,
                                   juce::Colour (0xff0b0b0c), c.x + cap * 0.6f, c.y + cap * 0.9f, true);
    capShade.addColour (0.45, juce::Colour (0xff1d1e21));
    g.setGradientFill (capShade);
    g.fillEllipse (c.x - cap, c.y - cap, 2.0f * cap, 2.0f * cap);

    // Fine rim between skirt and cap, and a glint on the skirt's top edge.
    g.setColour (juce::Colours::black.withAlpha (0.7f));
    g.drawEllipse (c.x - cap, c.y - cap, 2.0f * cap, 2.0f * cap, 0.8f);
    // The white fades out at the height of the centre, so the full ellipse drawn with it shows
    // only along its upper half.
    g.setGradientFill (juce::ColourGradient (juce::Colours::white.withAlpha (0.35f), c.x, c.y - radius,
                                             juce::Colours::white.withAlpha (0.0f), c.x, c.y, false));
    // Drawn half a unit inside the skirt, so the 0.9 wide stroke, 0.45 to each side, does not
    // spill over the skirt's edge.
    g.drawEllipse (c.x - radius + 0.5f, c.y - radius + 0.5f, 2.0f * radius - 1.0f, 2.0f * radius - 1.0f, 0.9f);
    g.setColour (juce::Colours::white.withAlpha (0.10f));
    g.fillEllipse (c.x - cap * 0.65f, c.y - cap * 0.8f, cap * 0.9f, cap * 0.55f);
}

void drawPointer (juce::Graphics& g, juce::Point<float> c, float radius, float angle)
{
    // A small triangle standing on the cap, its tip at the rim.
    const float tip = radius - 0.4f;
    // The triangle is built around the origin pointing up, then rotated, then moved to the knob's
    // centre. Moving it first would swing it around the picture's corner instead of the knob.
    const float base = radius * 0.45f;
    const float halfWidth = radius * 0.2f;
    juce::Path pointer;
    pointer.addTriangle (0.0f, -tip, -halfWidth, -base, halfWidth, -base);
    pointer.applyTransform (juce::AffineTransform::rotation (angle).translated (c.x, c.y));
    g.setColour (juce::Colours::black.withAlpha (0.5f));
    // The dark outline goes down first; the white fill then covers its inner half and leaves a rim
    // of half a unit that sets the pointer off from the highlight.
    g.strokePath (pointer, juce::PathStrokeType (1.0f));
    g.setColour (juce::Colours::white);
    g.fillPath (pointer);
}

// Fills with the colour the caller has set. The two ends must differ, because the direction is
// divided by their distance, and they must lie further apart than the thickness, or the shoulders
// of the hexagon would cross.
void drawSegment (juce::Graphics& g, juce::Point<float> from, juce::Point<float> to, float thickness)
{
    // An elongated hexagon, pointed at both ends like a liquid-crystal segment.
    const auto along = (to - from) / from.getDistanceFrom (to);
    // The direction turned by a quarter, so the corners lie half a thickness to either side of the
    // line. The shoulders also start half a thickness in from the ends, which gives points of 45
    // degrees to each side.
    const juce::Point<float> across { -along.y, along.x };
    const float h = 0.5f * thickness;
    juce::Path segment;
    segment.startNewSubPath (from);
    segment.lineTo (from + along * h + across * h);
    segment.lineTo (to - along * h + across * h);
    segment.lineTo (to);
    segment.lineTo (to - along * h - across * h);
    segment.lineTo (from + along * h - across * h);
    segment.closeSubPath();
    g.fillPath (segment);
}

// Segments a (top), b (upper right), c (lower right), d (bottom), e (lower left), f (upper left), g (middle).
constexpr const char* digitSegments[] = {
    "abcdef", "bc", "abdeg", "abcdg", "bcfg", "acdfg", "acdefg", "abc", "abcdefg"
};

// The digit indexes digitSegments directly, so it must be 0 to 8. The segments run between the
// corners of a 12 by 21 box, and half their thickness reaches beyond it.
void drawDigit (juce::Graphics& g, int digit, juce::Point<float> centre)
{
    constexpr float width = 12.0f, height = 21.0f, thickness = 3.0f, gap = 0.7f, slant = 0.09f;
    const float l = centre.x - 0.5f * width, r = centre.x + 0.5f * width;
    const float t = centre.y - 0.5f * height, m = centre.y, b = centre.y + 0.5f * height;
    // Leans the digit to the right around its middle line. At the top, 10.5 above the centre, x
    // moves right by 0.09 * 10.5 = 0.945; at the bottom it moves left by as much.
    const auto slanted = [&] (float x, float y) { return juce::Point<float> (x - slant * (y - centre.y), y); };
    const auto segmentEnds = [&] (char s) -> std::pair<juce::Point<float>, juce::Point<float>>
    {
        switch (s)
        {
            case 'a':
                return { slanted (l + gap, t), slanted (r - gap, t) };
            case 'b':
                return { slanted (r, t + gap), slanted (r, m - gap) };
            case 'c':
                return { slanted (r, m + gap), slanted (r, b - gap) };
            case 'd':
                return { slanted (l + gap, b), slanted (r - gap, b) };
            case 'e':
                return { slanted (l, m + gap), slanted (l, b - gap) };
            case 'f':
                return { slanted (l, t + gap), slanted (l, m - gap) };
            default:
                return { slanted (l + gap, m), slanted (r - gap, m) };
        }
    };
    const juce::String lit (digitSegments[digit]);
    // All seven segments are drawn for each digit, the unlit ones almost transparent, like the
    // resting segments of a real display. Segment g has no case of its own and is served by the
    // default branch of segmentEnds.
    for (char s : juce::String ("abcdefg"))
    {
        g.setColour (SkinPalette::lcdInk.withAlpha (lit.containsChar (s) ? 0.92f : 0.07f));
        const auto ends = segmentEnds (s);
        drawSegment (g, ends.first, ends.second, thickness);
    }
}
} // namespace

// Both gradients are placed from the area's own edges, so the same look appears wherever the area
// lies. The shadow is always 4 units high, so the area should be at least that high.
void fillDisplay (juce::Graphics& g, juce::Rectangle<float> area)
{
    g.setGradientFill (juce::ColourGradient (SkinPalette::lcdTop, area.getX(), area.getY(), SkinPalette::lcdBottom,
                                             area.getX(), area.getBottom(), false));
    g.fillRect (area);
    // The glass sits slightly below the bezel: a soft shadow along the top edge.
    g.setGradientFill (juce::ColourGradient (juce::Colours::black.withAlpha (0.28f), area.getX(), area.getY(),
                                             juce::Colours::black.withAlpha (0.0f), area.getX(), area.getY() + 4.0f,
                                             false));
    g.fillRect (area.withHeight (4.0f));
}

juce::Image knobStrip (int frameSize, int scale)
{
    const int frames = SkinGeometry::knobFrameCount;
    // The image starts out fully transparent, and the corners around each knob stay that way, so
    // the panel shows through them.
    juce::Image strip (juce::Image::ARGB, frameSize * scale, frameSize * frames * scale, true);
    juce::Graphics g (strip);
    // Everything below works in unscaled units; only the image size and this transform know the
    // scale, so both sizes have the same proportions.
    g.addTransform (juce::AffineTransform::scale (static_cast<float> (scale)));
    const float size = static_cast<float> (frameSize);
    const float bodyRadius = size * 0.355f;
    // The margin of 2.3 leaves room for the dots. At a frame size of 48 they are centred 21.7 from
    // the middle, and the larger ones, of radius 1.42, end at about 23.1 of the available 24.
    const float scaleRadius = 0.5f * size - 2.3f;
    const float dotRadius = size / 48.0f * 1.05f;

    for (int k = 0; k < frames; ++k)
    {
        // Restores the clip region at the end of each pass. Without it the clip of frame 1 would
        // be cut with that of frame 0, leaving nothing to draw on.
        juce::Graphics::ScopedSaveState frameState (g);
        g.reduceClipRegion (0, k * frameSize, frameSize, frameSize);
        const juce::Point<float> centre { 0.5f * size, static_cast<float> (k * frameSize) + 0.5f * size };
        drawScale (g, centre, scaleRadius, dotRadius);
        drawKnobBody (g, centre, bodyRadius);
        // The reduced radius puts the tip near the edge of the cap, which drawKnobBody sets at
        // 0.80 of the body, rather than at the outer edge of the skirt.
        drawPointer (g, centre, bodyRadius * 0.86f, pointerAngle (k));
    }
    return strip;
}

// Both frames go through the same steps at an offset of one frame height, so nothing but the lamp
// changes between them. The lit lamp's glow spreads onto the face and therefore has to be painted
// before the lamp itself.
juce::Image buttonStrip (int scale)
{
    const int w = SkinGeometry::buttonWidth, h = SkinGeometry::buttonFrameHeight;
    juce::Image strip (juce::Image::ARGB, w * scale, 2 * h * scale, true);
    juce::Graphics g (strip);
    g.addTransform (juce::AffineTransform::scale (static_cast<float> (scale)));
    // The dark collar fills the whole frame, so the button sits on any shade of the panel's gradient.
    g.fillAll (juce::Colour (0xff0b0c0e));

    for (int frame = 0; frame < 2; ++frame)
    {
        const bool lit = frame == 1;
        const float top = static_cast<float> (frame * h);
        const juce::Rectangle<float> outline { 0.0f, top, static_cast<float> (w), static_cast<float> (h) };
        g.setColour (juce::Colours::white.withAlpha (0.10f));
        g.drawRect (outline, 1.0f);

        const auto face = outline.reduced (1.6f);
        g.setGradientFill (juce::ColourGradient (juce::Colour (0xff45464b), 0.0f, face.getY(),
                                                 juce::Colour (0xff1a1b1e), 0.0f, face.getBottom(), false));
        g.fillRoundedRectangle (face, 2.2f);
        g.setColour (juce::Colours::white.withAlpha (0.18f));
        g.drawLine (face.getX() + 2.0f, face.getY() + 0.6f, face.getRight() - 2.0f, face.getY() + 0.6f, 0.8f);

        const juce::Rectangle<float> lamp { 6.0f, top + 6.5f, static_cast<float> (w) - 12.0f, 5.0f };
        if (lit)
        {
            // Three halos, 2.7, 1.8 and 0.9 larger than the lamp, lie over each other, so the glow
            // is strongest right beside the lamp.
            for (int i = 3; i >= 1; --i)
            {
                g.setColour (SkinPalette::lampOn.withAlpha (0.16f));
                g.fillRoundedRectangle (lamp.expanded (static_cast<float> (i) * 0.9f), 2.0f + static_cast<float> (i));
            }
            g.setGradientFill (juce::ColourGradient (juce::Colour (0xffff8a70), 0.0f, lamp.getY(),
                                                     juce::Colour (0xffe4160c), 0.0f, lamp.getBottom(), false));
        }
        else
        {
            g.setGradientFill (juce::ColourGradient (juce::Colour (0xff5c1714), 0.0f, lamp.getY(),
                                                     SkinPalette::lampOff.darker (0.5f), 0.0f, lamp.getBottom(),
                                                     false));
        }
        // Fills with the gradient chosen in the branch above; setting another colour in between
        // would lose the lit or unlit look.
        g.fillRoundedRectangle (lamp, 1.5f);
        g.setColour (juce::Colours::black.withAlpha (lit ? 0.35f : 0.6f));
        g.drawRoundedRectangle (lamp, 1.5f, 0.7f);
        g.setColour (juce::Colours::white.withAlpha (lit ? 0.55f : 0.12f));
        g.drawLine (lamp.getX() + 1.5f, lamp.getY() + 1.2f, lamp.getRight() - 1.5f, lamp.getY() + 1.2f, 0.8f);

        // Finger rest: a faint hollow in the lower part of the face.
        const juce::Rectangle<float> hollow { face.getX() + 3.0f, top + 15.0f, face.getWidth() - 6.0f, 12.0f };
        g.setGradientFill (juce::ColourGradient (juce::Colours::black.withAlpha (0.25f), 0.0f, hollow.getY(),
                                                 juce::Colours::white.withAlpha (0.06f), 0.0f, hollow.getBottom(),
                                                 false));
        g.fillRoundedRectangle (hollow, 2.0f);
    }
    return strip;
}

juce::Image voiceCountStrip (int scale)
{
    const int w = SkinGeometry::voiceCountWidth, h = SkinGeometry::selectorFrameHeight;
    juce::Image strip (juce::Image::ARGB, w * scale, h * SkinGeometry::voiceCountFrameCount * scale, true);
    juce::Graphics g (strip);
    g.addTransform (juce::AffineTransform::scale (static_cast<float> (scale)));
    for (int k = 0; k < SkinGeometry::voiceCountFrameCount; ++k)
    {
        const juce::Rectangle<float> frame { 0.0f, static_cast<float> (k * h), static_cast<float> (w),
                                             static_cast<float> (h) };
        fillDisplay (g, frame);
        // Frame 0 shows 1, so k + 1 must stay within the digit table, which ends at 8. The display
        // is filled first because it covers the whole frame.
        drawDigit (g, k + 1, frame.getCentre().translated (0.0f, 0.5f));
    }
    return strip;
}

// The texts come from the parameter's own choices and frame k shows choice k, so reordering the
// choices reorders the frames. There must be a choice for each of the legatoFrameCount frames.
juce::Image legatoStrip (const SkinFonts& fonts, int scale)
{
    const auto settings = parameterChoices (LegatoMode);
    const int w = SkinGeometry::legatoWidth, h = SkinGeometry::selectorFrameHeight;
    juce::Image strip (juce::Image::ARGB, w * scale, h * SkinGeometry::legatoFrameCount * scale, true);
    juce::Graphics g (strip);
    g.addTransform (juce::AffineTransform::scale (static_cast<float> (scale)));
    // The font is adjusted on a local copy and set once, before the loop; fillDisplay changes the
    // fill but not the font, so only the ink colour is set again for each frame.
    auto font = fonts.display (16.0f);
    font.setExtraKerningFactor (0.06f);
    g.setFont (font);
    for (int k = 0; k < SkinGeometry::legatoFrameCount; ++k)
    {
        const juce::Rectangle<float> frame { 0.0f, static_cast<float> (k * h), static_cast<float> (w),
                                             static_cast<float> (h) };
        fillDisplay (g, frame);
        g.setColour (SkinPalette::lcdInk.withAlpha (0.92f));
        g.drawText (settings[k].toUpperCase(), frame.translated (0.0f, 1.0f), juce::Justification::centred, false);
    }
    return strip;
}
} // namespace ControlArtwork
