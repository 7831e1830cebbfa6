// The background picture, lettered from the editor's control table so captions sit exactly under their controls.
#include "PanelArtwork.h"
#include "ControlArtwork.h"
#include "EditorLayout.h"
#include "SkinPalette.h"

#include <cstdio>

namespace PanelArtwork
{
namespace
{
using EditorLayout::Section;

struct Heading
{
    const char* text;
    float barTop;
};

// A rounded light-blue panel of the front plate with one or two heading bars, and the sections it holds.
struct Panel
{
    juce::Rectangle<float> box;
    Heading first, second;
    Section sections[2];
};

constexpr float headingBarHeight = 16.0f;
constexpr float headingInset = 5.0f;

Panel makePanel (float left, float top, float right, float bottom, Section section)
{
    return { { left, top, right - left, bottom - top },
             { panelHeading (section), top + headingInset },
             { nullptr, 0.0f },
             { section, section } };
}

Panel makeDoublePanel (float left, float top, float right, float bottom, Section upperSection, float lowerBarTop,
                       Section lowerSection)
{
    return { { left, top, right - left, bottom - top },
             { panelHeading (upperSection), top + headingInset },
             { panelHeading (lowerSection), lowerBarTop },
             { upperSection, lowerSection } };
}

const Panel panels[] = {
    makePanel (38, 90, 241, 197, Section::master),
    makePanel (38, 211, 241, 430, Section::global),
    makePanel (255, 10, 462, 301, Section::oscillators),
    makePanel (475, 10, 550, 301, Section::mix),
    makePanel (256, 315, 551, 430, Section::control),
    makePanel (564, 10, 763, 165, Section::filter),
    makePanel (564, 178, 763, 429, Section::modulation),
    // The second heading sits between the upper row's captions and the lower row of knobs.
    makeDoublePanel (776, 10, 1047, 197, Section::filterEnvelope, 107.0f, Section::amplifierEnvelope),
    makeDoublePanel (776, 210, 1047, 429, Section::voiceVariation, 298.0f, Section::voicePan),
};

// The liquid-crystal window under the two selectors.
const juce::Rectangle<float> displayWindow { 65.0f, 321.0f, 145.0f, 32.0f };
const juce::Rectangle<float> logoBlock { 40.0f, 10.0f, 200.0f, 75.0f };

constexpr float earWidth = 32.0f;
constexpr float captionFontHeight = 10.5f;
constexpr float captionHeight = 9.5f; // line pitch: the capitals need less than the font's full height
constexpr float captionGap = 1.0f;
constexpr float displayBezel = 2.5f; // the selectors' captions start below the window's bezel

juce::Rectangle<float> headingBar (const Panel& panel, const Heading& heading)
{
    return { panel.box.getX() + headingInset, heading.barTop, panel.box.getWidth() - 2.0f * headingInset,
             headingBarHeight };
}

const Panel* panelOf (Section section)
{
    for (const auto& panel : panels)
        if (panel.sections[0] == section || panel.sections[1] == section)
            return &panel;
    return nullptr;
}

juce::Rectangle<float> boundsOf (const EditorLayout::ControlSpec& c)
{
    return { static_cast<float> (c.x), static_cast<float> (c.y), static_cast<float> (c.width),
             static_cast<float> (c.height) };
}

// A caption is one line, or two when one line would be much wider than its control; split to balance the lines.
juce::StringArray captionLines (const juce::Font& font, const EditorLayout::ControlSpec& c)
{
    const juce::String text (EditorLayout::captionOf (c));
    const float allowed = static_cast<float> (c.width) + 10.0f;
    if (font.getStringWidthFloat (text) <= allowed || ! text.containsChar (' '))
        return juce::StringArray (text);

    juce::StringArray best;
    float bestWidth = std::numeric_limits<float>::max();
    for (int i = text.indexOfChar (' '); i >= 0; i = text.indexOfChar (i + 1, ' '))
    {
        const auto upper = text.substring (0, i), lower = text.substring (i + 1);
        const float widest = juce::jmax (font.getStringWidthFloat (upper), font.getStringWidthFloat (lower));
        if (widest < bestWidth)
        {
            bestWidth = widest;
            best = juce::StringArray (upper, lower);
        }
    }
    return best;
}

juce::Rectangle<float> captionArea (const juce::Font& font, const EditorLayout::ControlSpec& c)
{
    const auto lines = captionLines (font, c);
    float width = 0.0f;
    for (const auto& line : lines)
        width = juce::jmax (width, font.getStringWidthFloat (line));
    const auto control = boundsOf (c);
    return juce::Rectangle<float> (width, captionHeight * static_cast<float> (lines.size()))
        .withCentre ({ control.getCentreX(), 0.0f })
        .withY (control.getBottom() + captionGap
                + (c.kind == EditorLayout::ControlKind::selector ? displayBezel : 0.0f));
}

void drawRack (juce::Graphics& g, float w, float h)
{
    g.setGradientFill (
        juce::ColourGradient (SkinPalette::rackTop, 0.0f, 0.0f, SkinPalette::rackBottom, 0.0f, h, false));
    g.fillAll();

    // Fine horizontal brushing of the metal, fixed seed so every regeneration gives the same picture.
    juce::Random grain (1087442);
    for (int y = 0; y < static_cast<int> (h); ++y)
    {
        g.setColour (juce::Colours::white.withAlpha (0.012f + 0.018f * grain.nextFloat()));
        g.fillRect (0.0f, static_cast<float> (y), w, 1.0f);
        if (grain.nextFloat() < 0.5f)
        {
            g.setColour (juce::Colours::black.withAlpha (0.05f * grain.nextFloat()));
            const float start = grain.nextFloat() * w;
            g.fillRect (start, static_cast<float> (y), 60.0f + 300.0f * grain.nextFloat(), 1.0f);
        }
    }

    // Rack ears on both sides, set off by a groove.
    for (const float earLeft : { 0.0f, w - earWidth })
    {
        const juce::Rectangle<float> ear { earLeft, 0.0f, earWidth, h };
        g.setGradientFill (juce::ColourGradient (SkinPalette::rackEar.brighter (0.15f), ear.getX(), 0.0f,
                                                 SkinPalette::rackEar.darker (0.25f), ear.getRight(), 0.0f, false));
        g.fillRect (ear);
        const float groove = earLeft == 0.0f ? ear.getRight() : ear.getX();
        g.setColour (juce::Colours::black.withAlpha (0.6f));
        g.fillRect (groove - 1.0f, 0.0f, 1.0f, h);
        g.setColour (juce::Colours::white.withAlpha (0.10f));
        g.fillRect (groove, 0.0f, 1.0f, h);
    }
    g.setColour (juce::Colours::black.withAlpha (0.8f));
    g.drawRect (0.0f, 0.0f, w, h, 1.0f);
}

void drawScrew (juce::Graphics& g, juce::Point<float> c, float slotAngle)
{
    constexpr float radius = 7.0f;
    // The countersunk hole, then the domed head lit from the upper left.
    g.setColour (juce::Colours::black.withAlpha (0.55f));
    g.fillEllipse (c.x - radius - 1.5f, c.y - radius - 1.0f, 2.0f * radius + 3.0f, 2.0f * radius + 3.0f);
    juce::ColourGradient head (juce::Colour (0xffe2e4e8), c.x - radius * 0.5f, c.y - radius * 0.6f,
                               juce::Colour (0xff5b5e63), c.x + radius, c.y + radius, true);
    head.addColour (0.5, juce::Colour (0xffa5a8ae));
    g.setGradientFill (head);
    g.fillEllipse (c.x - radius, c.y - radius, 2.0f * radius, 2.0f * radius);
    g.setColour (juce::Colours::black.withAlpha (0.5f));
    g.drawEllipse (c.x - radius, c.y - radius, 2.0f * radius, 2.0f * radius, 0.8f);

    // Cross-head recess.
    for (const float extra : { 0.0f, juce::MathConstants<float>::halfPi })
    {
        const auto along =
            juce::Point<float> (std::cos (slotAngle + extra), std::sin (slotAngle + extra)) * (radius * 0.62f);
        g.setColour (juce::Colour (0xff2a2c30));
        g.drawLine ({ c - along, c + along }, 2.0f);
        g.setColour (juce::Colours::white.withAlpha (0.35f));
        g.drawLine ({ c - along + juce::Point<float> (0.6f, 0.9f), c + along + juce::Point<float> (0.6f, 0.9f) }, 0.6f);
    }
}

void drawScrews (juce::Graphics& g, float w, float h)
{
    const float angles[] = { 0.3f, 1.1f, 0.7f, 0.15f, 0.95f, 0.5f };
    int n = 0;
    for (const float x : { 0.5f * earWidth, w - 0.5f * earWidth })
        for (const float y : { 24.0f, 0.5f * h, h - 24.0f })
            drawScrew (g, { x, y }, angles[n++]);
}

void drawLogo (juce::Graphics& g, const SkinFonts& fonts)
{
    // The name in large outlined italic capitals, the instrument type underneath.
    juce::GlyphArrangement name;
    auto nameFont = fonts.logo (58.0f);
    nameFont.setExtraKerningFactor (0.04f);
    name.addLineOfText (nameFont, "QUON", 0.0f, 0.0f);
    juce::Path letters;
    name.createPath (letters);
    const auto shape = letters.getBounds();
    const float x = logoBlock.getCentreX() - shape.getCentreX();
    const float y = logoBlock.getY() + 4.0f - shape.getY();
    letters.applyTransform (juce::AffineTransform::translation (x, y));

    g.setColour (juce::Colours::black.withAlpha (0.6f));
    g.fillPath (letters, juce::AffineTransform::translation (1.5f, 2.0f));
    const auto bounds = letters.getBounds();
    g.setGradientFill (juce::ColourGradient (juce::Colour (0xff2c3442), 0.0f, bounds.getY(), juce::Colour (0xff171b22),
                                             0.0f, bounds.getBottom(), false));
    g.fillPath (letters);
    g.setGradientFill (juce::ColourGradient (SkinPalette::panelLight.brighter (0.4f), 0.0f, bounds.getY(),
                                             SkinPalette::panel.darker (0.1f), 0.0f, bounds.getBottom(), false));
    g.strokePath (letters, juce::PathStrokeType (2.0f, juce::PathStrokeType::mitered));

    const float ruleY = bounds.getBottom() + 5.0f;
    g.setColour (SkinPalette::panel.withAlpha (0.7f));
    g.fillRect (logoBlock.getX() + 6.0f, ruleY, logoBlock.getWidth() - 12.0f, 1.0f);

    auto subtitle = fonts.caption (10.5f);
    subtitle.setExtraKerningFactor (0.10f);
    g.setFont (subtitle);
    g.setColour (SkinPalette::headingText);
    g.drawText ("VIRTUAL ANALOGUE SYNTHESIZER",
                juce::Rectangle<float> (logoBlock.getX(), ruleY + 3.0f, logoBlock.getWidth(), 12.0f),
                juce::Justification::centred, false);
}

void drawPanel (juce::Graphics& g, const SkinFonts& fonts, const Panel& panel)
{
    constexpr float corner = 7.0f;
    juce::Path outline;
    outline.addRoundedRectangle (panel.box, corner);
    juce::DropShadow (juce::Colours::black.withAlpha (0.55f), 8, { 1, 3 }).drawForPath (g, outline);

    g.setGradientFill (juce::ColourGradient (SkinPalette::panelLight, 0.0f, panel.box.getY(), SkinPalette::panelShade,
                                             0.0f, panel.box.getBottom(), false));
    g.fillPath (outline);
    g.setColour (SkinPalette::panelEdge);
    g.strokePath (outline, juce::PathStrokeType (1.0f));
    g.setColour (juce::Colours::white.withAlpha (0.35f));
    g.drawLine (panel.box.getX() + corner, panel.box.getY() + 1.2f, panel.box.getRight() - corner,
                panel.box.getY() + 1.2f, 1.0f);

    auto font = fonts.heading (11.5f);
    font.setExtraKerningFactor (0.12f);
    g.setFont (font);
    for (const auto* heading : { &panel.first, &panel.second })
    {
        if (heading->text == nullptr)
            continue;
        const auto bar = headingBar (panel, *heading);
        g.setColour (SkinPalette::headingBar);
        g.fillRoundedRectangle (bar, 3.0f);
        g.setColour (juce::Colours::white.withAlpha (0.08f));
        g.drawLine (bar.getX() + 3.0f, bar.getY() + 0.6f, bar.getRight() - 3.0f, bar.getY() + 0.6f, 0.8f);
        g.setColour (SkinPalette::headingText);
        g.drawText (heading->text, bar.translated (0.0f, 0.5f), juce::Justification::centred, false);
    }
}

void drawDisplayWindow (juce::Graphics& g)
{
    const auto bezel = displayWindow.expanded (displayBezel);
    g.setColour (juce::Colours::white.withAlpha (0.35f));
    g.fillRoundedRectangle (bezel.translated (0.0f, 1.0f), 4.0f);
    g.setColour (SkinPalette::lcdBezel);
    g.fillRoundedRectangle (bezel, 4.0f);
    ControlArtwork::fillDisplay (g, displayWindow);
}

void drawCaptions (juce::Graphics& g, const SkinFonts& fonts)
{
    const auto font = fonts.caption (captionFontHeight);
    g.setFont (font);
    g.setColour (SkinPalette::caption);
    for (const auto& control : EditorLayout::controls)
    {
        const auto area = captionArea (font, control);
        const auto lines = captionLines (font, control);
        for (int i = 0; i < lines.size(); ++i)
            g.drawText (lines[i],
                        area.withHeight (captionHeight)
                            .translated (0.0f, captionHeight * static_cast<float> (i))
                            .expanded (4.0f, 0.0f),
                        juce::Justification::centredTop, false);
    }
}
} // namespace

juce::Image background (const SkinFonts& fonts, int scale)
{
    const int w = EditorLayout::windowWidth, h = EditorLayout::windowHeight;
    juce::Image image (juce::Image::ARGB, w * scale, h * scale, true);
    juce::Graphics g (image);
    g.addTransform (juce::AffineTransform::scale (static_cast<float> (scale)));
    drawRack (g, static_cast<float> (w), static_cast<float> (h));
    drawScrews (g, static_cast<float> (w), static_cast<float> (h));
    drawLogo (g, fonts);
    for (const auto& panel : panels)
        drawPanel (g, fonts, panel);
    drawDisplayWindow (g);
    drawCaptions (g, fonts);
    return image;
}

bool checkLayout (const SkinFonts& fonts)
{
    const auto font = fonts.caption (captionFontHeight);
    bool ok = true;
    const auto fault = [&ok] (int row, const char* what)
    {
        std::fprintf (stderr, "quon-skin: control %d: %s\n", row, what);
        ok = false;
    };

    for (int i = 0; i < EditorLayout::controlCount; ++i)
    {
        const auto& c = EditorLayout::controls[static_cast<size_t> (i)];
        const int row = i + 1;
        const auto* panel = panelOf (EditorLayout::sectionOf (c));
        const auto bounds = boundsOf (c);
        const auto caption = captionArea (font, c);
        if (panel == nullptr || ! panel->box.reduced (2.0f).contains (bounds.getUnion (caption)))
            fault (row, "control or caption outside its panel");
        for (const auto& p : panels)
            for (const auto* heading : { &p.first, &p.second })
                if (heading->text != nullptr && headingBar (p, *heading).intersects (bounds.getUnion (caption)))
                    fault (row, "control or caption covers a heading");
        for (int j = 0; j < EditorLayout::controlCount; ++j)
        {
            if (j == i)
                continue;
            const auto other = boundsOf (EditorLayout::controls[static_cast<size_t> (j)]);
            if (other.intersects (bounds))
                fault (row, "control overlaps another control");
            if (other.intersects (caption))
                fault (row, "caption runs into another control");
            if (captionArea (font, EditorLayout::controls[static_cast<size_t> (j)]).intersects (caption))
                fault (row, "caption runs into another caption");
        }
    }
    return ok;
}
} // namespace PanelArtwork
