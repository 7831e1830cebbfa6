#include <gtest/gtest.h>
#include <juce_core/juce_core.h>

TEST(EngineBuild, LinksAgainstJuceCore)
{
    juce::Random r(1);
    EXPECT_GE(r.nextFloat(), 0.0f);
}
