# Mends the Turtle files JUCE's LV2 helper writes into the bundle, so that the LV2 validator accepts them:
#   cmake -DBUNDLE=<Quon.lv2 folder> -DPLUGIN_URI=<the plug-in's URI> -P RepairBundleTurtle.cmake
# Run after every build of the LV2 target, right after the helper has regenerated the files; running it twice
# changes nothing. Each repair names the text it expects, and the build stops when that text is missing and not
# already repaired, so that a changed helper is noticed instead of shipping unchecked files.
#   - dsp.ttl: doap:maintainer and doap:release need a doap:Project as their subject: the plug-in is typed as one.
#   - dsp.ttl: the maintainer has no web site or mail address; the helper's empty <> for them would read as the
#     address of dsp.ttl itself: they are left out (the maintainer keeps its name).
#   - ui.ttl: ui:noUserResize is a feature, not extension data, and opts:interface is extension data, not a
#     feature: each stays only in the list where it belongs (both lists keep every other entry).
# (manifest.ttl's presets, and the parameters' descriptions, are written by quon-lv2-turtle, which runs next.)
cmake_minimum_required(VERSION 3.16)

if(NOT BUNDLE OR NOT PLUGIN_URI)
    message(FATAL_ERROR "usage: cmake -DBUNDLE=<bundle> -DPLUGIN_URI=<uri> -P RepairBundleTurtle.cmake")
endif()

# replace_once(<file> <expected> <repaired>): swaps the expected text for the repaired one.
function(replace_once file expected repaired)
    file(READ "${BUNDLE}/${file}" text)
    string(FIND "${text}" "${repaired}" done)
    if(NOT done EQUAL -1)
        return()
    endif()
    string(FIND "${text}" "${expected}" at)
    if(at EQUAL -1)
        message(FATAL_ERROR "${BUNDLE}/${file}: expected text not found, the LV2 helper's output changed:\n${expected}")
    endif()
    string(REPLACE "${expected}" "${repaired}" text "${text}")
    file(WRITE "${BUNDLE}/${file}" "${text}")
endfunction()

replace_once(dsp.ttl
    "<${PLUGIN_URI}>\n\tui:ui <${PLUGIN_URI}:UI> ;\n\ta lv2:InstrumentPlugin ;\n"
    "<${PLUGIN_URI}>\n\tui:ui <${PLUGIN_URI}:UI> ;\n\ta lv2:InstrumentPlugin , doap:Project ;\n")

replace_once(dsp.ttl
    "\t\tfoaf:name \"Fellworth\" ;\n\t\tfoaf:homepage <> ;\n\t\tfoaf:mbox <> ;\n\t] ;\n"
    "\t\tfoaf:name \"Fellworth\" ;\n\t] ;\n")

replace_once(ui.ttl
    "\tlv2:extensionData\n\t\tui:idleInterface ,\n\t\topts:interface ,\n\t\tui:noUserResize ,\n\t\tui:resize ;\n"
    "\tlv2:extensionData\n\t\tui:idleInterface ,\n\t\topts:interface ,\n\t\tui:resize ;\n")
replace_once(ui.ttl
    "\tlv2:optionalFeature\n\t\tui:noUserResize ,\n\t\topts:interface ,\n\t\topts:options ;\n"
    "\tlv2:optionalFeature\n\t\tui:noUserResize ,\n\t\topts:options ;\n")
