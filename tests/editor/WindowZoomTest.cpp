// The window at each zoom: every child scaled exactly, the sharper pictures above 100 %, the choice remembered in
// the user's settings file, and at 100 % the very picture the window had before the program display was added.
#include "EditorFixture.h"
#include "SkinImages.h"
#include "WindowSettings.h"

#include <gtest/gtest.h>

using namespace EditorTestSupport;

namespace
{
struct WindowZoomTest : EditorFixture
{
    WindowZoomTest() { WindowSettings::defaultFile().deleteFile(); }
    ~WindowZoomTest() override { WindowSettings::defaultFile().deleteFile(); }

    juce::Image snapshot() { return editor->createComponentSnapshot (editor->getLocalBounds(), true, 1.0f); }
};

// The result id of the context menu's item with this text, 0 when there is none; ticked tells whether it is ticked.
int menuItem (const juce::PopupMenu& menu, const juce::String& text, bool* ticked = nullptr)
{
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
    {
        if (it.getItem().text == text)
        {
            if (ticked != nullptr)
                *ticked = it.getItem().isTicked;
            return it.getItem().itemID;
        }
    }
    return 0;
}
} // namespace

TEST_F (WindowZoomTest, EveryChildScalesExactlyAndTheWindowKeepsItsAspectRatio)
{
    open();
    const struct
    {
        int percent, width, height;
    } zooms[] = { { 100, 1087, 442 }, { 125, 1359, 553 }, { 150, 1631, 663 }, { 200, 2174, 884 }, { 100, 1087, 442 } };
    for (const auto& zoom : zooms)
    {
        SCOPED_TRACE (zoom.percent);
        editor->applyZoom (zoom.percent);
        EXPECT_EQ (editor->getZoom(), zoom.percent);
        EXPECT_EQ (editor->getWidth(), zoom.width);
        EXPECT_EQ (editor->getHeight(), zoom.height);
        const float scale = static_cast<float> (zoom.percent) / 100.0f;
        for (int i = 0; i < editor->getNumChildComponents(); ++i)
        {
            auto* child = editor->getChildComponent (i);
            const auto shown = editor->getLocalArea (child, child->getLocalBounds().toFloat());
            const auto expected = child->getBounds().toFloat() * scale;
            EXPECT_EQ (shown, expected) << "child " << i;
            if (i < EditorLayout::controlCount)
            {
                const auto& row = EditorLayout::controls[static_cast<size_t> (i)];
                EXPECT_EQ (child->getBounds(), juce::Rectangle<int> (row.x, row.y, row.width, row.height))
                    << "row " << i + 1;
            }
        }
    }
    editor->applyZoom (175); // not offered: 100 %
    EXPECT_EQ (editor->getZoom(), 100);
    EXPECT_EQ (editor->getWidth(), 1087);
}

TEST_F (WindowZoomTest, AboveOneHundredPercentTheTwiceAsLargePicturesAreDrawnPixelForPixel)
{
    processor.setParameter (Osc1Saw, 1.0f);
    open();
    editor->applyZoom (200);
    const auto window = snapshot();
    ASSERT_EQ (window.getWidth(), 2174);
    const auto background = SkinImages::background2x();
    const auto buttons = SkinImages::buttonStrip2x();
    for (const juce::Point<int> p :
         { juce::Point<int> { 10, 10 }, juce::Point<int> { 1201, 31 }, juce::Point<int> { 2100, 800 } })
        EXPECT_EQ (window.getPixelAt (p.x, p.y), background.getPixelAt (p.x, p.y)) << p.toString();
    // The saw switch of oscillator 1 (on): its 2x frame 1, pixel for pixel.
    const auto* saw = control<TooglableButton> (Osc1Saw);
    for (const juce::Point<int> p : { juce::Point<int> { 28, 18 }, juce::Point<int> { 28, 40 } })
        EXPECT_EQ (window.getPixelAt (2 * saw->getX() + p.x, 2 * saw->getY() + p.y),
                   buttons.getPixelAt (p.x, 70 + p.y));

    // Back at 100 % the controls draw the 1x strips again.
    editor->applyZoom (100);
    const auto small = snapshot();
    EXPECT_EQ (small.getPixelAt (saw->getX() + 14, saw->getY() + 9), SkinImages::buttonStrip().getPixelAt (14, 35 + 9));
}

TEST_F (WindowZoomTest, OneHundredPercentIsTodaysWindowOutsideTheProgramDisplay)
{
    const auto reference =
        juce::ImageFileFormat::loadFrom (juce::File (QUON_EDITOR_FIXTURES).getChildFile ("window-100.png"));
    ASSERT_TRUE (reference.isValid());
    open();
    const auto window = snapshot();
    ASSERT_EQ (window.getBounds(), reference.getBounds());

    const juce::Rectangle<int> display { EditorLayout::programDisplayX, EditorLayout::programDisplayY,
                                         EditorLayout::programDisplayWidth, EditorLayout::programDisplayHeight };
    EXPECT_EQ (editor->getProgramDisplay().getBounds(), display);
    int differentOutside = 0, differentInside = 0;
    for (int y = 0; y < window.getHeight(); ++y)
        for (int x = 0; x < window.getWidth(); ++x)
            if (window.getPixelAt (x, y) != reference.getPixelAt (x, y))
                ++(display.contains (x, y) ? differentInside : differentOutside);
    EXPECT_EQ (differentOutside, 0);
    EXPECT_GT (differentInside, display.getWidth() * display.getHeight() / 2); // the display covers what was there
}

