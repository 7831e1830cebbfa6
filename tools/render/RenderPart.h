// One instrument of a render: how a processor is set up before it plays, and what it plays.
#pragma once

#include "RenderEvent.h"
#include "RenderOptions.h"
#include "StateDocument.h"

#include "TuningSetting.h"

#include <optional>
#include <vector>

struct RenderPart
{
    // Seed for the voices' character; none leaves it random, as in a host.
    std::optional<juce::int64> seed;
    // Loaded after seeding, through the loader the document's kind calls for.
    std::optional<StateDocument> state;
    // Selected after the state.
    std::optional<int> program;
    // Applied after the program, in order.
    std::vector<ParameterSetting> parameters;
    // Set after the parameters; none keeps the state's tuning (standard without one).
    std::optional<Tuning::Setting> tuning;
    // How the engine renders; none leaves it on the widest path the processor runs.
    std::optional<RenderPath> enginePath;
    // What the processor plays.
    EventSchedule events;
};
