// The window over a real processor, opened as a host opens it, with what the processor tells the host recorded.
#pragma once

#include "EditorLayout.h"
#include "EditorTestSupport.h"
#include "QuonAudioProcessorEditor.h"
#include "QuonPlugin.h"

#include <gtest/gtest.h>

#include <memory>

namespace EditorTestSupport
{
struct EditorFixture : ::testing::Test
{
    EditorFixture() { processor.addListener (&host); }

    ~EditorFixture() override
    {
        editor.reset();
        processor.removeListener (&host);
    }

    // Opens the window as a host does and lets its first messages arrive; what they sent is forgotten.
    void open()
    {
        editor.reset (dynamic_cast<QuonAudioProcessorEditor*> (processor.createEditor()));
        ASSERT_NE (editor, nullptr);
        deliverMessages();
        host.sent.clear();
    }

    // The control of table row `parameter`; the children are in table order.
    template <typename Control>
    Control* control (ParameterIndex parameter)
    {
        for (size_t row = 0; row < EditorLayout::controls.size(); ++row)
            if (EditorLayout::controls[row].parameter == parameter)
                return dynamic_cast<Control*> (editor->getChildComponent (static_cast<int> (row)));
        return nullptr;
    }

    std::vector<std::pair<int, float>> sentFor (int index) const
    {
        std::vector<std::pair<int, float>> result;
        for (const auto& s : host.sent)
            if (s.first == index)
                result.push_back (s);
        return result;
    }

    QuonPlugin processor;
    HostRecorder host;
    std::unique_ptr<QuonAudioProcessorEditor> editor;
};
} // namespace EditorTestSupport