TEST_F (WindowZoomTest, TheZoomChosenFromTheMenuIsRememberedForTheNextWindow)
{
    open();
    EXPECT_EQ (editor->getZoom(), 100); // nothing remembered yet
    const auto menu = editor->getContextMenu().create();
    bool ticked = false;
    EXPECT_NE (menuItem (menu, "100 %", &ticked), 0);
    EXPECT_TRUE (ticked);
    for (const char* level : { "125 %", "150 %", "200 %" })
        EXPECT_NE (menuItem (menu, level), 0) << level;

    editor->getContextMenu().perform (menuItem (menu, "150 %"));
    EXPECT_EQ (editor->getZoom(), 150);
    EXPECT_EQ (editor->getWidth(), 1631);
    EXPECT_TRUE (WindowSettings::defaultFile().existsAsFile());
    menuItem (editor->getContextMenu().create(), "150 %", &ticked);
    EXPECT_TRUE (ticked);

    editor.reset();
    open();
    EXPECT_EQ (editor->getZoom(), 150);
    EXPECT_EQ (editor->getHeight(), 663);
    // Only the user's settings file remembers it: the song (the processor's state) does not change.
    juce::MemoryBlock before, after;
    processor.getStateInformation (before);
    editor->getContextMenu().perform (menuItem (editor->getContextMenu().create(), "100 %"));
    processor.getStateInformation (after);
    EXPECT_EQ (before, after);
    EXPECT_EQ (WindowSettings().getZoom(), 100);

    editor->getContextMenu().perform (0); // dismissed
    editor->getContextMenu().perform (999);
    EXPECT_EQ (editor->getZoom(), 100);
}

TEST (WindowSettings, OnlyTheOfferedZoomLevelsAreReadOrWritten)
{
    const auto file = juce::File::createTempFile ("quon.settings");
    const struct
    {
        const char* stored;
        int read;
    } cases[] = { { "200", 200 }, { "175", 100 }, { "zoom", 100 }, { "-5", 100 } };
    for (const auto& c : cases)
    {
        file.replaceWithText (
            juce::String ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<PROPERTIES><VALUE name=\"zoom\" val=\"")
            + c.stored + "\"/></PROPERTIES>\n");
        EXPECT_EQ (WindowSettings (file).getZoom(), c.read) << c.stored;
    }
    file.replaceWithText ("not a settings file");
    EXPECT_EQ (WindowSettings (file).getZoom(), 100);

    WindowSettings settings (file);
    EXPECT_FALSE (settings.setZoom (110));
    EXPECT_TRUE (settings.setZoom (125));
    EXPECT_EQ (WindowSettings (file).getZoom(), 125);
    file.deleteFile();
}

namespace
{
// The window's side of the menu, with a screen of a chosen size.
struct ActionsOnScreen : WindowMenu::Actions
{
    explicit ActionsOnScreen (QuonAudioProcessor& p)
        : history (p)
    {
    }
    int getZoom() const override { return 100; }
    void chooseZoom (int) override {}
    MpeSetup getMpeSetup() const override { return {}; }
    void chooseMpeSetup (const MpeSetup&) override {}
    EditHistory& getHistory() override { return history; }
    juce::Rectangle<int> getScreenArea() const override { return screen; }

    EditHistory history;
    juce::Rectangle<int> screen;
};
} // namespace

TEST_F (WindowZoomTest, LevelsLargerThanTheScreenAreOfferedDisabledAndTheMenuIsDrawnAtTheZoom)
{
    ActionsOnScreen actions (processor);
    PresetFileCommands files (processor, nullptr);
    WindowMenu menu (actions, files);
    struct Case
    {
        juce::Rectangle<int> screen;
        std::array<bool, 4> enabled; // 100, 125, 150, 200 %
    };
    for (const auto& c : { Case { { 0, 0, 1920, 1160 }, { true, true, true, false } },
                           Case { { 1920, 0, 2560, 1400 }, { true, true, true, true } },
                           Case { { 0, 0, 1360, 740 }, { true, true, false, false } },
                           Case { {}, { true, true, true, true } } }) // no display known
    {
        actions.screen = c.screen;
        const auto created = menu.create();
        for (size_t i = 0; i < WindowSettings::zoomLevels.size(); ++i)
            for (juce::PopupMenu::MenuItemIterator it (created); it.next();)
                if (it.getItem().itemID == WindowMenu::zoomItem + static_cast<int> (i))
                {
                    EXPECT_EQ (it.getItem().isEnabled, c.enabled[i])
                        << WindowSettings::zoomLevels[i] << " % on " << c.screen.toString();
                }
    }

    // The context menu is attached to a child of the window, which JUCE draws menus for at the child's scale.
    open();
    for (const int percent : { 100, 150, 200 })
    {
        editor->applyZoom (percent);
        EXPECT_FLOAT_EQ (juce::Component::getApproximateScaleFactorForComponent (&editor->getProgramDisplay()),
                         static_cast<float> (percent) / 100.0f);
    }
}
