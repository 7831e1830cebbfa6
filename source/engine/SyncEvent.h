// What oscillator 1 tells oscillator 2 about one sample: whether it wrapped and how long ago.
#pragma once

struct SyncEvent
{
    bool happened = false; // oscillator 1 wrapped during this sample
    float fraction = 0.0f; // how far, in samples, the current sample lies past the wrap, 0..1
};
